// Every digest algorithm on every code path this processor can run: the
// NIST examples, every short length split at every point, and long inputs in
// odd pieces against the plain path. Built into the host tests and, for the
// 32-bit code, into the Win32 digest tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPath.h"

namespace {

struct PathCase {
    DigestAlgorithm algorithm;
    DigestPath path;
};

std::vector<PathCase> AllPathCases() {
    std::vector<PathCase> cases;
    for (DigestAlgorithm a : kAllDigestAlgorithms)
        for (DigestPath p : AvailableDigestPaths(a))
            cases.push_back({a, p});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<PathCase>& info) {
    std::string name = std::string(DigestName(info.param.algorithm)) + "_" +
                       std::string(DigestPathName(info.param.path));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

// The examples of FIPS 180-4's companion documents; MD5's from md5sum,
// CRC32's from zlib, BLAKE3's from b3sum.
const std::string kTwoBlock448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string kTwoBlock896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoi"
                                 "jklmnopjklmnopqklmnopqrlmnopqrs"
                                 "mnopqrstnopqrstu";
const std::string kMillionA(1000000, 'a');

struct Example {
    const std::string* message;
    const char* hex[kDigestAlgorithmCount]; // MD5, SHA-1, SHA-256, SHA-512, CRC32, BLAKE3
};

const std::string kEmpty;
const std::string kAbc = "abc";

const Example kExamples[] = {
    {&kEmpty,
     {"d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
      "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877"
      "eec2f63b931bd47417a81a538327af927da3e",
      "00000000", "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"}},
    {&kAbc,
     {"900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
      "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3f"
      "eebbd454d4423643ce80e2a9ac94fa54ca49f",
      "352441c2", "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85"}},
    {&kTwoBlock448,
     {"8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
      "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea577"
      "89ca031ad85c7a71dd70354ec631238ca3445",
      "171a3f5f", "c19012cc2aaf0dc3d8e5c45a1b79114d2df42abb2a410bf54be09e891af06ff8"}},
    {&kTwoBlock896,
     {"03dd8807a93175fb062dfb55dc7d359c", "a49b2446a02c645bf419f995b67091253a04a259",
      "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
      "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b"
      "5433ac7d329eeb6dd26545e96e55b874be909",
      "191f3349", "553e1aa2a477cb3166e6ab38c12d59f6c5017f0885aaf079f217da00cfca363f"}},
    {&kMillionA,
     {"7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
      "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
      "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce57"
      "7c31beb009c5c2c49aa2e4eadb217ad8cc09b",
      "dc25bfbc", "616f575a1b58d4c9797d4217b9730ae5e6eb319d76edef6549b46f4efe31ff8b"}},
};

// Each case forces its path for the whole test, so the hashers made without
// a path (as the program makes them) take it too.
class DigestOnPath : public testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(ForceDigestPath(GetParam().algorithm, GetParam().path)); }
    void TearDown() override { ResetDigestPaths(); }
    DigestAlgorithm Algorithm() const { return GetParam().algorithm; }
};

TEST_P(DigestOnPath, NistExamples) {
    for (const Example& ex : kExamples) {
        const std::string& m = *ex.message;
        const char* expected = ex.hex[size_t(Algorithm())];
        Hasher whole(Algorithm());
        ASSERT_EQ(whole.Path(), GetParam().path);
        whole.Update(m.data(), m.size());
        EXPECT_EQ(DigestToHex(whole.Final()), expected) << "length " << m.size();

        // The same message in pieces of 1000 bytes (the long one) or 1 byte,
        // and again after a reset.
        Hasher pieces(Algorithm());
        pieces.Update("spoiled", 7);
        pieces.Reset();
        const size_t step = m.size() > 1000 ? 1000 : 1;
        for (size_t i = 0; i < m.size(); i += step)
            pieces.Update(m.data() + i, std::min(step, m.size() - i));
        EXPECT_EQ(DigestToHex(pieces.Final()), expected) << "in pieces, length " << m.size();
    }
}

// Every length from 0 to 300 (past two blocks of every algorithm, so each
// padding case is met), split at every point: each must give the one-shot
// digest, and the one-shot digest must be the plain path's.
TEST_P(DigestOnPath, EveryLengthSplitAtEveryPoint) {
    const std::vector<uint8_t> data = RandomBytes(300, 7);
    for (size_t n = 0; n <= data.size(); ++n) {
        const DigestValue oneShot = DigestOfBuffer(Algorithm(), data.data(), n);
        Hasher plain(Algorithm(), DigestPath::Plain);
        plain.Update(data.data(), n);
        ASSERT_EQ(DigestToHex(oneShot), DigestToHex(plain.Final())) << "length " << n;
        for (size_t split = 0; split <= n; ++split) {
            Hasher h(Algorithm());
            h.Update(data.data(), split);
            h.Update(data.data() + split, n - split);
            ASSERT_EQ(DigestToHex(h.Final()), DigestToHex(oneShot))
                << "length " << n << " split at " << split;
        }
    }
}

