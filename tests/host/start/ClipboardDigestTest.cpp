// A digest in copied text, and the File Hash page's verdict on it.
#include <gtest/gtest.h>

#include "pages/ClipboardDigest.h"

namespace {

using A = DigestAlgorithm;

const std::string kMd5 = "900150983cd24fb0d6963f7d28e17f72"; // "abc"
const std::string kSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Widens each char to one wchar_t, which keeps the text unchanged only for ASCII, and every case
// here is ASCII.
std::wstring W(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Raises only a to f, which is enough for hex digits; digits and other letters stay as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f')
            c = char(c - 'a' + 'A');
    return s;
}

TEST(ClipboardDigest, TheFormsADigestIsCopiedIn) {
    struct Case {
        std::wstring text;
        std::optional<A> named; // else the length tells
        // An empty hex marks a negative case.
        std::string hex;        // empty: no digest
    } cases[] = {
        {W(kMd5), {}, kMd5},
        {W(" \t" + Upper(kSha256) + "\r\n"), {}, kSha256},
        {L"\x00A0" + W(kSha1) + L"\n", {}, kSha1},
        {W(kSha256 + "  setup file.exe"), {}, kSha256},
        {W(kSha256 + " *setup.exe\r\n"), {}, kSha256},
        {W(kMd5 + " one-blank.txt"), {}, kMd5},
        {W("SHA256 (setup (1).exe) = " + kSha256), A::SHA256, kSha256},
        {W("SHA1 (x) = " + Upper(kSha1)), A::SHA1, kSha1},
        {W("MD5 (x) = " + kMd5), A::MD5, kMd5},
        // Not a digest: nothing is said.
        {L"", {}, ""},
        {L"   \r\n", {}, ""},
        {W(kMd5.substr(1)), {}, ""},          // 31 digits
        {W(kMd5 + "0"), {}, ""},              // 33 digits
        {W("g" + kMd5.substr(1)), {}, ""},    // not hex
        {W(kMd5 + " *"), {}, ""},             // no name
        {W(kMd5 + "\r\n" + kSha1), {}, ""},   // two lines
        {W("SHA256 (x) = " + kMd5), {}, ""},  // tag and length disagree
        {W("SHA256 (x) " + kSha256), {}, ""}, // no " = "
        {W("The digest is " + kMd5), {}, ""}, // prose
        {W("0x" + kMd5.substr(2)), {}, ""},   // not hex digits alone
    };
    for (const auto& c : cases) {
        const auto parsed = ParseClipboardDigest(c.text);
        if (c.hex.empty()) {
            EXPECT_FALSE(parsed.has_value()) << std::string(c.text.begin(), c.text.end());
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(DigestToHex(parsed->value), c.hex);
        // value_or evaluates its argument even when a tag is present, so
        // DigestAlgorithmForHexLength is dereferenced for every positive case. Each expected hex
        // length must therefore be one it knows.
        EXPECT_EQ(parsed->value.algorithm,
                  c.named.value_or(*DigestAlgorithmForHexLength(c.hex.size())));
    }
}

// Builds results with MD5 always and SHA-1 only when given. Each pair of hex digits becomes one
// byte through stoi base 16, for example "90" becomes 144. Bytes past the hex length are left as
// DigestValue holds them.
DigestResults Results(const std::string& md5, const std::string& sha1 = "") {
    DigestResults r;
    auto value = [](A a, const std::string& hex) {
        DigestValue v;
        v.algorithm = a;
        for (size_t i = 0; i < hex.size() / 2; ++i)
            v.bytes[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return v;
    };
    r[A::MD5] = value(A::MD5, md5);
    if (!sha1.empty())
        r[A::SHA1] = value(A::SHA1, sha1);
    return r;
}

// match is the index of the matching file, or empty when no file matches. With several files, the
// first has no results, the second holds other and the third holds kMd5, so match is 2. Only with
// several files is the second template used, putting the file name at %2 and the algorithm label
// at %1.
TEST(ClipboardDigest, TheVerdictNamesTheFileThatMatches) {
    const std::string other = "d41d8cd98f00b204e9800998ecf8427e";
    const std::vector<std::optional<DigestResults>> one = {Results(kMd5, kSha1)};
    const std::vector<std::optional<DigestResults>> several = {std::nullopt, Results(other),
                                                               Results(kMd5)};
    const auto md5 = *ParseClipboardDigest(W(kMd5));
    const auto sha1 = *ParseClipboardDigest(W(kSha1));
    const auto sha256 = *ParseClipboardDigest(W(kSha256));
    const auto wrong = *ParseClipboardDigest(W(other));
    // The three templates are used for one matching file, a match among several files, and no
    // match.
    auto text = [](const ClipboardVerdict& v, size_t files, const wchar_t* name) {
        return ClipboardVerdictText(v, files, name, L"Matches the clipboard (%1).",
                                    L"%2 matches the clipboard (%1).",
                                    L"Does not match the clipboard.");
    };

    auto v = JudgeClipboardDigest(sha1, one);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->match, 0u);
    EXPECT_EQ(text(*v, 1, L"a.txt"), L"Matches the clipboard (SHA-1).");
    v = JudgeClipboardDigest(wrong, one);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->match);
    EXPECT_EQ(text(*v, 1, L""), L"Does not match the clipboard.");
    // SHA-256 was not computed: nothing to say.
    EXPECT_FALSE(JudgeClipboardDigest(sha256, one));
    EXPECT_FALSE(JudgeClipboardDigest(md5, {std::nullopt}));

    v = JudgeClipboardDigest(md5, several);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->match, 2u);
    EXPECT_EQ(text(*v, 3, L"c.txt"), L"c.txt matches the clipboard (MD5).");
}

