/*
 * Unpacks a stored skin and indexes the files in it. Open decodes the LZHUF image and passes it to
 * OpenArchive, which reads a 16-byte header (version at 0, name-list length at 4) and skips a
 * version-dependent block. It then splits the name list into lower-cased lines and reads one
 * 4-byte size per name; the files' data follows back to back. ExtractFile and ExtractFirstMatch
 * copy members out through CopyEntry, and both opening methods reset all state first.
 */
#include "skin/data/SkinReader.h"

#include "skin/data/LZH.h"

#include <algorithm>

namespace skin {

namespace {

// Little-endian: the bytes 20 4E 00 00 give 0x4E20, which is 20000.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t offset) {
    // Fields cut off by the end of the archive read as zero bytes.
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        if (offset + i < bytes.size())
            v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return v;
}

} // namespace

std::string LowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// For example a, CR, LF, b, LF gives the lines a and b, two LFs alone give two empty lines, and an
// empty text gives none.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines.emplace_back(text.substr(start, i - start));
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

int TSkinReader::VersionBlockSize(uint32_t version) {
    switch (version) {
    case 20000: return 0;
    case 30000: return 256;
    case 40000: return 80;
    case 50000: return 48;
    case 60000: return 117;
    case 70000: return 69;
    default: return -1;
    }
}

void TSkinReader::Reset() {
    version_ = 0;
    nameListLength_ = 0;
    names_.clear();
    sizes_.clear();
    data_.clear();
    error_.clear();
}

bool TSkinReader::Open(std::span<const uint8_t> skinImage) {
    Reset();
    std::vector<uint8_t> archive;
    try {
        if (skinImage.size() < 4) {
            archive.clear(); // no length: an empty archive, refused below
        } else {
            size_t pastEnd = 0;
            archive = LzhDecode(skinImage, &pastEnd);
            // A cut-off image decodes into zeros; such a skin is refused
            // rather than built from half its pictures.
            if (pastEnd > 2) {
                error_ = "The skin image is truncated";
                return false;
            }
        }
    } catch (const ElzhException& e) {
        error_ = e.what();
        return false;
    }
    return OpenArchive(archive);
}

bool TSkinReader::OpenArchive(std::span<const uint8_t> archive) {
    Reset();
    version_ = ReadU32(archive, 0);
    nameListLength_ = ReadU32(archive, 4);
    const int block = VersionBlockSize(version_);
    if (block < 0) {
        error_ = kOlderSkinMessage;
        return false;
    }
    // Every offset is clamped to the archive size, so a short archive gives a shorter name list or
    // zero sizes instead of a read past its end.
    size_t pos = std::min(archive.size(), kHeaderSize + static_cast<size_t>(block));
    const size_t listLength = std::min<size_t>(nameListLength_, archive.size() - pos);
    const std::string list(reinterpret_cast<const char*>(archive.data() + pos), listLength);
    pos += listLength;

    // Lower-cased before splitting, so every lookup compares lower-case text.
    std::vector<std::string> names = SplitLines(LowerAscii(list));
    if (names.size() > kMaxEntries) {
        error_ = "Damaged skin archive: more than 1001 names";
        return false;
    }
    names_ = std::move(names);
    sizes_.resize(names_.size());
    // One size per name, in name order; sizes cut off at the end read as zero.
    for (uint32_t& size : sizes_) {
        size = ReadU32(archive, pos);
        pos = std::min(archive.size(), pos + 4);
    }
    data_.assign(archive.begin() + static_cast<std::ptrdiff_t>(pos), archive.end());
    return true;
}

void TSkinReader::CopyEntry(size_t index, std::vector<uint8_t>& target) const {
    // Sizes that run past the data give a shortened or empty file.
    uint64_t start = 0;
    // Summed in 64 bits so large sizes cannot wrap. With sizes 10 and 20 and 25 data bytes, entry
    // 1 starts at 10 and gets 15 bytes.
    for (size_t i = 0; i < index; ++i)
        start += sizes_[i];
    if (start >= data_.size())
        return;
    const uint64_t length = std::min<uint64_t>(sizes_[index], data_.size() - start);
    target.assign(data_.begin() + static_cast<std::ptrdiff_t>(start),
                  data_.begin() + static_cast<std::ptrdiff_t>(start + length));
}

bool TSkinReader::ExtractFile(const std::string& name, std::vector<uint8_t>& target) const {
    target.clear();
    const std::string wanted = LowerAscii(name);
    // Exact match on the lower-cased name; with duplicate names the first wins.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == wanted) {
            CopyEntry(i, target);
            return true;
        }
    return false;
}

std::string TSkinReader::ExtractFirstMatch(const std::string& text,
                                           std::vector<uint8_t>& target) const {
    target.clear();
    // text is not lower-cased, so only lower-case text can match, and ".ini" matches the first
    // name containing it anywhere.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].find(text) != std::string::npos) {
            CopyEntry(i, target);
            return names_[i];
        }
    return {};
}

} // namespace skin