// Long inputs go through the engines many blocks per call (some engines
// take several blocks at once): fed in odd pieces, they must match the plain
// path fed in one call.
TEST_P(DigestOnPath, LongInputsInOddPiecesMatchThePlainPath) {
    std::mt19937 rng(99);
    for (size_t n : {size_t(1000), size_t(4096), size_t(65536 + 17), size_t((1 << 20) + 5)}) {
        const std::vector<uint8_t> data = RandomBytes(n, uint32_t(n));
        Hasher plain(Algorithm(), DigestPath::Plain);
        plain.Update(data.data(), n);
        const std::string expected = DigestToHex(plain.Final());

        Hasher h(Algorithm());
        size_t pos = 0;
        while (pos < n) {
            size_t piece = rng() % 3000; // 0 included
            piece = std::min(piece, n - pos);
            h.Update(data.data() + pos, piece);
            pos += piece;
        }
        EXPECT_EQ(DigestToHex(h.Final()), expected) << "length " << n;
    }
}

// BLAKE3's published test vectors (hash mode, the first 32 bytes of the
// output): input byte i is i % 251. The lengths cross every block, chunk and
// subtree edge of the first few levels of the tree.
struct Blake3Vector {
    size_t length;
    const char* hex;
};
const Blake3Vector kBlake3Vectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {2, "7b7015bb92cf0b318037702a6cdd81dee41224f734684c2c122cd6359cb1ee63"},
    {3, "e1be4d7a8ab5560aa4199eea339849ba8e293d55ca0a81006726d184519e647f"},
    {4, "f30f5ab28fe047904037f77b6da4fea1e27241c5d132638d8bedce9d40494f32"},
    {5, "b40b44dfd97e7a84a996a91af8b85188c66c126940ba7aad2e7ae6b385402aa2"},
    {6, "06c4e8ffb6872fad96f9aaca5eee1553eb62aed0ad7198cef42e87f6a616c844"},
    {7, "3f8770f387faad08faa9d8414e9f449ac68e6ff0417f673f602a646a891419fe"},
    {8, "2351207d04fc16ade43ccab08600939c7c1fa70a5c0aaca76063d04c3228eaeb"},
    {63, "e9bc37a594daad83be9470df7f7b3798297c3d834ce80ba85d6e207627b7db7b"},
    {64, "4eed7141ea4a5cd4b788606bd23f46e212af9cacebacdc7d1f4c6dc7f2511b98"},
    {65, "de1e5fa0be70df6d2be8fffd0e99ceaa8eb6e8c93a63f2d8d1c30ecb6b263dee"},
    {127, "d81293fda863f008c09e92fc382a81f5a0b4a1251cba1634016a0f86a6bd640d"},
    {128, "f17e570564b26578c33bb7f44643f539624b05df1a76c81f30acd548c44b45ef"},
    {129, "683aaae9f3c5ba37eaaf072aed0f9e30bac0865137bae68b1fde4ca2aebdcb12"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
    {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
};

std::vector<PathCase> Blake3PathCases() {
    std::vector<PathCase> cases;
    for (DigestPath p : AvailableDigestPaths(DigestAlgorithm::BLAKE3))
        cases.push_back({DigestAlgorithm::BLAKE3, p});
    return cases;
}

using Blake3OnPath = DigestOnPath;

// Each vector whole, split in two at every point up to 2049 bytes (beyond
// that at every block edge of the first two chunks and every chunk edge
// after them, and the bytes around each) and fed in pieces of many fixed
// lengths.
TEST_P(Blake3OnPath, PublishedVectors) {
    std::vector<uint8_t> input(102400);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = uint8_t(i % 251);
    for (const Blake3Vector& v : kBlake3Vectors) {
        const uint8_t* p = input.data();
        const size_t n = v.length;
        ASSERT_EQ(DigestToHex(DigestOfBuffer(Algorithm(), p, n)), v.hex) << "length " << n;
        for (size_t split = 0; split <= n; ++split) {
            const size_t edge = split < 2048 ? 64 : 1024;
            if (n > 2049 && split % edge > 1 && split % edge < edge - 1)
                continue;
            Hasher h(Algorithm());
            h.Update(p, split);
            h.Update(p + split, n - split);
            ASSERT_EQ(DigestToHex(h.Final()), v.hex) << "length " << n << " split at " << split;
        }
        for (size_t piece : {1, 2, 3, 7, 63, 64, 65, 127, 1000, 1023, 1024, 1025, 2047, 4096,
                             4099, 16384, 16385}) {
            Hasher h(Algorithm());
            for (size_t pos = 0; pos < n; pos += piece)
                h.Update(p + pos, std::min(piece, n - pos));
            ASSERT_EQ(DigestToHex(h.Final()), v.hex) << "length " << n << " in pieces of " << piece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DigestOnPath, testing::ValuesIn(AllPathCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Paths, Blake3OnPath, testing::ValuesIn(Blake3PathCases()), CaseName);

TEST(Crc32, CheckValueAndDigestBytes) {
    // The check value of the IEEE CRC-32, written most significant byte
    // first as zip tools and .sfv files show it.
    const DigestValue v = DigestOfBuffer(DigestAlgorithm::CRC32, "123456789", 9);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(DigestToHex(v), "cbf43926");
    EXPECT_EQ(v.bytes[0], 0xcb);
    for (DigestPath path : AvailableDigestPaths(DigestAlgorithm::CRC32)) {
        Hasher h(DigestAlgorithm::CRC32, path);
        h.Update("1234", 4);
        h.Update("", 0);
        h.Update("56789", 5);
        EXPECT_EQ(DigestToHex(h.Final()), "cbf43926") << DigestPathName(path);
    }
}

TEST(DigestPaths, PlainIsAlwaysThereAndForcingAMissingPathIsRefused) {
    for (DigestAlgorithm a : kAllDigestAlgorithms) {
        const std::vector<DigestPath> paths = AvailableDigestPaths(a);
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.front(), DigestPath::Plain);
        EXPECT_NE(std::find(paths.begin(), paths.end(), BestDigestPath(a)), paths.end());
        EXPECT_EQ(ActiveDigestPath(a), BestDigestPath(a));
    }
    // MD5 has only its plain code.
    EXPECT_FALSE(ForceDigestPath(DigestAlgorithm::MD5, DigestPath::SHANI));
    EXPECT_EQ(ActiveDigestPath(DigestAlgorithm::MD5), DigestPath::Plain);
    // A hasher asked for a missing path runs the plain code instead.
    Hasher h(DigestAlgorithm::MD5, DigestPath::SHANI);
    EXPECT_EQ(h.Path(), DigestPath::Plain);
}

TEST(DigestNames, SizesNamesAndHexLengths) {
    struct Row {
        DigestAlgorithm algorithm;
        size_t size;
        const char* name;
    };
    const Row rows[] = {{DigestAlgorithm::MD5, 16, "MD5"},
                        {DigestAlgorithm::SHA1, 20, "SHA-1"},
                        {DigestAlgorithm::SHA256, 32, "SHA-256"},
                        {DigestAlgorithm::SHA512, 64, "SHA-512"},
                        {DigestAlgorithm::CRC32, 4, "CRC32"}};
    for (const Row& r : rows) {
        EXPECT_EQ(DigestSize(r.algorithm), r.size);
        EXPECT_EQ(DigestName(r.algorithm), r.name);
        EXPECT_EQ(DigestAlgorithmForHexLength(r.size * 2), r.algorithm);
    }
    for (size_t digits : {0, 7, 9, 16, 31, 33, 39, 41, 63, 65, 127, 129, 256})
        EXPECT_FALSE(DigestAlgorithmForHexLength(digits).has_value()) << digits;
    // BLAKE3's 64 digits are read as SHA-256's, the algorithm listed first.
    EXPECT_EQ(DigestSize(DigestAlgorithm::BLAKE3), 32u);
    EXPECT_EQ(DigestName(DigestAlgorithm::BLAKE3), "BLAKE3");
    EXPECT_EQ(DigestAlgorithmForHexLength(64), DigestAlgorithm::SHA256);

    const DigestValue v = DigestOfBuffer(DigestAlgorithm::SHA1, "abc", 3);
    EXPECT_EQ(DigestToHexW(v), L"a9993e364706816aba3e25717850c26c9cd0d89d");
    DigestValue other = v;
    other.bytes[19] ^= 1;
    EXPECT_FALSE(v == other);
    other = v;
    other.bytes[20] = 0x55; // past the digest: not part of it
    EXPECT_TRUE(v == other);
    other.algorithm = DigestAlgorithm::SHA256;
    EXPECT_FALSE(v == other);
}

} // namespace
