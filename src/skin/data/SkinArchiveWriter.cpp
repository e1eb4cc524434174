/*
 * Lays out an unpacked skin archive in one buffer, and PackSkin LZH-encodes that buffer. The
 * header is four little-endian 32-bit words: version, name-list length, then two zeros. A zero
 * block follows, sized by VersionBlockSize for the version. Then come the CRLF-terminated names,
 * one size word per member in the same order, and the members' bytes back to back.
 */
#include "skin/data/SkinArchiveWriter.h"

#include "skin/data/LZH.h"
#include "skin/data/SkinReader.h"

#include <stdexcept>

namespace skin {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

std::vector<uint8_t> BuildSkinArchive(const std::vector<ArchiveMember>& members,
                                       uint32_t version) {
    const int block = TSkinReader::VersionBlockSize(version);
    if (block < 0)
        throw std::invalid_argument("unknown skin archive version");
    if (members.size() > TSkinReader::kMaxEntries)
        throw std::invalid_argument("too many files for one skin archive");
    std::string list;
    for (const ArchiveMember& m : members) {
        // Names are separated by CRLF, so a name holding a line break would split the list.
        if (m.name.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("file name with a line break");
        list += m.name + "\r\n";
    }
    std::vector<uint8_t> out;
    PutU32(out, version);
    // Members "a.bmp" and "b.ini" give a 14-byte list, each name plus its two-byte CRLF.
    PutU32(out, static_cast<uint32_t>(list.size()));
    PutU32(out, 0);
    PutU32(out, 0);
    out.insert(out.end(), static_cast<size_t>(block), 0);
    out.insert(out.end(), list.begin(), list.end());
    for (const ArchiveMember& m : members)
        PutU32(out, static_cast<uint32_t>(m.bytes.size()));
    for (const ArchiveMember& m : members)
        out.insert(out.end(), m.bytes.begin(), m.bytes.end());
    return out;
}

std::vector<uint8_t> PackSkin(const std::vector<ArchiveMember>& members, uint32_t version) {
    return LzhEncode(BuildSkinArchive(members, version));
}

} // namespace skin
