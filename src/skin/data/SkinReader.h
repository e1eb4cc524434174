// Reader of the stored skin: an LZHUF-packed archive of named files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace skin {

class TSkinReader {
public:
    // Shown by the program when the archive version is not one we know.
    static constexpr const char* kOlderSkinMessage =
        "This is Older Skin File\rPlease update to new version !";
    static constexpr size_t kMaxEntries = 1001;
    static constexpr size_t kHeaderSize = 16;

    // Bytes skipped after the header for a known version; -1 for an unknown one.
    static int VersionBlockSize(uint32_t version);

    // Unpacks a skin image (unpacked length, then LZHUF code) and reads the
    // archive. False when refused; Error() then says why (for an unknown
    // version it is kOlderSkinMessage, which the caller shows).
    bool Open(std::span<const uint8_t> skinImage);
    // Reads an archive that is already unpacked.
    bool OpenArchive(std::span<const uint8_t> archive);

    // Copies the named file (any case) into target; false and an empty
    // target when there is no such name.
    bool ExtractFile(const std::string& name, std::vector<uint8_t>& target) const;
    // Copies the first file whose lower-cased name contains `text`; returns
    // its stored name, or an empty text when none matches.
    std::string ExtractFirstMatch(const std::string& text, std::vector<uint8_t>& target) const;

    uint32_t Version() const { return version_; }
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<uint32_t>& Sizes() const { return sizes_; }
    size_t DataSize() const { return data_.size(); }

private:
    void Reset();
    void CopyEntry(size_t index, std::vector<uint8_t>& target) const;

    uint32_t version_ = 0;
    uint32_t nameListLength_ = 0;
    std::vector<std::string> names_; // lower-cased
    std::vector<uint32_t> sizes_;
    std::vector<uint8_t> data_; // the member files, concatenated
    std::string error_;
};

// Lines as a text list reads them: CR LF, LF or CR end a line; the break after
// the last line does not start another one.
std::vector<std::string> SplitLines(std::string_view text);
std::string LowerAscii(std::string_view text);

} // namespace skin
