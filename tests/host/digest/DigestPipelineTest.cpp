// The pipeline against the plain one-algorithm digest of the same bytes:
// every algorithm set, block boundaries, short reads, cancellation and read
// errors at every stage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/DigestPipeline.h"

namespace {

std::vector<uint8_t> Bytes(size_t size, uint32_t seed = 1) {
    std::vector<uint8_t> data(size);
    std::mt19937 rng(seed);
    for (auto& b : data)
        b = uint8_t(rng());
    return data;
}

// A source over memory that can hand out short reads, fail at an offset,
// throw, or run a hook before each read; it counts what it delivered.
class TestSource : public ByteSource {
  public:
    explicit TestSource(const std::vector<uint8_t>& data) : data_(data) {}

    size_t maxRead = SIZE_MAX;              // short reads of at most this many bytes
    size_t failAt = SIZE_MAX;               // a read that reaches this offset fails
    size_t throwAt = SIZE_MAX;              // a read that reaches this offset throws
    std::function<void(size_t)> beforeRead; // called with the offset of each read

    size_t delivered = 0; // bytes handed out
    size_t reads = 0;
    size_t readsAfterEnd = 0;

    std::optional<size_t> Read(uint8_t* buffer, size_t capacity) override {
        ++reads;
        if (beforeRead)
            beforeRead(delivered);
        if (delivered == data_.size())
            ++readsAfterEnd;
        const size_t n = std::min({capacity, maxRead, data_.size() - delivered});
        if (n > 0 && delivered + n > failAt)
            return std::nullopt;
        if (n > 0 && delivered + n > throwAt)
            throw std::runtime_error("source broke");
        if (n > 0)
            std::memcpy(buffer, data_.data() + delivered, n);
        delivered += n;
        return n;
    }

