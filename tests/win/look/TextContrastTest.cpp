// Every text of every window reads in every look: measured on the screen's
// pixels. A text's pixels are the ones that change when the text is taken
// away; each is compared with the pixel that was behind it, and the text's
// contrast is that of its core (the strongest of its pixels), so the edges
// that smoothing blends into the face do not count against it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "WindowCapture.h"
#include "app/Constants.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "pages/Report.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"

using skintest::PumpFor;
using skintest::WaitFor;

namespace {

struct TextReading {
    std::string what;
    double contrast;
};

void Redraw(HWND top) {
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(40);
}

// The screen rectangle of a control, with or without a window of its own.
RECT ScreenRect(TControl& control) {
    RECT r{};
    if (auto* win = dynamic_cast<TWinControl*>(&control); win && win->HandleAllocated()) {
        GetWindowRect(win->Handle(), &r);
        return r;
    }
    POINT at{control.Left(), control.Top()};
    ClientToScreen(control.Parent()->Handle(), &at);
    return RECT{at.x, at.y, at.x + control.Width(), at.y + control.Height()};
}

// The contrast of the text that `show(false)` takes away inside `area` (screen
// coordinates) of the top-level window; 0 when no pixel changed (nothing shown).
double TextContrastOnScreen(HWND top, RECT area, const std::function<void(bool)>& show,
                            const std::function<void()>& redraw) {
    RECT wr;
    GetWindowRect(top, &wr);
    IntersectRect(&area, &area, &wr);
    redraw();
    const skin::Bitmap with = testsupport::CaptureScreen(top);
    show(false);
    redraw();
    const skin::Bitmap without = testsupport::CaptureScreen(top);
    show(true);
    redraw();
    double best = 0;
    for (int y = area.top - wr.top; y < area.bottom - wr.top; ++y)
        for (int x = area.left - wr.left; x < area.right - wr.left; ++x) {
            const skin::Colour a = with.Pixel(x, y), b = without.Pixel(x, y);
            if (a != b)
                best = std::max(best, ContrastRatio(a, b));
        }
    return best;
}

std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// Whether the control is on show: itself and every parent visible.
bool OnShow(TControl& control) {
    for (TControl* c = &control; c; c = c->Parent())
        if (!c->Visible())
            return false;
    auto* win = dynamic_cast<TWinControl*>(&control);
    return !win || (win->HandleAllocated() && IsWindowVisible(win->Handle()));
}

// Every text of a form's controls that are on show.
void ReadForm(TForm& form, const std::string& where, std::vector<TextReading>& out) {
    HWND top = form.Handle();
    auto redraw = [top] { Redraw(top); };
    for (TComponent* component : form.Components()) {
        auto* control = dynamic_cast<TControl*>(component);
        // A greyed control's text is meant to recede (Stop while no scan
        // runs): no reading contrast is asked of it.
        if (!control || !OnShow(*control) || !control->Enabled())
            continue;
        std::function<void(bool)> show;
        std::wstring text;
        if (auto* status = dynamic_cast<TStatusBar*>(control)) {
            std::vector<std::wstring> texts;
            for (int i = 0; i < status->PanelCount(); ++i)
                texts.push_back(status->PanelText(i));
            show = [status, texts](bool on) {
                for (int i = 0; i < status->PanelCount(); ++i)
                    status->SetPanelText(i, on ? texts[size_t(i)] : L"");
            };
            text = texts.empty() ? L"" : texts[0];
        } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
            const int index = combo->ItemIndex();
            text = combo->Text();
            if (index < 0)
                show = [combo, text](bool on) { combo->SetText(on ? text : L""); };
            else
                show = [combo, index](bool on) { combo->SetItemIndex(on ? index : -1); };
        } else if (auto* memo = dynamic_cast<TMemo*>(control)) {
            text = memo->Lines().Text();
            show = [memo, text](bool on) { memo->Lines().SetText(on ? text : L""); };
        } else if (dynamic_cast<TLabel*>(control) || dynamic_cast<TCustomEdit*>(control) ||
                   dynamic_cast<TButton*>(control) || dynamic_cast<TCheckBox*>(control)) {
            text = control->Text();
            show = [control, text](bool on) { control->SetText(on ? text : L""); };
        } else {
            continue;
        }
        if (text.empty())
            continue;
        const double contrast = TextContrastOnScreen(top, ScreenRect(*control), show, redraw);
        if (contrast > 0)
            out.push_back(
                {where + " " + Narrow(component->Name()) + " '" + Narrow(text.substr(0, 24)) + "'",
                 contrast});
    }
}

