/*
 * Builds the About window in code and finishes start-up once the main window has painted.
 * FinishStartAfterFirstPaint sets a zero-delay thread timer whose callback kills it and runs
 * FinishStart once: COM, then the main window's waiting windows, then EnsureAboutWindow. The
 * constructor lays out fixed coordinates, then WidenToTexts stretches the panel and shifts
 * controls to fit the measured labels. The global Form2 is set by the constructor and cleared by
 * the destructor, so EnsureAboutWindow creates at most one window at a time.
 */
#include "app/uAbout.h"

#include <algorithm>
#include <initializer_list>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "shell/Links.h"

// Set only by the constructor and reset by the destructor; null until the About window exists.
TForm2* Form2 = nullptr;

void EnsureAboutWindow() {
    if (!Form2 && Application)
        Application->CreateForm(Form2);
    // Runs on every call, not only when the window is new, so a later call hands the credits over
    // again.
    if (Form1)
        Form1->GiveCreditsToAbout();
}

namespace {

void FinishStart() {
    if (Application)
        Application->UseCom();
    if (Form1)
        Form1->CreateWaitingWindows();
    EnsureAboutWindow();
}

// Timer messages come after every pending paint, and only once the queue
// holds nothing else.
void CALLBACK FinishStartTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // A zero-interval timer would fire again and again; killing it first makes the start-up finish
    // run only once.
    KillTimer(nullptr, id);
    ui::Guarded([] { FinishStart(); });
}

} // namespace

void FinishStartAfterFirstPaint() {
    // With no window the timer gets a fresh id; if none is granted, start-up finishes at once,
    // before the first paint, rather than not at all.
    if (!SetTimer(nullptr, 0, 0, FinishStartTimer))
        FinishStart();
}

namespace {

constexpr wchar_t kRights[] = L"Copyright \u00a9 2026 Velmora. All rights reserved.";

TLabel* PlaceLabel(TForm2* form, TWinControl* parent, const wchar_t* name, int left, int top,
                   const std::wstring& text) {
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetBounds(left, top, 0, 0);
    label->SetText(text);
    label->SetParent(parent);
    return label;
}

TBevel* PlaceLine(TForm2* form, TWinControl* parent, const wchar_t* name, int top) {
    auto* bevel = new TBevel(form);
    bevel->SetName(name);
    // Width 321 leaves 8 pixels on each side of the 337-wide panel.
    bevel->SetBounds(8, top, 321, 2);
    bevel->SetParent(parent);
    return bevel;
}

TButton* PlaceButton(TForm2* form, const wchar_t* name, int left, int width,
                     const std::wstring& text) {
    auto* button = new TButton(form);
    button->SetName(name);
    // Buttons share one row at 265, below the panel, which ends at 8 + 249 = 257.
    button->SetBounds(left, 265, width, 25);
    button->SetText(text);
    button->SetParent(form);
    return button;
}

// "https://www.velmora.example/" -> "www.velmora.example": what a person reads.
std::wstring ShownAddress(std::wstring url) {
    if (auto scheme = url.find(L"://"); scheme != std::wstring::npos)
        url.erase(0, scheme + 3);
    if (!url.empty() && url.back() == L'/')
        url.pop_back();
    return url;
}

} // namespace

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
    Form2 = this;
    SetName(L"Form2");
    BorderStyle = bsSingle;
    BorderIconMinimize = false;
    BorderIconMaximize = false;
    Position = poScreenCenter;
    SetClientSize(353, 297);
    SetText(L"About");
    HandleNeeded();

    Panel1 = new TPanel(this);
    Panel1->SetName(L"Panel1");
    Panel1->BevelOuter = bvLowered;
    Panel1->SetBounds(8, 8, 337, 249);
    Panel1->SetParent(this);

    Icon = new TImage(this);
    Icon->SetName(L"Icon");
    Icon->SetBounds(8, 8, 49, 49);
    Icon->SetParent(Panel1);
    Icon->SetIconResource(L"MAINICON", 48);

    Label6 = PlaceLabel(this, Panel1, L"Label6", 72, 14,
                        std::wstring(ProductName) + L" v" + ProductVersion);
    Label6->Font().SetBold(true);
    Label8 = PlaceLabel(this, Panel1, L"Label8", 72, 34, kRights);

    Bevel2 = PlaceLine(this, Panel1, L"Bevel2", 64);
    Label9 = PlaceLabel(this, Panel1, L"Label9", 8, 72,
                        L"This program is protected by copyright law and by");
    Label10 = PlaceLabel(this, Panel1, L"Label10", 8, 88,
                         L"international treaties; copying it for sale is prohibited.");
    Bevel1 = PlaceLine(this, Panel1, L"Bevel1", 108);

    Memo1 = new TMemo(this);
    Memo1->SetName(L"Memo1");
    Memo1->SetReadOnly(true);
    Memo1->SetBounds(8, 116, 321, 125);
    Memo1->SetParent(Panel1);
    Memo1->Lines().Add(std::wstring(ProductName) + L" " + ProductVersion);
    Memo1->Lines().Add(kRights);
    Memo1->Lines().Add(L"");
    Memo1->Lines().Add(L"Credits");
    Memo1->Lines().Add(L" MD5 digests: after the RSA Data Security, Inc. MD5");
    Memo1->Lines().Add(L" Message-Digest Algorithm, RFC 1321 reference code");
    Memo1->Lines().Add(L" Executable packer: none, Quillsum.exe ships unpacked");
    Memo1->Lines().Add(L" Icon artwork: the Velmora design team");

    Button3 = PlaceButton(this, L"Button3", 8, 150, ShownAddress(HomePageUrl));
    Button2 = PlaceButton(this, L"Button2", 166, 97, L"Support Forum");
    Button1 = PlaceButton(this, L"Button1", 270, 75, L"Close");
    WidenToTexts();
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    // Appending the translator lines leaves the credits scrolled to their
    // end; each showing starts at the product line instead.
    OnShow = [this](TObject*) {
        // Caret to the first character, then scrolled into view.
        SendMessageW(Memo1->Handle(), EM_SETSEL, 0, 0);
        SendMessageW(Memo1->Handle(), EM_SCROLLCARET, 0, 0);
    };
}