  private:
    const std::vector<uint8_t>& data_;
};

const DigestSet kSets[] = {
    {DigestAlgorithm::MD5},
    {DigestAlgorithm::SHA512},
    {DigestAlgorithm::SHA1, DigestAlgorithm::SHA256},
    {DigestAlgorithm::MD5, DigestAlgorithm::SHA1, DigestAlgorithm::SHA256, DigestAlgorithm::SHA512},
    {DigestAlgorithm::CRC32, DigestAlgorithm::BLAKE3},
};

std::string SetName(DigestSet set) {
    std::string name;
    for (DigestAlgorithm a : kAllDigestAlgorithms) {
        if (set.Has(a))
            name += std::string(DigestName(a)) + " ";
    }
    return name;
}

// Every algorithm of the set has exactly the one-algorithm digest of data;
// the others have nothing.
void ExpectDigestsOf(const std::vector<uint8_t>& data, DigestSet set, const SourceDigests& got,
                     const std::string& what) {
    ASSERT_EQ(got.outcome, DigestOutcome::Done) << what;
    for (DigestAlgorithm a : kAllDigestAlgorithms) {
        if (!set.Has(a)) {
            EXPECT_FALSE(got.results[a].has_value()) << what << DigestName(a);
            continue;
        }
        ASSERT_TRUE(got.results[a].has_value()) << what << DigestName(a);
        EXPECT_EQ(DigestToHex(*got.results[a]),
                  DigestToHex(DigestOfBuffer(a, data.data(), data.size())))
            << what << DigestName(a);
    }
}

void ExpectNoDigests(const SourceDigests& got, DigestOutcome outcome, const std::string& what) {
    EXPECT_EQ(got.outcome, outcome) << what;
    for (DigestAlgorithm a : kAllDigestAlgorithms)
        EXPECT_FALSE(got.results[a].has_value()) << what << DigestName(a);
}

TEST(DigestPipeline, OneReadGivesEveryDigestAtEveryBlockBoundary) {
    // Small blocks reach many hand-overs between the workers in a few
    // kilobytes: one worker doing it all, two, more workers than blocks.
    constexpr size_t kBlock = 64;
    const size_t sizes[] = {0,           1,
                            kBlock - 1,  kBlock,
                            kBlock + 1,  2 * kBlock - 1,
                            2 * kBlock,  2 * kBlock + 1,
                            3 * kBlock,  17 * kBlock + 5,
                            100 * kBlock};
    for (unsigned workers : {0u, 1u, 2u, 3u, 5u, 99u}) {
        // 99: no threads, reading and digesting in turn.
        const DigestPipelineShape shape{kBlock, workers % 99, workers != 99};
        for (DigestSet set : kSets) {
            for (size_t size : sizes) {
                const auto data = Bytes(size, uint32_t(size));
                TestSource source(data);
                DigestControl control;
                const std::string what = SetName(set) + "size " + std::to_string(size) +
                                         " workers " + std::to_string(workers) + ": ";
                ExpectDigestsOf(data, set, DigestSource(source, set, &control, shape), what);
                EXPECT_EQ(source.delivered, size) << what << "each byte read once";
                EXPECT_LE(source.readsAfterEnd, 1u) << what << "the end read once";
                EXPECT_EQ(control.done.load(), size) << what << "progress";
            }
        }
    }
}

// BLAKE3 digests blocks that are whole subtrees on the worker that read
// them, apart from the stream: blocks of a power of two of chunks and of
// other sizes, inputs ending at, just before and after their edges, with
// one worker and several.
TEST(DigestPipeline, Blake3BlocksDigestedApartGiveTheStreamsDigest) {
    const DigestSet sets[] = {{DigestAlgorithm::BLAKE3},
                              {DigestAlgorithm::MD5, DigestAlgorithm::CRC32,
                               DigestAlgorithm::BLAKE3}};
    for (size_t block : {size_t(1024), size_t(2048), size_t(3072), size_t(8192)}) {
        for (size_t blocks : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(8)}) {
            for (int edge : {-1, 0, 1, 1000}) {
                const size_t size = blocks * block + size_t(edge + 1) - 1;
                const auto data = Bytes(size, uint32_t(size));
                for (unsigned workers : {1u, 2u, 3u}) {
                    for (DigestSet set : sets) {
                        TestSource source(data);
                        if (workers == 3)
                            source.maxRead = 700; // short reads: blocks filled in pieces
                        const std::string what = SetName(set) + "block " + std::to_string(block) +
                                                 " size " + std::to_string(size) + " workers " +
                                                 std::to_string(workers) + ": ";
                        ExpectDigestsOf(data, set,
                                        DigestSource(source, set, nullptr, {block, workers, true}),
                                        what);
                    }
                }
            }
        }
    }
}

TEST(DigestPipeline, FileSizedBlocksAroundTheBlockSize) {
    constexpr size_t kBlock = DigestPipelineShape{}.blockBytes;
    const DigestSet all = kSets[3];
    for (size_t size :
         {kBlock - 1, kBlock, kBlock + 1, 2 * kBlock, 2 * kBlock + 1, 9 * kBlock + 7}) {
        const auto data = Bytes(size, 7);
        for (DigestSet set : {kSets[0], all, DigestSet{DigestAlgorithm::BLAKE3}}) {
            TestSource source(data);
            const std::string what = SetName(set) + "size " + std::to_string(size) + ": ";
            ExpectDigestsOf(data, set, DigestSource(source, set), what);
            EXPECT_EQ(source.delivered, size) << what;
        }
    }
}

TEST(DigestPipeline, ShortReadsMakeNoDifference) {
    const auto data = Bytes(5000, 3);
    for (size_t maxRead : {1u, 7u, 63u, 64u, 65u, 1000u}) {
        for (DigestSet set : kSets) {
            TestSource source(data);
            source.maxRead = maxRead;
            const std::string what = SetName(set) + "reads of " + std::to_string(maxRead) + ": ";
            ExpectDigestsOf(data, set, DigestSource(source, set, nullptr, {256, 0}), what);
        }
    }
}

