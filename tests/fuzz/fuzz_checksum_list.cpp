// Any bytes as a checksum list of each kind (md5sum's family, SFV, b3sum's):
// read whole and in pieces the input's first byte chooses, the two readings
// agree, and every entry read survives being written as a line of our own
// and read again as the list saved for its algorithm reads it (unless SFV
// cannot hold its name). Input that is UTF-8 is also read as the same list
// saved in UTF-16, in both byte orders, which must read alike.
#include "pages/ChecksumList.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The code points of strict UTF-8 (no overlong forms, no surrogates);
// nothing for anything else.
std::optional<std::vector<uint32_t>> StrictUtf8(std::string_view bytes) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t b = uint8_t(bytes[i]);
        const int more = b < 0x80             ? 0
                         : (b & 0xE0) == 0xC0 ? 1
                         : (b & 0xF0) == 0xE0 ? 2
                         : (b & 0xF8) == 0xF0 ? 3
                                              : -1;
        if (more < 0 || bytes.size() - i <= size_t(more))
            return std::nullopt;
        uint32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const uint8_t c = uint8_t(bytes[i + size_t(k)]);
            if ((c & 0xC0) != 0x80)
                return std::nullopt;
            cp = cp << 6 | (c & 0x3F);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out.push_back(cp);
        i += size_t(more) + 1;
    }
    return out;
}

std::string Utf16(const std::vector<uint32_t>& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](uint32_t u) {
        const char high = char(u >> 8), low = char(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (const uint32_t cp : text) {
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

ChecksumListReader Read(std::string_view bytes, size_t piece, ChecksumListKind kind) {
    ChecksumListReader reader(kind);
    for (size_t i = 0; i < bytes.size(); i += piece)
        reader.Feed(bytes.substr(i, piece));
    reader.Finish();
    return reader;
}

bool Alike(const ChecksumListReader& a, const ChecksumListReader& b) {
    return a.Entries() == b.Entries() && a.ImproperLines() == b.ImproperLines() &&
           a.Lines() == b.Lines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::vector<uint32_t>> text =
        bytes.rfind("\xEF\xBB\xBF", 0) != 0 ? StrictUtf8(bytes) : std::nullopt;
    for (const ChecksumListKind kind :
         {ChecksumListKind::Sums, ChecksumListKind::Sfv, ChecksumListKind::Blake3Sums}) {
        const ChecksumListReader whole = Read(bytes, bytes.size() + 1, kind);
        if (!Alike(whole, Read(bytes, piece, kind)))
            std::abort();
        if (whole.ImproperLines() > whole.Lines())
            std::abort();

        if (text) {
            for (const bool bigEndian : {false, true}) {
                const std::string utf16 = Utf16(*text, bigEndian);
                if (!Alike(whole, Read(utf16, piece, kind)))
                    std::abort();
            }
        }

        for (const ChecksumListEntry& entry : whole.Entries()) {
            const std::string line = ChecksumListLine(entry.expected, entry.name);
            if (line.empty()) {
                if (entry.expected.algorithm != DigestAlgorithm::CRC32)
                    std::abort();
                continue;
            }
            ChecksumListForm form = ChecksumListForm::Undecided;
            const std::optional<ChecksumListEntry> again =
                ParseChecksumLine(std::string_view(line).substr(0, line.size() - 1), form,
                                  ListKindOfAlgorithm(entry.expected.algorithm));
            if (!again || *again != entry)
                std::abort();
        }
    }
    return 0;
}
