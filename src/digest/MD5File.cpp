/*
 * Gives the MD5 of a file by running the shared file digest with MD5 alone and extracting that
 * value. It also turns text into the bytes its MD5 is taken over.
 */
#include "digest/MD5File.h"

#include <windows.h>

#include <algorithm>

#include "platform/Utf8.h"

namespace {

// Any outcome other than Done, such as an unreadable or cancelled file, yields no digest rather
// than the digest of no data.
std::optional<MD5Digest> MD5Of(const std::wstring& path, DigestControl* control) {
    const SourceDigests digests = DigestFile(path, DigestSet{DigestAlgorithm::MD5}, control);
    if (digests.outcome != DigestOutcome::Done)
        return std::nullopt;
    return MD5DigestOf(digests.results);
}

} // namespace

std::optional<MD5Digest> MD5OfFile(const std::wstring& path) {
    return MD5Of(path, nullptr);
}

std::optional<MD5Digest> MD5OfFile(const std::wstring& path, DigestControl& control) {
    return MD5Of(path, &control);
}

std::optional<MD5Digest> MD5DigestOf(const std::optional<DigestResults>& digests) {
    if (!digests || !(*digests)[DigestAlgorithm::MD5])
        return std::nullopt;
    const DigestValue& value = *(*digests)[DigestAlgorithm::MD5];
    MD5Digest digest;
    // Takes the first 16 bytes of the stored value.
    std::copy_n(value.bytes.begin(), sizeof digest.bytes, digest.bytes);
    return digest;
}

std::string TextBytesForDigest(const std::wstring& text) {
    if (text.empty())
        return {};
    const int wlen = static_cast<int>(text.size());
    BOOL lossy = FALSE;
    // This first call only measures the output. WC_NO_BEST_FIT_CHARS makes an unmappable character
    // set lossy instead of becoming a look-alike, and then UTF-8 is used.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wlen, nullptr, 0,
                                      nullptr, &lossy);
    if (n <= 0 || lossy)
        return ToUtf8(text);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wlen, out.data(), n, nullptr,
                        nullptr);
    return out;
}

MD5Digest MD5OfText(const std::wstring& text) {
    const std::string bytes = TextBytesForDigest(text);
    // Bytes after an embedded NUL are not part of the text, as for C strings.
    return MD5OfText(bytes.c_str());
}
