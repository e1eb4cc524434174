// Any bytes as a checksum list: read whole and in pieces the input's first
// byte chooses, the two readings agree, and every entry read survives being
// written as a line of our own and read again.
#include "pages/ChecksumList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    ChecksumListReader whole;
    whole.Feed(bytes);
    whole.Finish();
    ChecksumListReader pieces;
    for (size_t i = 0; i < bytes.size(); i += piece)
        pieces.Feed(bytes.substr(i, piece));
    pieces.Finish();
    if (whole.Entries() != pieces.Entries() || whole.ImproperLines() != pieces.ImproperLines() ||
        whole.Lines() != pieces.Lines())
        std::abort();
    if (whole.ImproperLines() > whole.Lines())
        std::abort();

    for (const ChecksumListEntry& entry : whole.Entries()) {
        const std::string line = ChecksumListLine(entry.expected, entry.name);
        const std::optional<ChecksumListEntry> again =
            ParseChecksumLine(std::string_view(line).substr(0, line.size() - 1));
        if (!again || *again != entry)
            std::abort();
    }
    return 0;
}
