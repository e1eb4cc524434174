// LZHUF (1988 file format): a 4-byte little-endian unpacked length, then the
// code bits, most significant bit of each byte first. Decoding is what the
// program needs; the encoder exists for the tools that make skins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace skin {

class ElzhException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TLZH {
public:
    // A damaged length field must not make us allocate or loop for ever.
    static constexpr uint32_t kMaxUnpacked = 64u * 1024 * 1024;

    // Asked for up to `wanted` bytes, returns how many it delivered (0 at the end).
    using GetBytes = std::function<size_t(uint8_t* buffer, size_t wanted)>;
    using PutBytes = std::function<void(const uint8_t* data, size_t count)>;

    // Produces exactly `unpacked` bytes; past the end of the input the code
    // reads as zero bits. Throws ElzhException when `unpacked` exceeds
    // kMaxUnpacked or the tables cannot be allocated.
    void Decode(uint32_t unpacked, const GetBytes& get, const PutBytes& put);
    // How many zero bytes the last Decode read after the input ran out: a
    // whole stream needs at most the two that fill the bit buffer.
    size_t BytesPastEnd() const { return bytesPastEnd_; }

private:
    size_t bytesPastEnd_ = 0;
};

// Whole-buffer forms of the file format (length prefix included).
// LzhDecode throws ElzhException for a missing length or one above the limit.
std::vector<uint8_t> LzhDecode(std::span<const uint8_t> packed, size_t* bytesPastEnd = nullptr);
std::vector<uint8_t> LzhEncode(std::span<const uint8_t> plain);

} // namespace skin
