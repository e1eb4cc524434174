// Digests of real files through the Win32 layer, compared with digests
// computed independently in memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "FileFixtures.h"
#include "TempDir.h"
#include "digest/MD5File.h"

namespace {

using testsupport::TempDir;

std::string Hex(const std::optional<MD5Digest>& d) { return d ? MD5ToHex(*d) : "unreadable"; }

TEST(MD5OfFile, DigestsMatchInMemoryDigests) {
    TempDir dir;
    std::string big(3 * (1 << 20) + 17, '\0'); // spans several read blocks
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + (i >> 12));
    struct Case {
        std::wstring name;
        std::string content;
    } cases[] = {
        {L"empty.bin", ""},
        {L"hello.txt", "hello world"},
        {L"big.bin", big},
        {L"\u65e5\u672c\u8a9e \u0416.txt", "non-latin name"},
    };
    for (const auto& c : cases) {
        const std::wstring p = dir.File(c.name, c.content);
        EXPECT_EQ(Hex(MD5OfFile(p)), MD5ToHex(MD5OfBuffer(c.content.data(), c.content.size())))
            << c.content.size() << " bytes";
    }
}

// A folder scan digests on a worker thread of its own, one per scan: what a
// digest keeps between files must not be freed twice, or from freed memory,
// when such a thread ends.
TEST(MD5OfFile, ThreadsThatDigestAndEndLeaveEveryHeapWhole) {
    TempDir dir;
    const std::wstring p = dir.File(L"small.txt", "small file");
    const std::string expected = MD5ToHex(MD5OfBuffer("small file", 10));
    for (int round = 0; round < 40; ++round) {
        std::string got;
        std::thread([&] { got = Hex(MD5OfFile(p)); }).join();
        ASSERT_EQ(got, expected);
    }
    std::vector<HANDLE> heaps(256);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps)
        EXPECT_TRUE(HeapValidate(heap, 0, nullptr)) << "heap " << heap;
}

TEST(MD5OfFile, UnreadableAndMissingFilesAreReported) {
    TempDir dir;
    const std::wstring p = dir.File(L"locked.bin", "secret");
    {
        testsupport::FileLock lock(p);
        ASSERT_TRUE(lock.Held());
        EXPECT_FALSE(MD5OfFile(p).has_value());
    }
    EXPECT_EQ(Hex(MD5OfFile(p)), MD5ToHex(MD5OfText("secret")));
    EXPECT_FALSE(MD5OfFile(dir.Path(L"missing.bin")).has_value());
}

TEST(MD5OfFile, FileOpenForWritingWithReadSharing) {
    TempDir dir;
    const std::wstring p = dir.File(L"log.txt", "");
    HANDLE writer = CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    DWORD n;
    WriteFile(writer, "abc", 3, &n, nullptr);
    FlushFileBuffers(writer);
    EXPECT_EQ(Hex(MD5OfFile(p)), "900150983cd24fb0d6963f7d28e17f72");
    CloseHandle(writer);
}

// A sparse file above 4 GiB: one marker byte near the end, zeros elsewhere.
// The expected digest is computed by streaming the same bytes in memory.
TEST(MD5OfFile, SparseFileAboveFourGiB) {
    TempDir dir;
    const std::wstring p = dir.Path(L"sparse.bin");
    const uint64_t size = (uint64_t(1) << 32) + 4096 + 3;
    ASSERT_TRUE(testsupport::MakeSparseFile(p, size, 'Q'));

    MD5Context ctx;
    MD5Init(ctx);
    std::vector<uint8_t> zeros(1 << 20, 0);
    uint64_t left = size - 1;
    while (left) {
        const uint32_t k = uint32_t(left < zeros.size() ? left : zeros.size());
        MD5Update(ctx, zeros.data(), k);
        left -= k;
    }
    MD5Update(ctx, "Q", 1);
    MD5Digest expected;
    MD5Final(ctx, expected);

    EXPECT_EQ(Hex(MD5OfFile(p)), MD5ToHex(expected));
}

TEST(TextBytesForDigest, AnsiWhenRepresentableElseUtf8) {
    // The test prefix runs with the default Western code page (1252).
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(TextBytesForDigest(L"hello world"), "hello world");
    EXPECT_EQ(TextBytesForDigest(L"caf\u00e9"), "caf\xe9");
    EXPECT_EQ(TextBytesForDigest(L"\u65e5\u672c"), "\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(TextBytesForDigest(L""), "");
    EXPECT_EQ(MD5ToHex(MD5OfText(std::wstring(L"hello world"))),
              "5eb63bbbe01eeed093cb22bb8f5acdc3");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
