// The String Hash page: the digests of the typed text.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/MD5File.h"
#include "pages/Report.h"

void TForm1::BitBtn4Click(TObject* /*Sender*/) {
    const std::pair<DigestAlgorithm, TEdit*> more[] = {{DigestAlgorithm::SHA1, Sha1Edit},
                                                       {DigestAlgorithm::SHA256, Sha256Edit},
                                                       {DigestAlgorithm::SHA512, Sha512Edit},
                                                       {DigestAlgorithm::CRC32, Crc32Edit},
                                                       {DigestAlgorithm::BLAKE3, Blake3Edit}};
    Edit2->SetText(L"");
    for (const auto& [algorithm, box] : more)
        box->SetText(L"");
    const std::wstring text = Edit3->Text();
    if (text.empty()) {
        ShowErrorMessage(lng(33), MB_ICONSTOP);
        return;
    }
    try {
        Edit2->SetText(MD5ToHexW(MD5OfText(text)));
        const DigestSet chosen = ChosenDigests();
        std::string bytes = TextBytesForDigest(text);
        // Bytes after an embedded NUL are not part of the text, as for MD5.
        bytes.resize(std::char_traits<char>::length(bytes.c_str()));
        for (const auto& [algorithm, box] : more)
            if (chosen.Has(algorithm))
                box->SetText(DigestToHexW(DigestOfBuffer(algorithm, bytes.data(), bytes.size())));
    } catch (...) {
        // The boxes stay empty; there is nothing useful to tell the user.
    }
}
