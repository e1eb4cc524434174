// Any bytes as LZHUF input: the decoder must produce exactly the announced
// length without touching memory it does not own.
#include "skin/data/LZH.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const uint32_t u = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t{data[3]} << 24);
    if (u > 256 * 1024) // large lengths only cost time; the limit itself is unit-tested
        return 0;
    const std::vector<uint8_t> out = skin::LzhDecode({data, size});
    if (out.size() != u)
        std::abort();
    return 0;
}
