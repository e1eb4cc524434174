// Saving a result box as a report, shared by the File Hash and Folder Scan
// pages, and their error message box.
#include <windows.h>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "pages/Report.h"

std::wstring ReportWithFooter(std::wstring_view results) {
    return ReportWithFooter(results, ProductName, HomePageUrl);
}

std::wstring UnreadableFileText() {
    const std::wstring& text = lng(kUnreadableFileSlot);
    return text.empty() ? kUnreadableFileBuiltIn : text;
}

std::wstring FileChangedText() {
    return LanguageText(kFileChangedSlot,
                        L"The file changed while it was read; no digest is shown.");
}

std::wstring DigestLineLabel(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return lng(38);
    case DigestAlgorithm::SHA1:
        return LanguageText(kSha1LineSlot, L"SHA-1:");
    case DigestAlgorithm::SHA256:
        return LanguageText(kSha256LineSlot, L"SHA-256:");
    case DigestAlgorithm::SHA512:
        return LanguageText(kSha512LineSlot, L"SHA-512:");
    case DigestAlgorithm::CRC32:
        return L"CRC32:";
    case DigestAlgorithm::BLAKE3:
        return L"BLAKE3:";
    }
    return {};
}

MoreDigestLabels CurrentMoreDigestLabels() {
    MoreDigestLabels labels;
    for (const DigestAlgorithm a : kAllDigestAlgorithms)
        if (a != DigestAlgorithm::MD5)
            labels[size_t(a)] = DigestLineLabel(a);
    return labels;
}

void ShowErrorMessage(const std::wstring& text, unsigned icon) {
    // Task-modal: the program's windows wait for the answer, so a second
    // click cannot start the same action again behind the message.
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_TASKMODAL | icon);
}

void SaveResultsReport(TForm1& form, const std::wstring& results) {
    if (results.empty()) {
        ShowErrorMessage(lng(104), MB_ICONWARNING);
        return;
    }
    if (ChooseReportFile(form, L""))
        AppendTextFile(form.SaveDialog1->FileName, ReportWithFooter(results));
}

bool ChooseReportFile(TForm1& form, const std::wstring& moreTypes) {
    TSaveDialog& dialog = *form.SaveDialog1;
    dialog.Title = lng(39);
    dialog.Filter = L"Text File (*.txt)|*.txt|Log File (*.log)|*.log";
    if (!moreTypes.empty())
        dialog.Filter += L"|" + moreTypes;
    dialog.FilterIndex = 1;
    dialog.DefaultExt.clear(); // a name typed without an extension is used as typed
    return dialog.Execute();
}
