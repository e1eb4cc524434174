// The digest algorithms the program offers, behind one streaming interface.
// Portable: no platform headers. Each algorithm's own engine (MD5.h, SHA1.h,
// SHA256.h, SHA512.h, CRC32.h, BLAKE3.h) picks its fastest code for this
// processor at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The values are stored (settings, lists): new algorithms go at the end.
enum class DigestAlgorithm : uint8_t { MD5, SHA1, SHA256, SHA512, CRC32, BLAKE3 };
inline constexpr size_t kDigestAlgorithmCount = 6;
inline constexpr std::array<DigestAlgorithm, kDigestAlgorithmCount> kAllDigestAlgorithms = {
    DigestAlgorithm::MD5,    DigestAlgorithm::SHA1,  DigestAlgorithm::SHA256,
    DigestAlgorithm::SHA512, DigestAlgorithm::CRC32, DigestAlgorithm::BLAKE3};

// The kinds of code an engine may run on this processor (see DigestPath.h).
enum class DigestPath : uint8_t {
    Plain,  // portable C++, any processor
    SSSE3,  // message schedule (and for SHA-512 the rounds) in SSE registers
    AVX2,   // as SSSE3, with 256-bit schedule and VEX forms (plus BMI2 for rotates);
            // BLAKE3: eight inputs at once
    AVX512, // SHA-512 rounds with 64-bit vector rotates and three-way logic (AVX-512VL);
            // BLAKE3: sixteen inputs at once
    SHANI,  // the processor's SHA instructions (SHA-1 and SHA-256)
    SSE41,  // BLAKE3: four inputs at once in SSE registers
    PCLMUL, // CRC32: folded with carry-less multiplication
};

// Bytes of the digest: 16, 20, 32, 64, 4, 32.
size_t DigestSize(DigestAlgorithm algorithm);
// "MD5", "SHA-1", "SHA-256", "SHA-512", "CRC32", "BLAKE3": the names users
// know them by.
std::string_view DigestName(DigestAlgorithm algorithm);
// The algorithm whose digest has this many hexadecimal digits (32, 40, 64,
// 128, 8); nothing for any other length. 64 digits are SHA-256's, the first
// of the two algorithms with that length.
std::optional<DigestAlgorithm> DigestAlgorithmForHexLength(size_t digits);

// A set of algorithms, as the settings and the pipeline pass them around.
class DigestSet {
  public:
    constexpr DigestSet() = default;
    constexpr DigestSet(std::initializer_list<DigestAlgorithm> algorithms) {
        for (DigestAlgorithm a : algorithms)
            Add(a);
    }
    constexpr void Add(DigestAlgorithm a) { bits_ |= uint8_t(1u << unsigned(a)); }
    constexpr bool Has(DigestAlgorithm a) const { return (bits_ >> unsigned(a)) & 1u; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr size_t Count() const {
        size_t n = 0;
        for (DigestAlgorithm a : kAllDigestAlgorithms)
            n += Has(a);
        return n;
    }
    constexpr bool operator==(const DigestSet&) const = default;

  private:
    uint8_t bits_ = 0;
};

// One finished digest of any algorithm.
struct DigestValue {
    DigestAlgorithm algorithm = DigestAlgorithm::MD5;
    std::array<uint8_t, 64> bytes{}; // the first DigestSize(algorithm) are used
    size_t size() const { return DigestSize(algorithm); }
    bool operator==(const DigestValue& other) const;
};

// Lower-case hexadecimal digits, two per byte.
std::string DigestToHex(const DigestValue& digest);
std::wstring DigestToHexW(const DigestValue& digest);

// The digests of one input, one slot per algorithm; only the algorithms that
// were asked for are filled.
struct DigestResults {
    std::array<std::optional<DigestValue>, kDigestAlgorithmCount> values;
    const std::optional<DigestValue>& operator[](DigestAlgorithm a) const {
        return values[size_t(a)];
    }
    std::optional<DigestValue>& operator[](DigestAlgorithm a) { return values[size_t(a)]; }
};

// A run of an input's bytes digested apart from the stream, on any thread
// (see DigestPieceOf).
struct DigestPiece {
    uint64_t offset = 0;
    size_t length = 0;
    std::array<uint32_t, 8> value{};
};

// Streams bytes into one algorithm. Update may be called any number of times
// with any lengths; Final ends the stream and the hasher must not be used
// again but through Reset.
class Hasher {
  public:
    // On the active path (see DigestPath.h), or on the one given, which
    // falls back to Plain where it is not available.
    explicit Hasher(DigestAlgorithm algorithm);
    Hasher(DigestAlgorithm algorithm, DigestPath path);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    DigestAlgorithm Algorithm() const { return algorithm_; }
    DigestPath Path() const { return path_; }
    // Starts again on the same path.
    void Reset();
    void Update(const void* data, size_t length);
    // In place of Update with the piece's bytes, the stream having reached
    // the piece's offset.
    void UpdateWithPiece(const DigestPiece& piece);
    DigestValue Final();

  private:
    DigestAlgorithm algorithm_;
    DigestPath path_;
    // The algorithm's context; BLAKE3's, with its stack of subtrees, is the
    // largest.
    alignas(16) unsigned char state_[2048];
};

// The bytes at `offset` of an input digested apart from the rest, for
// Hasher::UpdateWithPiece: only BLAKE3, whose tree has independent subtrees,
// can, and only for runs that are one (offset > 0, 1 KiB times a power of
// two, at a multiple of their length); nothing otherwise. Touches no hasher,
// so any thread may call it while the stream is digested elsewhere.
std::optional<DigestPiece> DigestPieceOf(DigestAlgorithm algorithm, DigestPath path,
                                         const void* data, size_t length, uint64_t offset);

// The digest of a memory block in one call.
DigestValue DigestOfBuffer(DigestAlgorithm algorithm, const void* data, size_t length);
