// Every algorithm on every path against OpenSSL's digests (CRC32 against
// zlib's; BLAKE3, which neither has, against its published vectors in
// DigestPathsTest): random buffers of assorted sizes fed in random pieces, and
// random files read in blocks.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPath.h"

namespace {

// Returns null for CRC32 and BLAKE3, which get no OpenSSL reference here.
const EVP_MD* OpenSSLDigest(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return EVP_md5();
    case DigestAlgorithm::SHA1:
        return EVP_sha1();
    case DigestAlgorithm::SHA256:
        return EVP_sha256();
    case DigestAlgorithm::SHA512:
        return EVP_sha512();
    case DigestAlgorithm::CRC32:
    case DigestAlgorithm::BLAKE3:
        break;
    }
    return nullptr;
}

// CRC32 is checked against zlib. BLAKE3 has neither reference, so the tests below skip it.
bool HasReference(DigestAlgorithm algorithm) {
    return algorithm == DigestAlgorithm::CRC32 || OpenSSLDigest(algorithm) != nullptr;
}

std::string OpenSSLHex(DigestAlgorithm algorithm, const uint8_t* data, size_t size) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (algorithm == DigestAlgorithm::CRC32) {
        // The inner call returns zlib's starting value. The CRC is written most significant byte
        // first, so 0xcbf43926 becomes cb f4 39 26, the order in which DigestToHex shows it.
        const uLong crc = crc32_z(crc32_z(0, nullptr, 0), data, size);
        for (int i = 0; i < 4; ++i)
            md[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        length = 4;
    } else {
        // Inside EXPECT_EQ so that an OpenSSL failure is reported. length then stays 0, and the
        // empty hex string cannot match.
        EXPECT_EQ(EVP_Digest(data, size, md, &length, OpenSSLDigest(algorithm), nullptr), 1);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Two lower-case digits per byte, high nibble first: 0x3a gives "3a".
    for (unsigned i = 0; i < length; ++i) {
        hex += kDigits[md[i] >> 4];
        hex += kDigits[md[i] & 15];
    }
    return hex;
}

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

// Sizes around every block and padding boundary, a few large ones, and some
// drawn at random.
std::vector<size_t> AssortedSizes(std::mt19937& rng) {
    // 55 and 56 straddle the point where the 9 bytes of padding and length no longer fit in a
    // 64-byte block, and 111 and 112 straddle the same point for SHA-512's 17 bytes in a 128-byte
    // block. The other sizes sit at block edges and at larger powers of two.
    std::vector<size_t> sizes = {
        0,   1,   3,   55,  56,   63,   64,   65,   111,   112,   119,    120,           127,
        128, 129, 255, 256, 1000, 4095, 4096, 4097, 65535, 65536, 100003, (1 << 20) + 17};
    for (int i = 0; i < 8; ++i)
        sizes.push_back(rng() % 300000);
    return sizes;
}

TEST(DigestAgainstOpenSSL, RandomBuffersInRandomPiecesOnEveryPath) {
    // A fixed seed makes a failing size and piece sequence repeat on the next run.
    std::mt19937 rng(2024);
    for (size_t size : AssortedSizes(rng)) {
        const std::vector<uint8_t> data = RandomBytes(rng, size);
        for (DigestAlgorithm a : kAllDigestAlgorithms) {
            if (!HasReference(a))
                continue;
            const std::string expected = OpenSSLHex(a, data.data(), data.size());
            for (DigestPath path : AvailableDigestPaths(a)) {
                Hasher h(a, path);
                size_t pos = 0;
                while (pos < size) {
                    // Mostly small pieces, now and then a long run of blocks.
                    size_t piece = rng() % 8 == 0 ? rng() % 70000 : rng() % 300;
                    // Clamps the last piece so the total fed is exactly `size`.
                    piece = std::min(piece, size - pos);
                    h.Update(data.data() + pos, piece);
                    pos += piece;
                }
                EXPECT_EQ(DigestToHex(h.Final()), expected)
                    << DigestName(a) << " on " << DigestPathName(path) << ", " << size << " bytes";
            }
        }
    }
}

// Files as the program reads them: in blocks of a fixed size from disk.
TEST(DigestAgainstOpenSSL, RandomFilesReadInBlocks) {
    std::mt19937 rng(77);
    // The random suffix keeps concurrent runs from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quill-digest-files-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    // 3 MiB + 5 spans 48 full 64 KiB blocks and a 5-byte tail.
    for (size_t size : {size_t(0), size_t(1), size_t(127), size_t(65536), size_t(3u << 20) + 5,
                        size_t(rng() % (1 << 20))}) {
        const std::vector<uint8_t> data = RandomBytes(rng, size);
        const std::filesystem::path file = dir / ("f" + std::to_string(size));
        {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(size));
        }
        for (DigestAlgorithm a : kAllDigestAlgorithms) {
            if (!HasReference(a))
                continue;
            // Built without a path, so it takes whatever path is active, as the program's own
            // hashers do.
            Hasher h(a); // the path the program takes
            std::ifstream in(file, std::ios::binary);
            std::vector<char> block(1 << 16);
            // read fails on a short last block, but gcount() is still positive, so that tail is
            // fed. An empty file feeds nothing.
            while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0)
                h.Update(block.data(), size_t(in.gcount()));
            EXPECT_EQ(DigestToHex(h.Final()), OpenSSLHex(a, data.data(), data.size()))
                << DigestName(a) << ", file of " << size << " bytes";
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
