// Byte order, rotates and the block buffering shared by the SHA engines.
// Internal to src/digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sha_detail {

inline uint32_t Load32BE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void Store32BE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline uint64_t Load64BE(const uint8_t* p) {
    return (uint64_t(Load32BE(p)) << 32) | Load32BE(p + 4);
}
inline void Store64BE(uint8_t* p, uint64_t v) {
    Store32BE(p, uint32_t(v >> 32));
    Store32BE(p + 4, uint32_t(v));
}
inline uint32_t Rotl32(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
inline uint32_t Rotr32(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline uint64_t Rotr64(uint64_t x, int n) {
    return (x >> n) | (x << (64 - n));
}

// Adds `length` bytes to a stream of `Block`-byte blocks: fills the waiting
// partial block first, hands whole blocks straight from the data to
// `compress`, keeps the tail.
template <size_t Block, class Word, class Compress>
void BufferedUpdate(Word* state, uint8_t (&buffer)[Block], uint64_t& count, Compress compress,
                    const void* data, size_t length) {
    if (length == 0)
        return;
    const uint8_t* input = static_cast<const uint8_t*>(data);
    size_t index = size_t(count % Block);
    count += length;
    if (index != 0) {
        const size_t part = Block - index;
        if (length < part) {
            std::memcpy(buffer + index, input, length);
            return;
        }
        std::memcpy(buffer + index, input, part);
        compress(state, buffer, 1);
        input += part;
        length -= part;
    }
    const size_t whole = length / Block;
    if (whole != 0)
        compress(state, input, whole);
    input += whole * Block;
    length -= whole * Block;
    if (length != 0)
        std::memcpy(buffer, input, length);
}

// Ends a stream of `Block`-byte blocks: the 0x80 byte, zeros, and the
// message length in bits as a big-endian number filling the block's last
// `LengthBytes` bytes; one more block when the length does not fit.
template <size_t Block, size_t LengthBytes, class Word, class Compress>
void PadAndFinish(Word* state, uint8_t (&buffer)[Block], uint64_t count, Compress compress) {
    static_assert(LengthBytes == 8 || LengthBytes == 16);
    size_t index = size_t(count % Block);
    buffer[index++] = 0x80;
    if (index > Block - LengthBytes) {
        std::memset(buffer + index, 0, Block - index);
        compress(state, buffer, 1);
        index = 0;
    }
    std::memset(buffer + index, 0, Block - 8 - index);
    if (LengthBytes == 16)
        Store64BE(buffer + Block - 16, count >> 61);
    Store64BE(buffer + Block - 8, count << 3);
    compress(state, buffer, 1);
}

// Clears a context that holds message bytes; the barrier keeps the compiler
// from dropping the stores to an object about to die.
inline void Wipe(void* p, size_t n) {
    std::memset(p, 0, n);
#if defined(__GNUC__)
    __asm__ __volatile__("" : : "r"(p) : "memory");
#endif
}

} // namespace sha_detail