// The layout was drawn for a narrow font; with the fonts at hand a text may
// be wider, and the panel would cut it. Everything right of the texts moves
// over by what the widest one lacks.
void TForm2::WidenToTexts() {
    constexpr int kMargin = 8; // as on the left of the legal notice
    int need = 0;
    for (TLabel* label : {Label6, Label8, Label9, Label10}) {
        label->HandleNeeded(); // measured when it has a window
        need = std::max(need, label->Left() + label->Width() + kMargin);
    }
    // Example: Label8 at left 72 and 270 wide needs 72 + 270 + 8 = 350 against the panel's 337, so
    // grow is 13: client width 353 becomes 366, the panel, bevels and memo widen by 13, and
    // Button1 and Button2 move right by 13 while Button3 keeps its place at the left.
    const int grow = need - Panel1->Width();
    // Only widens; a layout already wide enough is kept as drawn.
    if (grow <= 0)
        return;
    SetClientSize(ClientWidth() + grow, ClientHeight());
    Panel1->SetBounds(Panel1->Left(), Panel1->Top(), Panel1->Width() + grow, Panel1->Height());
    for (TControl* wide : std::initializer_list<TControl*>{Bevel1, Bevel2, Memo1})
        wide->SetBounds(wide->Left(), wide->Top(), wide->Width() + grow, wide->Height());
    for (TControl* button : std::initializer_list<TControl*>{Button1, Button2})
        button->SetBounds(button->Left() + grow, button->Top(), button->Width(), button->Height());
}

TForm2::~TForm2() {
    // Clears the global only when it still names this window.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::Button1Click(TObject* /*Sender*/) {
    Close();
}
void TForm2::Button2Click(TObject* /*Sender*/) {
    ShellOpen(ForumUrl);
}
void TForm2::Button3Click(TObject* /*Sender*/) {
    ShellOpen(HomePageUrl);
}
