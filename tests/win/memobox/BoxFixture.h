// One of the program's text boxes on a parent window of its own, and the
// helpers the box tests share.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace boxtest {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;

class BoxFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring Text() const;
    std::pair<DWORD, DWORD> Selection() const;
    int FirstVisible() const;
    // Whole lines the box shows.
    int VisibleLines() const;
    void Select(size_t from, size_t to) const;
    void Append(const std::wstring& text) const;
    // A key pressed and released with other keys held.
    void Key(UINT vk, std::initializer_list<BYTE> held = {}) const;
    // A character typed with other keys held.
    void Char(wchar_t c, std::initializer_list<BYTE> held = {}) const;

    HWND parent_ = nullptr, box_ = nullptr;
};

void SetHeldKeys(std::initializer_list<BYTE> held);
std::wstring ClipboardText();
void SetClipboardText(const std::wstring& text);
std::string Narrow(const std::wstring& s);

} // namespace boxtest