// A message box's text and button, read from the answering thread while it is up.
std::vector<TextReading> ReadMessageBox(HWND dialog) {
    std::vector<TextReading> out;
    WaitFor([dialog] { return skintest::Skinned(dialog); }, 1500);
    Sleep(300);
    auto redraw = [dialog] {
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(150);
    };
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[512] = {};
        GetWindowTextW(child, text, 512);
        const std::wstring kept = text;
        if (kept.empty() || !IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        const double contrast = TextContrastOnScreen(
            dialog, r,
            [child, kept](bool on) {
                SendMessageW(child, WM_SETTEXT, 0, LPARAM(on ? kept.c_str() : L""));
            },
            redraw);
        if (contrast > 0)
            out.push_back({"message box '" + Narrow(kept.substr(0, 24)) + "'", contrast});
    }
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return out;
}

class TextContrast : public testing::Test {
  protected:
    static std::wstring Langs() { return ApplicationFolder() + L"Langs\\"; }
    static std::wstring Settings() { return ApplicationFolder() + SettingsFileName; }
    void SetUp() override {
        CreateDirectoryW((ApplicationFolder() + DataFolderName).c_str(), nullptr);
        CreateDirectoryW(Langs().c_str(), nullptr);
        // The texts of the English language file, as a user sees them.
        ASSERT_TRUE(CopyFileW((ApplicationFolder() + L"LookLangs\\English.ini").c_str(),
                              (Langs() + L"English.ini").c_str(), FALSE));
        CopyFileW((ApplicationFolder() + L"LookLangs\\Deutsch.ini").c_str(),
                  (Langs() + L"Deutsch.ini").c_str(), FALSE);
    }
    void TearDown() override {
        Stop();
        DeleteFileW(Settings().c_str());
        DeleteFileW((Langs() + L"English.ini").c_str());
        DeleteFileW((Langs() + L"Deutsch.ini").c_str());
        RemoveDirectoryW(Langs().c_str());
    }
    void Stop() {
        delete Form2;
        delete Form1;
        skin::TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    TForm1& Start(const wchar_t* key7, bool highContrast) {
        Stop();
        DeleteFileW(Settings().c_str());
        WritePrivateProfileStringW(L"Options", L"7", key7, Settings().c_str());
        auto* f = new TForm1(Application);
        f->Halt = [] {};
        f->HighContrastOn = [highContrast] { return highContrast; };
        f->OnCreate(f);
        f->SelectLanguage(L"English");
        f->Show();
        SetActiveWindow(f->Handle());
        PumpFor(200);
        if (!highContrast && key7[0] != L'*')
            WaitFor([f] { return skintest::Skinned(f->Handle()); }, 1500);
        PumpFor(300);
        return *f;
    }

    // Every page with something in each box, both verdicts, the About
    // window and a message box.
    std::vector<TextReading> ReadEverything(TForm1& f) {
        std::vector<TextReading> out;
        const std::wstring a = dir_.File(L"a.txt", "hello world");
        const std::wstring b = dir_.File(L"b.txt", "hello there");
        f.Edit1->SetText(a);
        f.BitBtn12Click(f.BitBtn12);
        f.Edit5->SetText(dir_.Path());
        f.Memo2->Lines().SetText(
            L"File: C:\\data\\a.txt\r\nMD5: 5eb63bbbe01eeed093cb22bb8f5acdc3\r\n");
        f.Edit3->SetText(L"hello world");
        f.BitBtn4Click(f.BitBtn4);
        f.Edit4->SetText(a);
        f.Edit7->SetText(L"5eb63bbbe01eeed093cb22bb8f5acdc3"); // equal
        f.BitBtn7Click(f.BitBtn7);
        f.Edit8->SetText(a);
        f.Edit9->SetText(b); // different
        f.BitBtn10Click(f.BitBtn10);
        SetFocus(f.PageControl1->Handle()); // no caret or focus frame in a measured box
        for (int page = 0; page < f.PageControl1->PageCount(); ++page) {
            f.PageControl1->SetActivePageIndex(page);
            PumpFor(100);
            ReadForm(f, "page " + std::to_string(page), out);
        }
        // The other verdict of each compare page.
        f.Edit7->SetText(L"00000000000000000000000000000000");
        f.BitBtn7Click(f.BitBtn7);
        f.Edit9->SetText(a);
        f.BitBtn10Click(f.BitBtn10);
        for (int page : {3, 4}) {
            f.PageControl1->SetActivePageIndex(page);
            PumpFor(100);
            std::vector<TextReading> verdict;
            ReadForm(f, "page " + std::to_string(page), verdict);
            for (auto& r : verdict)
                if (r.what.find("Label11") != std::string::npos ||
                    r.what.find("Label14") != std::string::npos)
                    out.push_back(r);
        }
        f.PageControl1->SetActivePageIndex(0);

        Application->CreateForm(Form2);
        Form2->Show();
        PumpFor(800); // skinned, where the look has a skin
        ReadForm(*Form2, "About", out);
        Form2->Hide();
        PumpFor(100);

        std::vector<TextReading> box;
        testsupport::DialogAnswerer answerer(
            {.answer = [&box](HWND dialog) { box = ReadMessageBox(dialog); }});
        ShowErrorMessage(L"The file does not exist. Please select an existing file.",
                         MB_ICONWARNING);
        answerer.Stop();
        out.insert(out.end(), box.begin(), box.end());
        return out;
    }

    testsupport::TempDir dir_;
};

TEST_F(TextContrast, EveryTextReadsInEveryLook) {
    struct LookCase {
        const char* name;
        const wchar_t* key7;
        bool highContrast;
    } looks[] = {
        {"Quillsum", L"", false},
        {"Quillsum Dark", L"Quillsum Dark.skin", false},
        {"Windows standard", L"*", false},
        {"high contrast", L"", true},
    };
    // A high-contrast colour scheme: light texts on black.
    const int elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT,  COLOR_WINDOW,    COLOR_WINDOWTEXT,
                            COLOR_3DLIGHT, COLOR_3DSHADOW, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
    const COLORREF contrastScheme[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),
                                       RGB(255, 255, 255), RGB(255, 255, 255), RGB(128, 128, 128),
                                       RGB(0, 255, 255),   RGB(0, 0, 0)};
    COLORREF saved[std::size(elements)];
    for (size_t i = 0; i < std::size(elements); ++i)
        saved[i] = GetSysColor(elements[i]);

