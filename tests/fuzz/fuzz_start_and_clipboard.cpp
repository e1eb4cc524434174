// Text from outside the program: another start's hand-over bytes (decoded,
// read as a start command, encoded again to the same bytes) and clipboard
// text read as a digest (what is found must be a digest of one of the
// algorithms' lengths, and must be found again in the hex digits alone).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pages/ClipboardDigest.h"
#include "shell/StartCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto arguments = DecodeHandOver(data, size)) {
        if (EncodeHandOver(*arguments) != std::vector<uint8_t>(data, data + size))
            std::abort();
        const StartCommand command = ParseStartCommand(*arguments);
        if (command.kind != StartCommand::Kind::none && command.paths.empty())
            std::abort();
    }
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
    if (auto digest = ParseClipboardDigest(text)) {
        // The digits alone read back as the same digest, of every algorithm
        // it was taken to be of (and, untagged, of no fewer).
        const std::string hex = DigestToHex(digest->value);
        const auto again = ParseClipboardDigest(std::wstring(hex.begin(), hex.end()));
        if (!again || DigestToHex(again->value) != hex || digest->algorithms.Empty())
            std::abort();
        for (DigestAlgorithm a : kAllDigestAlgorithms)
            if (digest->algorithms.Has(a) && !again->algorithms.Has(a))
                std::abort();
    }
    return 0;
}
