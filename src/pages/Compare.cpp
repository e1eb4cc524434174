// Compare Hash and Compare File pages: a verdict, equal or different, shown
// with an icon and a coloured line of text.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/MD5File.h"
#include "pages/CompareDigest.h"
#include "pages/CompareVerdict.h"
#include "pages/LongDigest.h"
#include "pages/PastedPath.h"
#include "pages/Report.h"
#include "ui/Handles.h"

namespace {

constexpr TColor kEqualColour = 2514725;     // green
constexpr TColor kDifferentColour = 1847144; // dark red

// algorithms: the one that matched, or those that found the file different.
void ShowVerdict(TImage& tick, TImage& cross, TLabel& label, bool equal,
                 DigestSet algorithms = {DigestAlgorithm::MD5}) {
    // Loaded on first use: the pictures stay hidden until the first verdict.
    if (!tick.Icon())
        tick.SetIconResource(VerdictIconName(VerdictIcon::tick), 48);
    if (!cross.Icon())
        cross.SetIconResource(VerdictIconName(VerdictIcon::cross), 48);
    // Designed for the built-in skin's light face; another look makes it
    // readable on its own.
    Form1->SetDesignedTextColour(label, equal ? kEqualColour : kDifferentColour);
    // Sized to its text: a verdict longer than the designed width (or a
    // translated one) must not be cut off.
    label.AutoSize = true;
    label.SetCaption(VerdictText(lng(equal ? 20 : 21), algorithms));
    tick.SetVisible(equal);
    cross.SetVisible(!equal);
    label.Show();
}

// A refused or unreadable input takes away the verdict of the run before:
// left beside the new paths, it would read as theirs.
void HideVerdict(TImage& tick, TImage& cross, TLabel& label) {
    tick.Hide();
    cross.Hide();
    label.Hide();
}

// The message for a pasted text that is no digest. A language file that
// predates the text naming CRC32 and BLAKE3 keeps its own older one.
std::wstring PastedDigestRefusedText() {
    if (!lng(kPastedDigestLengthsSlot).empty() || lng(kPastedDigestRefusedSlot).empty())
        return LanguageText(kPastedDigestLengthsSlot,
                            L"Paste a digest of 8 (CRC32), 32 (MD5), 40 (SHA-1), 64 (SHA-256 or "
                            L"BLAKE3) or 128 (SHA-512) hexadecimal characters, or a line of a "
                            L"checksum list that holds one.");
    return lng(kPastedDigestRefusedSlot);
}

// The chosen file replaces the box's text; nothing else on the page changes.
void BrowseInto(TOpenDialog& dialog, TEdit& target) {
    if (dialog.Execute())
        target.SetText(dialog.FileName);
}

} // namespace

const wchar_t* VerdictIconName(VerdictIcon which) {
    return which == VerdictIcon::tick ? L"VERDICT_TICK" : L"VERDICT_CROSS";
}

HICON LoadVerdictIcon(VerdictIcon which) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), VerdictIconName(which),
                                         IMAGE_ICON, 48, 48, LR_DEFAULTCOLOR));
}

void TForm1::BitBtn3Click(TObject*) {
    BrowseInto(*OpenDialog1, *Edit4);
}

void TForm1::BitBtn7Click(TObject*) {
    const std::wstring path = PastedPath(Edit4->Text());
    const std::wstring pasted = Edit7->Text();
    if (!IsExistingFile(path) || pasted.empty()) {
        HideVerdict(*Image1, *Image3, *Label11);
        ShowErrorMessage(lng(106), MB_ICONWARNING);
        return;
    }
    const std::optional<ExpectedDigest> expected = PastedDigest(pasted);
    if (!expected) {
        HideVerdict(*Image1, *Image3, *Label11);
        ShowErrorMessage(PastedDigestRefusedText(), MB_ICONWARNING);
        return;
    }
    // Only the algorithms the pasted digest may be of are computed, all of
    // them from one read of the file.
    std::vector<DigestedFile> how;
    const auto digests =
        DigestFilesKeepingWindowAlive({path}, expected->algorithms, *StatusBar1, &how);
    if (!digests)
        return; // cancelled: the last verdict stays
    const std::optional<DigestResults>& found = digests->front();
    bool computed = found.has_value();
    for (const DigestAlgorithm a : kAllDigestAlgorithms)
        computed = computed && (!expected->algorithms.Has(a) || (*found)[a]);
    if (!computed) {
        // The digest of no data would be a false verdict.
        HideVerdict(*Image1, *Image3, *Label11);
        ShowErrorMessage(how.front().outcome == DigestOutcome::Changed ? FileChangedText()
                                                                       : UnreadableFileText(),
                         MB_ICONWARNING);
        return;
    }
    const std::optional<DigestAlgorithm> matched = MatchingAlgorithm(*expected, *found);
    ShowVerdict(*Image1, *Image3, *Label11, matched.has_value(),
                matched ? DigestSet{*matched} : expected->algorithms);
}

void TForm1::BitBtn8Click(TObject*) {
    BrowseInto(*OpenDialog1, *Edit8);
}

void TForm1::BitBtn9Click(TObject*) {
    BrowseInto(*OpenDialog1, *Edit9);
}

void TForm1::BitBtn10Click(TObject*) {
    const std::wstring first = PastedPath(Edit8->Text());
    const std::wstring second = PastedPath(Edit9->Text());
    if (!IsExistingFile(first) || !IsExistingFile(second)) {
        HideVerdict(*Image2, *Image4, *Label14);
        ShowErrorMessage(lng(105), MB_ICONWARNING);
        return;
    }
    const auto digests =
        DigestFilesKeepingWindowAlive({second, first}, {DigestAlgorithm::MD5}, *StatusBar1);
    if (!digests)
        return; // cancelled: the last verdict stays
    const std::optional<DigestResults>& secondDigests = (*digests)[0];
    const std::optional<DigestResults>& firstDigests = (*digests)[1];
    if (!firstDigests || !secondDigests) {
        // Two unreadable files must never pass for equal.
        HideVerdict(*Image2, *Image4, *Label14);
        ShowErrorMessage(UnreadableFileText(), MB_ICONWARNING);
        return;
    }
    ShowVerdict(*Image2, *Image4, *Label14,
                (*firstDigests)[DigestAlgorithm::MD5] == (*secondDigests)[DigestAlgorithm::MD5]);
}
