// The look of every window: the Settings page's look list, key 7 of the
// settings, and high contrast. The skin component does the work (SkinFile,
// Active and the manager's actions); this only decides what it shows.
#include <windows.h>

#include "app/OneWindow.h"
#include "app/Unit1.h"
#include "pages/Report.h"
#include "skin/win32/WinSkinData.h"

namespace {

constexpr wchar_t kSkinsFolder[] = L"Skins\\";

std::vector<std::wstring> SkinFilesBesideProgram() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = ApplicationFolder() + kSkinsFolder + L"*.skin";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring WithName(std::wstring text, const std::wstring& name) {
    const size_t at = text.find(L"%1");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

bool SystemHighContrast() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON);
}

} // namespace

void TForm1::ColourTextsForLook(TForm& form) {
    // The built-in skin was drawn for the designed colours; on any other
    // face (a skin file's, or the system's in the standard look and in high
    // contrast) a text colour that would not read there is replaced, and on
    // a skin file's face text boxes take the skin's menu colour.
    const bool builtIn = shownLook_.kind == LookKind::BuiltIn && !highContrast_;
    const bool skinFace = shownLook_.kind == LookKind::File && !highContrast_ &&
                          SkinData1->Active() && SkinData1->SkinLoaded();
    const uint32_t face =
        skinFace ? SkinData1->SkinColour(skin::kSkinButtonFace) : ColorToRGB(clBtnFace);
    for (TComponent* component : form.Components()) {
        auto* control = dynamic_cast<TControl*>(component);
        const bool box = dynamic_cast<TCustomEdit*>(control) || dynamic_cast<TComboBox*>(control);
        if (!box && !dynamic_cast<TLabel*>(control) && !dynamic_cast<TCheckBox*>(control) &&
            !dynamic_cast<TButton*>(control))
            continue;
        auto designed = designedColours_.find(control);
        if (designed == designedColours_.end()) {
            if (builtIn)
                continue; // never changed
            designed =
                designedColours_
                    .emplace(control, DesignedColours{control->Font().Color(), control->Color()})
                    .first;
        }
        TColor text = designed->second.text, background = designed->second.background;
        if (!builtIn) {
            uint32_t under = box ? ColorToRGB(background) : face;
            if (box && skinFace) {
                background = SkinData1->SkinColour(skin::kSkinMenu);
                under = background;
            }
            const uint32_t rgb = ColorToRGB(text);
            const uint32_t readable = ReadableTextColour(rgb, under);
            if (readable != rgb)
                text = readable; // a system colour that reads stays one, and follows the system
        }
        if (control->Font().Color() != text)
            control->Font().SetColor(text);
        if (box && control->Color() != background)
            control->SetColor(background);
    }
}

void TForm1::SetDesignedTextColour(TControl& control, TColor colour) {
    if (auto designed = designedColours_.find(&control); designed != designedColours_.end())
        designed->second.text = colour;
    control.Font().SetColor(colour);
    if (TForm* form = dynamic_cast<TForm*>(control.Owner()))
        ColourTextsForLook(*form);
}

void TForm1::ColourTextsForLook() {
    if (Screen)
        for (TForm* form : Screen->Forms())
            ColourTextsForLook(*form);
}

bool TForm1::HighContrastNow() const {
    return HighContrastOn ? HighContrastOn() : SystemHighContrast();
}

void TForm1::ApplyLookTexts() {
    LookLabel->SetCaption(LanguageText(kLookLabelSlot, L"Look:"));
    FillLookBox();
}

void TForm1::FillLookBox() {
    lookEntries_ = LookEntries(
        LanguageText(kLookBuiltInSlot, L"Quillsum"), LanguageText(kLookDarkSlot, L"Quillsum Dark"),
        LanguageText(kLookStandardSlot, L"Windows standard"), SkinFilesBesideProgram());
    LookBox->ClearItems();
    for (const LookEntry& entry : lookEntries_)
        LookBox->AddItem(entry.text);
    LookBox->SetItemIndex(std::max(0, LookEntryIndex(lookEntries_, shownLook_)));
}

