// Writing skin archives, for the tools and the tests; the program only reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

struct ArchiveMember {
    std::string name;
    std::vector<uint8_t> bytes;
};

// An unpacked archive: header, zeroed version block, names, sizes, files.
std::vector<uint8_t> BuildSkinArchive(const std::vector<ArchiveMember>& members,
                                       uint32_t version = 70000);
// A skin image: the archive, LZHUF-packed with its length in front.
std::vector<uint8_t> PackSkin(const std::vector<ArchiveMember>& members, uint32_t version = 70000);

} // namespace skin