TEST(DigestPipeline, ReadErrorAnywhereGivesNoDigest) {
    constexpr size_t kBlock = 64;
    const auto data = Bytes(40 * kBlock, 5);
    // In the first block, the second (still read before any thread), the
    // third (the pipeline's first own read), deep inside, in the last byte.
    for (size_t failAt :
         {size_t(0), size_t(10), kBlock + 1, 2 * kBlock + 5, 25 * kBlock, data.size() - 1}) {
        for (DigestSet set : kSets) {
            for (unsigned workers : {0u, 1u, 3u}) {
                TestSource source(data);
                source.failAt = failAt;
                DigestControl control;
                const std::string what = SetName(set) + "error at " + std::to_string(failAt) +
                                         " workers " + std::to_string(workers) + ": ";
                ExpectNoDigests(DigestSource(source, set, &control, {kBlock, workers}),
                                DigestOutcome::Unreadable, what);
                EXPECT_LE(control.done.load(), failAt) << what;
            }
        }
    }
}

TEST(DigestPipeline, CancelStopsBetweenBlocks) {
    constexpr size_t kBlock = 64;
    const auto data = Bytes(200 * kBlock, 9);
    for (size_t cancelAt : {size_t(0), kBlock, 2 * kBlock, 50 * kBlock}) {
        for (DigestSet set : kSets) {
            TestSource source(data);
            DigestControl control;
            source.beforeRead = [&](size_t offset) {
                if (offset >= cancelAt)
                    control.cancel = true;
            };
            const std::string what =
                SetName(set) + "cancelled at " + std::to_string(cancelAt) + ": ";
            ExpectNoDigests(DigestSource(source, set, &control, {kBlock, 0}),
                            DigestOutcome::Cancelled, what);
            EXPECT_LE(source.delivered, cancelAt + kBlock) << what << "no reading on";
        }
    }
    // Set before the start, nothing is read at all.
    const auto data2 = Bytes(10, 1);
    TestSource source(data2);
    DigestControl control;
    control.cancel = true;
    ExpectNoDigests(DigestSource(source, kSets[3], &control), DigestOutcome::Cancelled, "at once");
    EXPECT_EQ(source.reads, 0u);
}

TEST(DigestPipeline, BrokenSourcesNeverPassForData) {
    const auto data = Bytes(50 * 64, 11);
    // A source that claims more bytes than it was given room for.
    class Boasting : public ByteSource {
      public:
        std::optional<size_t> Read(uint8_t*, size_t capacity) override { return capacity + 1; }
    } boasting;
    ExpectNoDigests(DigestSource(boasting, kSets[0]), DigestOutcome::Unreadable, "boasting");

    // An exception of the source reaches the caller, inline and with the
    // workers running (which must all be gone by then: ASan would see them
    // touch the freed pipeline).
    for (size_t throwAt : {size_t(5), size_t(64 * 30)}) {
        for (DigestSet set : kSets) {
            TestSource source(data);
            source.throwAt = throwAt;
            EXPECT_THROW(DigestSource(source, set, nullptr, {64, 0}), std::runtime_error)
                << SetName(set) << throwAt;
        }
    }
}

TEST(DigestPipeline, EmptySetStillReadsTheWholeSource) {
    const auto data = Bytes(1000, 13);
    TestSource source(data);
    ExpectNoDigests(DigestSource(source, DigestSet{}, nullptr, {64, 0}), DigestOutcome::Done,
                    "empty set");
    EXPECT_EQ(source.delivered, data.size());
    TestSource failing(data);
    failing.failAt = 500;
    ExpectNoDigests(DigestSource(failing, DigestSet{}, nullptr, {64, 0}), DigestOutcome::Unreadable,
                    "empty set, read error");
}

} // namespace