// Shows a look, or leaves the current one and answers false when its skin
// cannot be loaded.
bool TForm1::ShowLook(const Look& look) {
    skin::TSkinData& data = *SkinData1;
    data.ReportLoadErrors = false;
    bool loaded = true;
    if (look.kind == LookKind::File && !SameFileName(loadedSkinFile_, look.file)) {
        if (PlainSkinFileName(look.file)) {
            data.SetSkinFile(ApplicationFolder() + kSkinsFolder + look.file);
            loaded = data.LastLoadError() == skin::TSkinLoadError::None;
        } else {
            loaded = false; // a name that would reach outside Skins
        }
        if (loaded)
            loadedSkinFile_ = look.file;
    } else if (look.kind == LookKind::BuiltIn && !loadedSkinFile_.empty()) {
        loaded = data.UseStoredSkin();
        if (loaded)
            loadedSkinFile_.clear();
    }
    data.ReportLoadErrors = true;
    if (!loaded)
        return false;
    shownLook_ = look;
    data.SetActive(look.kind != LookKind::Standard && !highContrast_);
    ColourTextsForLook();
    return true;
}

void TForm1::StartLook() {
    highContrast_ = HighContrastNow();
    // The About window comes later: its texts follow when it is skinned.
    SkinData1->OnAfterSkinForm = [this](TObject* sender, HWND, const std::wstring&) {
        if (auto* form = dynamic_cast<TForm*>(sender))
            ColourTextsForLook(*form);
    };
    const Look chosen = LookFromSetting(lookSetting_);
    // With no choice saved and no high contrast nothing changes at all.
    if (chosen.kind != LookKind::BuiltIn || highContrast_) {
        if (!ShowLook(chosen)) {
            // The built-in skin stays; no message box holds up the start.
            ShowLook(Look{});
            StatusBar1->SetPanelText(
                0, WithName(LanguageText(kLookStartFailedSlot,
                                         L"The saved look \"%1\" cannot be shown; the built-in "
                                         L"look is used."),
                            lookSetting_));
        }
    }
    FillLookBox();
}

void TForm1::LookBoxChange(TObject* /*Sender*/) {
    // Walking the open list with the arrow keys passes other looks on the
    // way: the one picked is shown when the list closes. Changing the look
    // under an open list would also re-skin the window that holds its mouse.
    if (LookBox->DroppedDown())
        return;
    const int index = LookBox->ItemIndex();
    if (index < 0 || index >= static_cast<int>(lookEntries_.size()) ||
        index == LookEntryIndex(lookEntries_, shownLook_))
        return;
    const LookEntry entry = lookEntries_[static_cast<size_t>(index)];
    if (ShowLook(entry.look)) {
        lookSetting_ = SettingOfLook(entry.look);
        return;
    }
    LookBox->SetItemIndex(std::max(0, LookEntryIndex(lookEntries_, shownLook_)));
    ShowErrorMessage(WithName(LanguageText(kLookChoiceFailedSlot,
                                           L"The look \"%1\" cannot be shown: its file is "
                                           L"missing, damaged, too large or of an unknown "
                                           L"version."),
                              entry.text),
                     MB_ICONWARNING);
}

// While high contrast is on every window keeps the platform's look; the
// chosen look comes back when it goes off.
void TForm1::FollowHighContrast() {
    const bool on = HighContrastNow();
    if (on == highContrast_)
        return;
    highContrast_ = on;
    SkinData1->SetActive(!on && shownLook_.kind != LookKind::Standard);
    ColourTextsForLook();
}

void TForm1::WndProc(TMessage& msg) {
    if (msg.Msg == WM_COPYDATA) { // another start's files (app/OneWindow.h)
        std::vector<std::wstring> arguments;
        msg.Result = ReadHandOver(msg.LParam, arguments) && TakeHandOver(arguments);
        return;
    }
    TForm::WndProc(msg);
    if (msg.Msg == WM_ACTIVATE && LOWORD(msg.WParam) != WA_INACTIVE)
        ShowClipboardVerdict(); // a digest may have been copied meanwhile
    if (msg.Msg == WM_SETTINGCHANGE || msg.Msg == WM_SYSCOLORCHANGE)
        FollowHighContrast();
}
