// The Settings page's "Also ..." boxes and what they change on the pages.
#include "app/Unit1.h"

namespace {

struct ChoiceRow {
    DigestAlgorithm algorithm;
    TCheckBox* box;
    TLabel* label; // of the String Hash page's row
    TEdit* edit;
};

// In the order of the result lines.
std::array<ChoiceRow, 5> ChoiceRows(const TForm1& f) {
    return {{{DigestAlgorithm::SHA1, f.AlsoSha1Box, f.Sha1Label, f.Sha1Edit},
             {DigestAlgorithm::SHA256, f.AlsoSha256Box, f.Sha256Label, f.Sha256Edit},
             {DigestAlgorithm::SHA512, f.AlsoSha512Box, f.Sha512Label, f.Sha512Edit},
             {DigestAlgorithm::CRC32, f.AlsoCrc32Box, f.Crc32Label, f.Crc32Edit},
             {DigestAlgorithm::BLAKE3, f.AlsoBlake3Box, f.Blake3Label, f.Blake3Edit}}};
}

} // namespace

DigestSet TForm1::ChosenDigests() const {
    DigestSet chosen{DigestAlgorithm::MD5};
    for (const ChoiceRow& row : ChoiceRows(*this))
        if (row.box->Checked())
            chosen.Add(row.algorithm);
    return chosen;
}

void TForm1::AlsoDigestBoxClick(TObject* /*Sender*/) {
    for (const ChoiceRow& row : ChoiceRows(*this)) {
        const bool on = row.box->Checked();
        // A digest of another text must not stay behind a row that comes back.
        if (!on)
            row.edit->SetText(L"");
        row.label->SetVisible(on);
        row.edit->SetVisible(on);
    }
}
