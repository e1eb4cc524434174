#include "digest/FileNames.h"

#include <array>

#include "platform/AsciiCase.h"

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "X:" then a separator or the end.
bool StartsWithDrive(std::wstring_view s) {
    return s.size() >= 2 && IsLetter(s[0]) && s[1] == L':';
}

// The names Windows gives its devices in every folder: "C:\dir\nul.txt"
// opens NUL. Only the last part of a name counts, up to its first dot, with
// trailing blanks ignored; COM and LPT take a digit or a superscript 1-3.
bool IsReservedDeviceName(std::wstring_view part) {
    const size_t dot = part.find(L'.');
    std::wstring_view base = part.substr(0, dot);
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    static constexpr std::array<std::wstring_view, 6> kNames = {L"CON", L"PRN",    L"AUX",
                                                                L"NUL", L"CONIN$", L"CONOUT$"};
    for (std::wstring_view name : kNames)
        if (EqualsAsciiNoCase(base, name))
            return true;
    if (base.size() == 4 && (EqualsAsciiNoCase(base.substr(0, 3), L"COM") ||
                             EqualsAsciiNoCase(base.substr(0, 3), L"LPT"))) {
        const wchar_t n = base[3];
        return (n >= L'0' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
    }
    return false;
}

std::wstring_view LastPart(std::wstring_view s) {
    while (!s.empty() && IsSeparator(s.back()))
        s.remove_suffix(1);
    size_t i = s.size();
    while (i > 0 && !IsSeparator(s[i - 1]))
        --i;
    return s.substr(i);
}

// The rest of a name once its root is known: a colon names a stream, and
// unless the name is literal (\\?\) its last part may be a device's.
FileNameForm ClassifyRest(std::wstring_view rest, bool literal) {
    if (rest.find(L':') != std::wstring_view::npos)
        return FileNameForm::Stream;
    if (!literal && IsReservedDeviceName(LastPart(rest)))
        return FileNameForm::Device;
    return FileNameForm::Disk;
}

// "\\server\share\rest" (after the two leading separators): the server "."
// or "?" is the device namespace in disguise.
FileNameForm ClassifyUnc(std::wstring_view afterSlashes, bool literal) {
    size_t end = 0;
    while (end < afterSlashes.size() && !IsSeparator(afterSlashes[end]))
        ++end;
    const std::wstring_view server = afterSlashes.substr(0, end);
    if (server.empty() || server == L"." || server == L"?")
        return FileNameForm::Device;
    return ClassifyRest(afterSlashes.substr(end), literal);
}

} // namespace

FileNameForm ClassifyFileName(std::wstring_view name) {
    // \??\ hands the name to the object manager as it is.
    if (name.size() >= 4 && name[0] == L'\\' && name[1] == L'?' && name[2] == L'?' &&
        name[3] == L'\\')
        return FileNameForm::Device;
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
        const std::wstring_view after = name.substr(2);
        const bool devicePrefix = !after.empty() && (after[0] == L'.' || after[0] == L'?') &&
                                  (after.size() == 1 || IsSeparator(after[1]));
        if (!devicePrefix)
            return ClassifyUnc(after, false);
        // Only \\?\X:\... and \\?\UNC\server\share\... name files; written
        // so, a name is taken literally (no device names, no "." or "..").
        if (after[0] == L'?' && name.substr(0, 4) == L"\\\\?\\") {
            const std::wstring_view body = name.substr(4);
            if (StartsWithDrive(body) && body.size() >= 3 && body[2] == L'\\')
                return ClassifyRest(body.substr(2), true);
            if (body.size() >= 4 && EqualsAsciiNoCase(body.substr(0, 3), L"UNC") &&
                body[3] == L'\\')
                return ClassifyUnc(body.substr(4), true);
        }
        return FileNameForm::Device;
    }
    if (StartsWithDrive(name)) {
        if (name.size() == 2 || !IsSeparator(name[2]))
            return FileNameForm::DriveRelative;
        return ClassifyRest(name.substr(2), false);
    }
    return ClassifyRest(name, false);
}
