// Any bytes as an unpacked skin archive, and as a packed skin image.
#include "skin/data/SkinReader.h"

#include <cstdlib>

namespace {

void ExtractAll(const skin::TSkinReader& reader) {
    std::vector<uint8_t> out;
    for (const std::string& name : reader.Names())
        reader.ExtractFile(name, out);
    reader.ExtractFirstMatch(".ini", out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skin::TSkinReader reader;
    if (reader.OpenArchive({data, size}))
        ExtractAll(reader);
    if (size >= 4) { // large lengths only cost time
        const uint32_t u = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t{data[3]} << 24);
        if (u <= 256 * 1024 && reader.Open({data, size}))
            ExtractAll(reader);
    }
    return 0;
}
