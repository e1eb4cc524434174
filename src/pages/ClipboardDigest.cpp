#include "pages/ClipboardDigest.h"

#include <array>

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0xFEFF;
}

bool IsHex(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The digits as a digest when they are one: lower-cased.
std::optional<std::string> HexDigest(std::wstring_view digits) {
    if (!DigestAlgorithmForHexLength(digits.size()))
        return std::nullopt;
    std::string hex;
    for (const wchar_t c : digits) {
        if (!IsHex(c))
            return std::nullopt;
        hex.push_back(char(c >= L'A' && c <= L'F' ? c - L'A' + L'a' : c));
    }
    return hex;
}

struct Tag {
    std::wstring_view text;
    DigestAlgorithm algorithm;
};
constexpr std::array<Tag, 7> kTags = {{{L"MD5", DigestAlgorithm::MD5},
                                       {L"SHA1", DigestAlgorithm::SHA1},
                                       {L"SHA-1", DigestAlgorithm::SHA1},
                                       {L"SHA256", DigestAlgorithm::SHA256},
                                       {L"SHA-256", DigestAlgorithm::SHA256},
                                       {L"SHA512", DigestAlgorithm::SHA512},
                                       {L"SHA-512", DigestAlgorithm::SHA512}}};

std::optional<ClipboardDigest> BsdLine(std::wstring_view line) {
    for (const Tag& tag : kTags) {
        if (line.size() <= tag.text.size() + 2 || line.substr(0, tag.text.size()) != tag.text ||
            line.substr(tag.text.size(), 2) != L" (")
            continue;
        const size_t close = line.rfind(L") = ");
        if (close == std::wstring_view::npos || close < tag.text.size() + 3)
            return std::nullopt; // no name, or no digest after it
        auto hex = HexDigest(line.substr(close + 4));
        if (!hex || DigestAlgorithmForHexLength(hex->size()) != tag.algorithm)
            return std::nullopt;
        return ClipboardDigest{tag.algorithm, std::move(*hex)};
    }
    return std::nullopt;
}

std::optional<ClipboardDigest> GnuLine(std::wstring_view line) {
    const size_t blank = line.find(L' ');
    if (blank == std::wstring_view::npos)
        return std::nullopt;
    auto hex = HexDigest(line.substr(0, blank));
    if (!hex)
        return std::nullopt;
    std::wstring_view rest = line.substr(blank + 1);
    // "digest  name" (text mode), "digest *name" (binary), or one blank.
    if (!rest.empty() && (rest.front() == L' ' || rest.front() == L'*'))
        rest.remove_prefix(1);
    if (rest.empty())
        return std::nullopt;
    return ClipboardDigest{std::nullopt, std::move(*hex)};
}

} // namespace

DigestAlgorithm AlgorithmOf(const ClipboardDigest& digest) {
    if (digest.named)
        return *digest.named;
    return DigestAlgorithmForHexLength(digest.hex.size()).value_or(DigestAlgorithm::MD5);
}

std::optional<ClipboardDigest> ParseClipboardDigest(std::wstring_view text) {
    const std::wstring_view line = Trimmed(text);
    if (line.empty() || line.find_first_of(L"\r\n") != std::wstring_view::npos)
        return std::nullopt; // nothing, or several lines: no single digest
    if (auto hex = HexDigest(line))
        return ClipboardDigest{std::nullopt, std::move(*hex)};
    if (auto bsd = BsdLine(line))
        return bsd;
    return GnuLine(line);
}

std::optional<ClipboardVerdict>
JudgeClipboardDigest(const ClipboardDigest& digest,
                     const std::vector<std::optional<DigestResults>>& shown) {
    ClipboardVerdict verdict;
    verdict.algorithm = AlgorithmOf(digest);
    bool judged = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i])
            continue;
        const std::optional<DigestValue>& value = (*shown[i])[verdict.algorithm];
        if (!value)
            continue;
        judged = true;
        if (DigestToHex(*value) == digest.hex) {
            verdict.match = i;
            return verdict;
        }
    }
    if (!judged)
        return std::nullopt;
    return verdict;
}

std::wstring ClipboardVerdictText(const ClipboardVerdict& verdict, size_t files,
                                  std::wstring_view fileName, std::wstring_view match,
                                  std::wstring_view fileMatch, std::wstring_view mismatch) {
    if (!verdict.match)
        return std::wstring(mismatch);
    const std::string_view name = DigestName(verdict.algorithm);
    const std::wstring algorithm(name.begin(), name.end());
    const std::wstring_view pattern = files > 1 ? fileMatch : match;
    std::wstring text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == L'1' || pattern[i + 1] == L'2')) {
            text += pattern[i + 1] == L'1' ? algorithm : std::wstring(fileName);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