    for (const LookCase& look : looks) {
        SCOPED_TRACE(look.name);
        if (look.highContrast)
            SetSysColors(int(std::size(elements)), elements, contrastScheme);
        TForm1& f = Start(look.key7, look.highContrast);
        // The language list's text field is the list's own colour, as the
        // look list beside it (no white field in a dark look).
        f.PageControl1->SetActivePageIndex(5);
        PumpFor(150);
        HWND field = FindWindowExW(f.cb->Handle(), nullptr, L"Edit", nullptr);
        ASSERT_TRUE(field);
        const skin::Bitmap fieldPixels = testsupport::CaptureWindow(field);
        EXPECT_EQ(fieldPixels.Pixel(fieldPixels.Width() - 2, fieldPixels.Height() / 2),
                  ColorToRGB(f.cb->Color()));
        const std::vector<TextReading> readings = ReadEverything(f);
        if (look.highContrast)
            SetSysColors(int(std::size(elements)), elements, saved);
        ASSERT_GT(readings.size(), 30u) << "the texts were found on the screen";
        auto lowest = std::min_element(readings.begin(), readings.end(),
                                       [](auto& x, auto& y) { return x.contrast < y.contrast; });
        printf("lowest contrast in %s: %.2f : 1 (%s) of %zu texts\n", look.name, lowest->contrast,
               lowest->what.c_str(), readings.size());
        for (const TextReading& r : readings) {
            if (r.what.rfind("message box", 0) == 0)
                printf("  %s: %.2f : 1\n", r.what.c_str(), r.contrast);
            EXPECT_GE(r.contrast, 4.5) << r.what;
        }
    }
}

} // namespace
