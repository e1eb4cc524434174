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

// The examples of FIPS 180-4's companion documents; MD5's from md5sum.
const std::string kTwoBlock448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string kTwoBlock896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoi"
                                 "jklmnopjklmnopqklmnopqrlmnopqrs"
                                 "mnopqrstnopqrstu";
const std::string kMillionA(1000000, 'a');

struct Example {
    const std::string* message;
    const char* hex[kDigestAlgorithmCount]; // MD5, SHA-1, SHA-256, SHA-512
};

const std::string kEmpty;
const std::string kAbc = "abc";

const Example kExamples[] = {
    {&kEmpty,
     {"d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
      "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877"
      "eec2f63b931bd47417a81a538327af927da3e"}},
    {&kAbc,
     {"900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
      "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3f"
      "eebbd454d4423643ce80e2a9ac94fa54ca49f"}},
    {&kTwoBlock448,
     {"8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
      "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea577"
      "89ca031ad85c7a71dd70354ec631238ca3445"}},
    {&kTwoBlock896,
     {"03dd8807a93175fb062dfb55dc7d359c", "a49b2446a02c645bf419f995b67091253a04a259",
      "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
      "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b"
      "5433ac7d329eeb6dd26545e96e55b874be909"}},
    {&kMillionA,
     {"7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
      "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
      "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce57"
      "7c31beb009c5c2c49aa2e4eadb217ad8cc09b"}},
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

INSTANTIATE_TEST_SUITE_P(Paths, DigestOnPath, testing::ValuesIn(AllPathCases()), CaseName);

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
                        {DigestAlgorithm::SHA512, 64, "SHA-512"}};
    for (const Row& r : rows) {
        EXPECT_EQ(DigestSize(r.algorithm), r.size);
        EXPECT_EQ(DigestName(r.algorithm), r.name);
        EXPECT_EQ(DigestAlgorithmForHexLength(r.size * 2), r.algorithm);
    }
    for (size_t digits : {0, 16, 31, 33, 39, 41, 63, 65, 127, 129, 256})
        EXPECT_FALSE(DigestAlgorithmForHexLength(digits).has_value()) << digits;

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