// 64 digits copied from b3sum or from a SHA-256 list: the file shown with
// both digests is judged by either, and the verdict names the one that matched.
TEST(ClipboardDigest, SixtyFourDigitsAreJudgedAsSha256OrBlake3) {
    const std::string data = "abc";
    DigestResults both;
    for (const A a : {A::MD5, A::SHA256, A::BLAKE3})
        both[a] = DigestOfBuffer(a, data.data(), data.size());
    const std::string blake3 = DigestToHex(*both[A::BLAKE3]);
    auto text = [](const ClipboardVerdict& v) {
        return ClipboardVerdictText(v, 1, L"", L"Matches the clipboard (%1).", L"",
                                    L"Does not match the clipboard.");
    };
    // Sixty-four zeros match no shown digest, so the verdict is no match. A SHA256 tag tries
    // SHA-256 alone, so the BLAKE3 value under it does not match. With only MD5 shown there is no
    // verdict at all.
    struct Case {
        std::string copied;
        const wchar_t* verdict; // nullptr: nothing to say
        DigestResults shown;
    } cases[] = {
        {blake3, L"Matches the clipboard (BLAKE3).", both},
        {kSha256 + "  abc.txt", L"Matches the clipboard (SHA-256).", both},
        {std::string(64, '0'), L"Does not match the clipboard.", both},
        // Tagged: judged by the tag's algorithm alone.
        {"SHA256 (abc.txt) = " + blake3, L"Does not match the clipboard.", both},
        // Only the algorithms shown judge: BLAKE3 alone, then neither.
        {blake3, L"Matches the clipboard (BLAKE3).", [&] {
             DigestResults r;
             r[A::BLAKE3] = both[A::BLAKE3];
             return r;
         }()},
        {blake3, nullptr, Results(kMd5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        const std::optional<ExpectedDigest> digest = ParseClipboardDigest(W(c.copied));
        ASSERT_TRUE(digest);
        const auto verdict = JudgeClipboardDigest(*digest, {c.shown});
        // A verdict must come back exactly when the case expects text.
        ASSERT_EQ(verdict.has_value(), c.verdict != nullptr);
        if (verdict)
            EXPECT_EQ(text(*verdict), c.verdict);
    }
}

} // namespace
