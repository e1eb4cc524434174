// An edit of the text box's lines that fails halfway (here: the measure
// throws, as running out of memory would) leaves everything as it was: the
// text, every line's start and width, the widest line and the undo step.
#include "ui/MemoText.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using ui::MemoText;

namespace {

// Everything an edit may change, as seen from outside.
struct Snapshot {
    std::wstring text;
    std::vector<size_t> starts;
    std::vector<int> widths;
    int maxWidth = 0;
    bool canUndo = false;
    bool modified = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const MemoText& m) {
    Snapshot s{m.Text(), {}, {}, m.MaxWidth(), m.CanUndo(), m.Modified()};
    for (int i = 0; i < m.LineCount(); ++i) {
        s.starts.push_back(m.LineStart(i));
        s.widths.push_back(m.Width(i));
    }
    return s;
}

std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// A measure that counts characters and throws on a line holding '!'.
int Measure(std::wstring_view line) {
    if (line.find(L'!') != std::wstring_view::npos)
        throw std::runtime_error("measure failed");
    return static_cast<int>(line.size()) * 2;
}

TEST(MemoTextFailure, AFailedEditLeavesEverythingAsItWas) {
    struct Case {
        const char* what;
        std::function<void(MemoText&)> edit;
    } cases[] = {
        {"insert within a line", [](MemoText& m) { m.Replace(3, 3, L"a!b", true, true); }},
        {"insert lines", [](MemoText& m) { m.Replace(3, 3, L"one\r\ntwo!\r\nthree", true, true); }},
        {"join lines by deleting a break",
         [](MemoText& m) {
             // The joined line holds a '!'.
             m.Replace(m.LineEnd(0), m.LineStart(1), L"!", true, true);
         }},
        {"replace across lines",
         [](MemoText& m) { m.Replace(2, m.LineStart(2) + 1, L"x\r\n!", true, true); }},
        {"append at the end",
         [](MemoText& m) { m.Replace(m.Length(), m.Length(), L"end!\r\n", false, true); }},
        {"replace the whole text", [](MemoText& m) { m.SetText(L"new\r\ntext!"); }},
        {"a new measure",
         [](MemoText& m) {
             m.SetMeasure([](std::wstring_view) -> int { throw std::bad_alloc(); });
         }},
        {"undo that brings back a failing line",
         [](MemoText& m) {
             m.SetMeasure(Measure);
             m.Undo();
         }},
    };
    for (const Case& c : cases) {
        MemoText m;
        m.SetText(L"first line\r\nwid!est is here\r\nlast");
        // An undo step that deleted a '!': undoing it brings the '!' back.
        m.Replace(m.LineStart(1) + 3, m.LineStart(1) + 4, L"", true, true);
        m.SetMeasure(Measure);
        const Snapshot before = Take(m);
        EXPECT_THROW(c.edit(m), std::exception) << c.what;
        EXPECT_TRUE(Take(m) == before) << c.what << ": now \"" << Narrow(m.Text()) << "\"";
        // The lines still work, measured as before.
        m.Replace(0, 0, L"ok ", true, true);
        EXPECT_EQ(m.Text(), L"ok " + before.text) << c.what;
        EXPECT_EQ(m.Width(0), static_cast<int>(m.Line(0).size()) * 2) << c.what;
        EXPECT_EQ(m.LineStart(2), before.starts[2] + 3) << c.what;
    }
}

} // namespace
