/*
 * Maps each algorithm to its digest size, name and streaming functions, and wraps them in Hasher.
 * Hasher keeps the chosen algorithm's context in its own storage: Reset constructs and initialises
 * it there, Update and Final reach the same object through As, and Final copies the digest into a
 * DigestValue. BLAKE3 alone can also take pieces digested apart, through DigestPieceOf and
 * UpdateWithPiece.
 */
#include "digest/Digest.h"

#include <new>

#include "digest/BLAKE3.h"
#include "digest/CRC32.h"
#include "digest/DigestPath.h"
#include "digest/MD5.h"
#include "digest/SHA1.h"
#include "digest/SHA256.h"
#include "digest/SHA512.h"

namespace {

// Every context must fit in 2048 bytes with alignment at most 16; otherwise the build fails here.
// BLAKE3's subtree stack alone is 56 × 8 × 4 = 1792 bytes of that.
template <class... Contexts> constexpr bool AllFit(size_t bytes) {
    return ((sizeof(Contexts) <= bytes && alignof(Contexts) <= 16) && ...);
}
static_assert(AllFit<MD5Context, SHA1Context, SHA256Context, SHA512Context, CRC32Context,
                     BLAKE3Context>(2048),
              "a context must fit the hasher's storage and alignment");

// Reset constructed an object of exactly this type in the storage, and launder yields a pointer to
// that object from the raw byte address. This is valid only while algorithm_ still names that
// type.
template <class Context> Context& As(unsigned char* storage) {
    return *std::launder(reinterpret_cast<Context*>(storage));
}

// N comes from the digest struct's array, so CRC32 copies 4 bytes and SHA-512 copies 64.
template <size_t N> DigestValue MakeValue(DigestAlgorithm algorithm, const uint8_t (&bytes)[N]) {
    DigestValue v;
    v.algorithm = algorithm;
    for (size_t i = 0; i < N; ++i)
        v.bytes[i] = bytes[i];
    return v;
}

} // namespace

size_t DigestSize(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return 16;
    case DigestAlgorithm::SHA1:
        return 20;
    case DigestAlgorithm::SHA256:
        return 32;
    case DigestAlgorithm::SHA512:
        return 64;
    case DigestAlgorithm::CRC32:
        return 4;
    case DigestAlgorithm::BLAKE3:
        return 32;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

std::string_view DigestName(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return "MD5";
    case DigestAlgorithm::SHA1:
        return "SHA-1";
    case DigestAlgorithm::SHA256:
        return "SHA-256";
    case DigestAlgorithm::SHA512:
        return "SHA-512";
    case DigestAlgorithm::CRC32:
        return "CRC32";
    case DigestAlgorithm::BLAKE3:
        return "BLAKE3";
    }
    return {};
}

// The first match in kAllDigestAlgorithms wins. 64 digits fit both SHA-256 and BLAKE3, so that
// list's order decides which one is returned.
std::optional<DigestAlgorithm> DigestAlgorithmForHexLength(size_t digits) {
    for (DigestAlgorithm a : kAllDigestAlgorithms)
        if (DigestSize(a) * 2 == digits)
            return a;
    return std::nullopt;
}

bool DigestValue::operator==(const DigestValue& other) const {
    if (algorithm != other.algorithm)
        return false;
    // Only the algorithm's size() bytes are compared, so bytes beyond the digest never affect
    // equality.
    for (size_t i = 0; i < size(); ++i)
        if (bytes[i] != other.bytes[i])
            return false;
    return true;
}

std::string DigestToHex(const DigestValue& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(digest.size() * 2);
    for (size_t i = 0; i < digest.size(); ++i) {
        // High nibble first, so the byte 0x3a becomes "3a".
        s += kDigits[digest.bytes[i] >> 4];
        s += kDigits[digest.bytes[i] & 15];
    }
    return s;
}

std::wstring DigestToHexW(const DigestValue& digest) {
    const std::string s = DigestToHex(digest);
    // Each char is widened as it stands, which keeps the value because the string holds only ASCII
    // hex digits.
    return std::wstring(s.begin(), s.end());
}

Hasher::Hasher(DigestAlgorithm algorithm) : Hasher(algorithm, ActiveDigestPath(algorithm)) {}

Hasher::Hasher(DigestAlgorithm algorithm, DigestPath path)
    : algorithm_(algorithm),
      path_(DigestPathAvailable(algorithm, path) ? path : DigestPath::Plain) {
    Reset();
}

Hasher::~Hasher() {
    // The contexts hold message bytes; leave none behind.
    volatile unsigned char* p = state_;
    for (size_t i = 0; i < sizeof state_; ++i)
        p[i] = 0;
}

