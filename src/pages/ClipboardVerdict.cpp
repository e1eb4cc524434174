// The File Hash page says whether the digest on the clipboard is that of a
// file it shows. Read when a digest has been shown and when the window is
// activated: no clipboard viewer, nothing read in between.
#include <windows.h>

#include "pages/ClipboardVerdict.h"

#include "app/Unit1.h"
#include "pages/ClipboardDigest.h"
#include "pages/Report.h"

namespace {

struct Shown {
    std::wstring text; // the box as the digests left it
    std::vector<std::wstring> paths;
    std::vector<std::optional<DigestResults>> digests;
};
Shown shown;

constexpr TColor kMatchColour = 2514725;     // the green of "Hash is equal."
constexpr TColor kMismatchColour = 0x0055CC; // the orange of the verdict crosses

// The clipboard's text, if it holds some of a length a digest line may have.
std::optional<std::wstring> ClipboardText(HWND owner) {
    // Another program may hold the clipboard for a moment.
    bool open = false;
    for (int attempt = 0; attempt < 3 && !(open = OpenClipboard(owner)); ++attempt)
        Sleep(10);
    if (!open)
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const size_t bytes = GlobalSize(data);
        if (bytes <= 64 * 1024) // a longer text holds no single digest line worth reading
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = std::wstring(chars, wcsnlen(chars, bytes / sizeof(wchar_t)));
                GlobalUnlock(data);
            }
    }
    CloseClipboard();
    return text;
}

} // namespace

void NoteShownDigests(TForm1& form, std::vector<std::wstring> paths,
                      std::vector<std::optional<DigestResults>> digests) {
    shown = {form.Memo1->Text(), std::move(paths), std::move(digests)};
    form.ShowClipboardVerdict();
}

void TForm1::ShowClipboardVerdict() {
    if (!ClipboardLabel)
        return;
    auto hide = [this] { ClipboardLabel->SetVisible(false); };
    if (shown.paths.empty() || Memo1->Text() != shown.text)
        return hide(); // the box shows something else now
    const std::optional<std::wstring> text = ClipboardText(Handle());
    const std::optional<ExpectedDigest> digest =
        text ? ParseClipboardDigest(*text) : std::nullopt;
    const std::optional<ClipboardVerdict> verdict =
        digest ? JudgeClipboardDigest(*digest, shown.digests) : std::nullopt;
    if (!verdict)
        return hide();
    const std::wstring name = verdict->match ? FileNamePart(shown.paths[*verdict->match]) : L"";
    ClipboardLabel->SetCaption(ClipboardVerdictText(
        *verdict, shown.paths.size(), name,
        LanguageText(kClipboardMatchSlot, L"Matches the clipboard (%1)."),
        LanguageText(kClipboardFileMatchSlot, L"%2 matches the clipboard (%1)."),
        LanguageText(kClipboardMismatchSlot, L"Does not match the clipboard.")));
    ClipboardLabel->Font().SetColor(verdict->match ? kMatchColour : kMismatchColour);
    ClipboardLabel->SetVisible(true);
    ClipboardLabel->Invalidate();
}
