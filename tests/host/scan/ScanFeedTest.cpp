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

TEST(ScanResultsFeed, EveryEntryArrivesOnceInOrderAndTheWorkStaysLinear) {
    for (size_t count : {size_t(1), size_t(63), size_t(1000), size_t(50000)}) {
        Box box;
        std::wstring expected;
        {
            ScanResultsFeed feed = FeedInto(box);
            for (size_t i = 0; i < count; ++i) {
                feed.Add(Entry(i));
                expected += Entry(i) + L"\r\n";
            }
            feed.Flush();
        }
        EXPECT_EQ(box.text, expected) << count;
        // A box walks the text it already holds on each insertion; summed over
        // all batches that stays a fixed multiple of the entry count.
        size_t walked = 0;
        for (size_t s : box.shownAtEach)
            walked += s;
        EXPECT_LE(walked, ScanResultsFeed::kShare * 2 * count) << count;
        // The first entries appear one by one.
        for (size_t i = 0; i < std::min(count, ScanResultsFeed::kShare); ++i)
            EXPECT_EQ(box.shownAtEach[i], i) << count;
    }
}

TEST(ScanResultsFeed, NoEntryWaitsLongerThanTheDelay) {
    Box box;
    ScanResultsFeed feed = FeedInto(box);
    for (size_t i = 0; i < 5000; ++i)
        feed.Add(Entry(i)); // instant files: batches of 1/64 of the list
    const size_t batches = box.shownAtEach.size();
    box.now += ScanResultsFeed::kMaxDelayMs - 1;
    feed.Add(Entry(5000));
    EXPECT_EQ(box.shownAtEach.size(), batches) << "held back within the delay";
    box.now += 1;
    feed.Add(Entry(5001));
    EXPECT_EQ(box.shownAtEach.size(), batches + 1) << "shown once the delay is over";
    EXPECT_EQ(box.shown, 5002u);
}

TEST(ScanResultsFeed, AClearedBoxStartsWithSingleEntriesAgain) {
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