// Each case constructs the context before initialising it, which is what lets As find a live
// object afterwards. MD5Init takes no path, so MD5 ignores path_.
void Hasher::Reset() {
    switch (algorithm_) {
    case DigestAlgorithm::MD5:
        MD5Init(*new (state_) MD5Context);
        break;
    case DigestAlgorithm::SHA1:
        SHA1Init(*new (state_) SHA1Context, path_);
        break;
    case DigestAlgorithm::SHA256:
        SHA256Init(*new (state_) SHA256Context, path_);
        break;
    case DigestAlgorithm::SHA512:
        SHA512Init(*new (state_) SHA512Context, path_);
        break;
    case DigestAlgorithm::CRC32:
        CRC32Init(*new (state_) CRC32Context, path_);
        break;
    case DigestAlgorithm::BLAKE3:
        BLAKE3Init(*new (state_) BLAKE3Context, path_);
        break;
    }
}

void Hasher::Update(const void* data, size_t length) {
    switch (algorithm_) {
    case DigestAlgorithm::MD5: {
        // MD5Update counts in 32 bits per call.
        const uint8_t* p = static_cast<const uint8_t*>(data);
        // Pieces of 2^30 bytes keep each count within uint32_t. For a length of 2^32 + 5, the loop
        // makes four calls of 2^30 bytes, then the final call passes 5. A length of 0 still makes
        // one call with 0.
        constexpr size_t kPiece = 0x40000000;
        while (length > kPiece) {
            MD5Update(As<MD5Context>(state_), p, uint32_t(kPiece));
            p += kPiece;
            length -= kPiece;
        }
        MD5Update(As<MD5Context>(state_), p, uint32_t(length));
        break;
    }
    case DigestAlgorithm::SHA1:
        SHA1Update(As<SHA1Context>(state_), data, length);
        break;
    case DigestAlgorithm::SHA256:
        SHA256Update(As<SHA256Context>(state_), data, length);
        break;
    case DigestAlgorithm::SHA512:
        SHA512Update(As<SHA512Context>(state_), data, length);
        break;
    case DigestAlgorithm::CRC32:
        CRC32Update(As<CRC32Context>(state_), data, length);
        break;
    case DigestAlgorithm::BLAKE3:
        BLAKE3Update(As<BLAKE3Context>(state_), data, length);
        break;
    }
}

void Hasher::UpdateWithPiece(const DigestPiece& piece) {
    // Only BLAKE3 uses pieces; for any other algorithm the call does nothing.
    if (algorithm_ == DigestAlgorithm::BLAKE3)
        BLAKE3UpdateWithPiece(As<BLAKE3Context>(state_), piece.value.data(), piece.length);
}

std::optional<DigestPiece> DigestPieceOf(DigestAlgorithm algorithm, DigestPath path,
                                         const void* data, size_t length, uint64_t offset) {
    DigestPiece piece;
    // Empty for any algorithm other than BLAKE3, and for any run of bytes that is not a complete,
    // non-root subtree at its offset.
    if (algorithm != DigestAlgorithm::BLAKE3 ||
        !BLAKE3PieceOf(path, data, length, offset, piece.value.data()))
        return std::nullopt;
    piece.offset = offset;
    piece.length = length;
    return piece;
}

DigestValue Hasher::Final() {
    switch (algorithm_) {
    case DigestAlgorithm::MD5: {
        MD5Digest d;
        MD5Final(As<MD5Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    case DigestAlgorithm::SHA1: {
        SHA1Digest d;
        SHA1Final(As<SHA1Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    case DigestAlgorithm::SHA256: {
        SHA256Digest d;
        SHA256Final(As<SHA256Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    case DigestAlgorithm::SHA512: {
        SHA512Digest d;
        SHA512Final(As<SHA512Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    case DigestAlgorithm::CRC32: {
        CRC32Digest d;
        CRC32Final(As<CRC32Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    case DigestAlgorithm::BLAKE3: {
        BLAKE3Digest d;
        BLAKE3Final(As<BLAKE3Context>(state_), d);
        return MakeValue(algorithm_, d.bytes);
    }
    }
    // Reached only for a value outside the enumerators, returning a default DigestValue.
    return DigestValue{};
}

DigestValue DigestOfBuffer(DigestAlgorithm algorithm, const void* data, size_t length) {
    // Uses the algorithm's active path, falling back to Plain as the two-argument constructor
    // does.
    Hasher hasher(algorithm);
    hasher.Update(data, length);
    return hasher.Final();
}
