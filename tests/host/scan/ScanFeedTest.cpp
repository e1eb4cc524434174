#include <gtest/gtest.h>

#include <string>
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

TEST(ScanResultsFeed, EveryEntryArrivesOnceInOrderInFewInsertions) {
    struct Case {
        size_t count;
        uint64_t stepMs;
        size_t maxBatches; // the first entry alone, then one batch per delay
    } cases[] = {
        {1, 0, 1},
        {63, 0, 2},
        {50000, 0, 2},
        {50000, 1, 2 + 50000 / ScanResultsFeed::kMaxDelayMs},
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
    for (size_t i = 0; i < 5000; ++i)
        feed.Add(Entry(i)); // instant files: held back after the first
    const size_t batches = box.shownAtEach.size();
    EXPECT_EQ(batches, 1u);
    box.now += ScanResultsFeed::kMaxDelayMs - 1;
    feed.Add(Entry(5000));
    EXPECT_EQ(box.shownAtEach.size(), batches) << "held back within the delay";
    box.now += 1;
    feed.Add(Entry(5001));
    EXPECT_EQ(box.shownAtEach.size(), batches + 1) << "shown once the delay is over";
    EXPECT_EQ(box.shown, 5002u);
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
