#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pages/FolderScanFeed.h"

namespace {

struct Box {
    std::wstring text;               // as a text box with item semantics shows it
    std::vector<size_t> shownAtEach; // entries already shown when each batch came
    size_t shown = 0;
    uint64_t now = 0;
};

ScanResultsFeed FeedInto(Box& box) {
    return ScanResultsFeed(
        [&box](const std::wstring& items) {
            box.shownAtEach.push_back(box.shown);
            box.text += items + L"\r\n";
            for (size_t at = items.find(L"E"); at != std::wstring::npos;
                 at = items.find(L"E", at + 1))
                ++box.shown;
        },
        [&box] { return box.now; });
}

std::wstring Entry(size_t i) {
    return L"E" + std::to_wstring(i) + L"\r\n";
}

// Entries every stepMs milliseconds; the box's text and the batches it got.
Box FeedEntries(size_t count, uint64_t stepMs, uint64_t delayMs = ScanResultsFeed::kMaxDelayMs) {
    Box box;
    ScanResultsFeed feed(
        [&box](const std::wstring& items) {
            box.shownAtEach.push_back(box.shown);
            box.text += items + L"\r\n";
            for (size_t at = items.find(L"E"); at != std::wstring::npos;
                 at = items.find(L"E", at + 1))
                ++box.shown;
        },
        [&box] { return box.now; }, delayMs);
    for (size_t i = 0; i < count; ++i) {
        feed.Add(Entry(i));
        box.now += stepMs;
    }
    feed.Flush();
    return box;
}

std::wstring Expected(size_t count) {
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += Entry(i) + L"\r\n";
    return text;
}

// Instant insertions: the first entry alone, then batches that double from
// the smallest size, and the rest at the end.
size_t GrowingBatches(size_t count) {
    size_t batches = 2;
    for (size_t size = ScanResultsFeed::kMinBatch, sum = 1; sum + size <= count; sum += size)
        ++batches, size *= 2;
    return batches;
}

TEST(ScanResultsFeed, EveryEntryArrivesOnceInOrderInFewInsertions) {
    struct Case {
        size_t count;
        uint64_t stepMs;
        size_t maxBatches;
    } cases[] = {
        {1, 0, 1},
        {63, 0, 2},
        {50000, 0, GrowingBatches(50000)},                    // 9: a logarithmic number
        {50000, 1, 2 + 50000 / ScanResultsFeed::kMaxDelayMs}, // one per delay
        {20, 1000, 20}, // slow files: each is shown when it comes
    };
    for (const auto& c : cases) {
        const Box box = FeedEntries(c.count, c.stepMs);
        EXPECT_EQ(box.text, Expected(c.count)) << c.count;
        EXPECT_LE(box.shownAtEach.size(), c.maxBatches) << c.count;
        ASSERT_FALSE(box.shownAtEach.empty());
        EXPECT_EQ(box.shownAtEach[0], 0u) << "the first entry is shown at once";
        if (c.count > 1) {
            ASSERT_GE(box.shownAtEach.size(), 2u) << c.count;
            EXPECT_EQ(box.shownAtEach[1], 1u) << c.count;
        }
    }
    // Without a delay every entry is an insertion of its own.
    const Box single = FeedEntries(100, 0, 0);
    EXPECT_EQ(single.text, Expected(100));
    EXPECT_EQ(single.shownAtEach.size(), 100u);
}

TEST(ScanResultsFeed, NoEntryWaitsLongerThanTheDelay) {
    Box box;
    ScanResultsFeed feed = FeedInto(box);
    const size_t few = ScanResultsFeed::kMinBatch / 2;
    for (size_t i = 0; i < few; ++i)
        feed.Add(Entry(i)); // instant files: held back after the first
    const size_t batches = box.shownAtEach.size();
    EXPECT_EQ(batches, 1u);
    box.now += ScanResultsFeed::kMaxDelayMs - 1;
    feed.Add(Entry(few));
    EXPECT_EQ(box.shownAtEach.size(), batches) << "held back within the delay";
    box.now += 1;
    feed.Add(Entry(few + 1));
    EXPECT_EQ(box.shownAtEach.size(), batches + 1) << "shown once the delay is over";
    EXPECT_EQ(box.shown, few + 2);
}

// A box whose insertions get dearer as it fills (as a long text box does):
// batches shrink until one insertion fits the budget again, never below the
// smallest size, and grow back when insertions get cheap.
TEST(ScanResultsFeed, BatchesFollowTheTimeInsertionsTake) {
    Box box;
    double usPerEntry = 10;                              // cheap at first
    std::vector<std::pair<size_t, uint64_t>> insertions; // entries, milliseconds
    ScanResultsFeed feed(
        [&](const std::wstring& items) {
            size_t n = 0;
            for (size_t at = items.find(L"E"); at != std::wstring::npos;
                 at = items.find(L"E", at + 1))
                ++n;
            const auto spent = uint64_t(2 + double(n) * usPerEntry / 1000);
            box.now += spent;
            box.text += items + L"\r\n";
            insertions.emplace_back(n, spent);
        },
        [&box] { return box.now; });
    size_t i = 0;
    auto add = [&](size_t count) {
        for (size_t k = 0; k < count; ++k)
            feed.Add(Entry(i++));
    };
    add(100000);
    const size_t grown = feed.BatchLimit();
    EXPECT_GT(grown, 4 * ScanResultsFeed::kMinBatch);
    for (const auto& [n, ms] : insertions)
        EXPECT_LE(ms, ScanResultsFeed::kInsertBudgetMs) << n;

    usPerEntry = 1000; // now 1 ms an entry
    insertions.clear();
    add(20000);
    ASSERT_GT(insertions.size(), 3u);
    EXPECT_EQ(feed.BatchLimit(), ScanResultsFeed::kMinBatch);
    // After the first slow insertion each one is at most half the last,
    // down to the smallest batch.
    for (size_t k = 1; k < insertions.size(); ++k)
        EXPECT_LE(insertions[k].first,
                  std::max(ScanResultsFeed::kMinBatch, insertions[k - 1].first / 2 + 1))
            << k;

    usPerEntry = 10;
    add(100000);
    EXPECT_GE(feed.BatchLimit(), grown / 2);
    feed.Flush();
    EXPECT_EQ(box.text, Expected(i));
}

TEST(ScanResultsFeed, AClearedBoxGetsItsNextEntryAtOnce) {
    Box box;
    ScanResultsFeed feed = FeedInto(box);
    for (size_t i = 0; i < 3000; ++i)
        feed.Add(Entry(i));
    feed.Flush();
    box.text.clear();
    box.shown = 0;
    box.shownAtEach.clear();
    feed.Cleared();
    feed.Add(Entry(7));
    EXPECT_EQ(box.text, Entry(7) + L"\r\n");
}

} // namespace
