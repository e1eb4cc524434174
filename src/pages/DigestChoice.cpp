// The Settings page's "Also SHA-..." boxes and what they change on the pages.
#include "app/Unit1.h"

DigestSet TForm1::ChosenDigests() const {
    DigestSet chosen{DigestAlgorithm::MD5};
    if (AlsoSha1Box->Checked())
        chosen.Add(DigestAlgorithm::SHA1);
    if (AlsoSha256Box->Checked())
        chosen.Add(DigestAlgorithm::SHA256);
    if (AlsoSha512Box->Checked())
        chosen.Add(DigestAlgorithm::SHA512);
    return chosen;
}

void TForm1::AlsoShaBoxClick(TObject* /*Sender*/) {
    const DigestSet chosen = ChosenDigests();
    const struct {
        DigestAlgorithm algorithm;
        TLabel* label;
        TEdit* edit;
    } rows[] = {{DigestAlgorithm::SHA1, Sha1Label, Sha1Edit},
                {DigestAlgorithm::SHA256, Sha256Label, Sha256Edit},
                {DigestAlgorithm::SHA512, Sha512Label, Sha512Edit}};
    for (const auto& row : rows) {
        const bool on = chosen.Has(row.algorithm);
        // A digest of another text must not stay behind a row that comes back.
        if (!on)
            row.edit->SetText(L"");
        row.label->SetVisible(on);
        row.edit->SetVisible(on);
    }
}
