// The text box's context menu in the program's language: the texts come
// from the provider the application sets, English where it has none.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "BoxFixture.h"
#include "app/Unit1.h"
#include "platform/LocalText.h"
#include "settings/LanguageIni.h"
#include "settings/LanguageSlots.h"

namespace boxtest {
namespace {

// Points at MenuItems' local vector only while the menu is open, so the timer callback knows where
// to store the item texts.
std::vector<std::wstring>* gItems = nullptr;

// Thread timer callback that runs inside the menu's modal loop. Until the popup window exists it
// returns and waits for the next tick; after that it stops the timer, collects every non-separator
// item's text and closes the menu.
void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD) {
    // "#32768" is the system window class of popup menus.
    HWND menuWnd = FindWindowW(L"#32768", nullptr);
    if (!menuWnd || !gItems)
        return;
    // Killed before reading, so the items are collected only once.
    KillTimer(nullptr, id);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_FTYPE;
        info.dwTypeData = text;
        // Texts longer than the 128-character buffer would be cut short.
        info.cch = 128;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (!(info.fType & MFT_SEPARATOR))
            gItems->push_back(text);
    }
    // Closing the menu ends the modal loop, so the WM_CONTEXTMENU send in MenuItems returns.
    EndMenu();
}

class BoxMenu : public BoxFixture {
  protected:
    void TearDown() override {
        // The provider is reset so that later tests see the English texts again.
        platform::SetTextProvider(nullptr);
        BoxFixture::TearDown();
    }
    std::vector<std::wstring> MenuItems() {
        std::vector<std::wstring> items;
        gItems = &items;
        // A thread timer with no window still fires while the menu's loop runs, because the send
        // below does not return until the menu closes.
        SetTimer(nullptr, 0, 150, ReadMenu);
        RECT r;
        GetWindowRect(box_, &r);
        // The position is in screen coordinates, 20 pixels inside the box's top-left corner.
        SendMessageW(box_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box_),
                     MAKELPARAM(r.left + 20, r.top + 20));
        // Cleared before the vector goes out of scope, so a late timer tick cannot write into it.
        gItems = nullptr;
        return items;
    }
};

std::string Narrow8(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c < 128 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(unsigned(c));
    return out;
}

std::vector<std::string> Narrow8(const std::vector<std::wstring>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(Narrow8(i));
    return out;
}

const std::vector<std::wstring> kEnglish = {L"&Undo",  L"Cu&t",    L"&Copy",
                                            L"&Paste", L"&Delete", L"Select &All"};

TEST_F(BoxMenu, SpeaksTheProgramsLanguage) {
    // No provider: English.
    EXPECT_EQ(Narrow8(MenuItems()), Narrow8(kEnglish));

    // Each item asks for its own slot.
    platform::SetTextProvider([](int slot, std::wstring_view english) {
        return L"[" + std::to_wstring(slot) + L"] " + std::wstring(english);
    });
    std::vector<std::wstring> numbered;
    for (int slot = kSlotBoxUndo; slot <= kSlotBoxSelectAll; ++slot)
        numbered.push_back(L"[" + std::to_wstring(slot) + L"] " +
                           kEnglish[size_t(slot - kSlotBoxUndo)]);
    EXPECT_EQ(Narrow8(MenuItems()), Narrow8(numbered));

    // The program's provider with the German file's texts; a language file
    // without them falls back to English.
    platform::SetTextProvider(&LanguageText);
    const char* source = std::getenv("QUILLSUM_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    HANDLE file = CreateFileA((std::string(source) + "/assets/langs/Deutsch.ini").c_str(),
                              GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The buffer is sized to the whole file, so ReadFile reads it in one call.
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    const IniDocument german = IniDocument::Parse(bytes);
    // Each slot's text comes from key "lng<slot>" in the Language section; a missing key becomes
    // an empty text.
    for (int slot = kSlotBoxUndo; slot <= kSlotBoxSelectAll; ++slot)
        LanguageTexts[size_t(slot)] =
            DecodeUtf8Value(german.Value("Language", "lng" + std::to_string(slot)).value_or(""));
    EXPECT_EQ(Narrow8(MenuItems()), Narrow8(std::vector<std::wstring>{
                                        L"&R\u00FCckg\u00E4ngig", L"&Ausschneiden", L"&Kopieren",
                                        L"E&inf\u00FCgen", L"&L\u00F6schen", L"Alles &markieren"}));
    // With the slots emptied again, the program's provider has no text, so every item must fall
    // back to English.
    for (int slot = kSlotBoxUndo; slot <= kSlotBoxSelectAll; ++slot)
        LanguageTexts[size_t(slot)].clear();
    EXPECT_EQ(Narrow8(MenuItems()), Narrow8(kEnglish));
}

} // namespace
} // namespace boxtest
