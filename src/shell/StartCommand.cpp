/*
 * Turns a start's arguments into a StartCommand and derives a per-program key from the program's
 * path. It also packs arguments into little-endian UTF-16 bytes behind a tag, for handing to
 * another running copy, and unpacks them. DecodeHandOver reads the layout EncodeHandOver writes.
 */
#include "shell/StartCommand.h"

#include <cstring>
#include <cwctype>

namespace {

constexpr char16_t kTagText[] = u"QuillsumHandOver1";
// The tag is sent and checked with its NUL, so a tag of n characters takes n+1 units, which is
// 2n+2 bytes.
constexpr size_t kTagUnits = sizeof(kTagText) / sizeof(char16_t); // with its NUL

// Only the argument is lowered, so the name must be lower case, and the length must be exactly one
// more than the name. "/SCAN" and "-scan" match; "/scanx" and "scan" do not.
bool IsSwitch(const std::wstring& argument, std::wstring_view name) {
    if (argument.size() != name.size() + 1 || (argument[0] != L'/' && argument[0] != L'-'))
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (wchar_t(std::towlower(argument[i + 1])) != name[i])
            return false;
    return true;
}

void PutUnit(std::vector<uint8_t>& out, uint16_t unit) {
    // Low byte first: 0x0041 becomes 41 00.
    out.push_back(uint8_t(unit & 0xFF));
    out.push_back(uint8_t(unit >> 8));
}

} // namespace

StartCommand ParseStartCommand(const std::vector<std::wstring>& arguments) {
    StartCommand command;
    size_t first = 0;
    // Switches count only as the first argument. After "/scan" or "/verify", just the next
    // argument is taken and the rest are ignored.
    if (!arguments.empty()) {
        const bool scan = IsSwitch(arguments[0], L"scan");
        const bool verify = IsSwitch(arguments[0], L"verify");
        if (scan || verify) {
            command.kind = scan ? StartCommand::Kind::scan : StartCommand::Kind::verify;
            // The one item the verb names; a switch without one asks for nothing.
            if (arguments.size() < 2 || arguments[1].empty())
                return {};
            command.paths.push_back(arguments[1]);
            return command;
        }
        if (arguments[0] == L"--")
            first = 1;
    }
    // Empty arguments are dropped; with none left, the kind stays none.
    for (size_t i = first; i < arguments.size(); ++i)
        if (!arguments[i].empty())
            command.paths.push_back(arguments[i]);
    if (!command.paths.empty())
        command.kind = StartCommand::Kind::files;
    return command;
}

std::vector<uint8_t> EncodeHandOver(const std::vector<std::wstring>& arguments) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < kTagUnits; ++i)
        PutUnit(out, uint16_t(kTagText[i]));
    for (const std::wstring& argument : arguments) {
        for (const wchar_t c : argument)
            PutUnit(out, uint16_t(c));
        PutUnit(out, 0);
    }
    return out;
}

std::optional<std::vector<std::wstring>> DecodeHandOver(const uint8_t* bytes, size_t size) {
    if (!bytes || size % 2 != 0 || size < kTagUnits * 2)
        return std::nullopt;
    auto unit = [bytes](size_t i) { return uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (size_t i = 0; i < kTagUnits; ++i)
        if (unit(i) != uint16_t(kTagText[i]))
            return std::nullopt;
    std::vector<std::wstring> arguments;
    std::wstring current;
    // Set while an argument has units but no NUL yet; bytes that end this way are rejected. An
    // encoded empty argument is a lone NUL and decodes as an empty string.
    bool open = false;
    for (size_t i = kTagUnits; i < size / 2; ++i) {
        const uint16_t u = unit(i);
        if (u == 0) {
            arguments.push_back(std::move(current));
            current.clear();
            open = false;
        } else {
            current.push_back(wchar_t(u));
            open = true;
        }
    }
    if (open || arguments.empty())
        return std::nullopt;
    return arguments;
}

std::wstring ProgramKey(std::wstring_view programPath) {
    // FNV-1a over the path's UTF-16 units, upper-cased and with one kind of
    // slash: Windows names files without regard to case.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (wchar_t c : programPath) {
        if (c == L'/')
            c = L'\\';
        const uint16_t u = uint16_t(std::towupper(c));
        for (const uint8_t b : {uint8_t(u & 0xFF), uint8_t(u >> 8)}) {
            hash ^= b;
            hash *= 0x100000001b3ull;
        }
    }
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring key;
    for (int shift = 60; shift >= 0; shift -= 4)
        key.push_back(digits[(hash >> shift) & 0xF]);
    return key;
}
