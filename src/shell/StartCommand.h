// What a start asks for, read from its arguments, and the arguments handed
// from one start to the window of another. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "/scan FOLDER": a Folder Scan of the folder with the page's settings.
// "/verify LIST": the checksum list verified on File Hash. Anything else:
// the files (and folders) digested on File Hash, in order. A switch is
// matched in any case; "--" ends the switches, so a file named "/scan" can
// still be given.
struct StartCommand {
    enum class Kind { none, files, scan, verify };
    Kind kind = Kind::none;
    std::vector<std::wstring> paths;
    bool operator==(const StartCommand&) const = default;
};

StartCommand ParseStartCommand(const std::vector<std::wstring>& arguments);

// The bytes of a hand-over: a tag, then each argument with a terminating
// NUL, as UTF-16 code units. The tag guards against a message from some
// other program that happens to reach the window.
std::vector<uint8_t> EncodeHandOver(const std::vector<std::wstring>& arguments);
// Nothing when the bytes are no hand-over (wrong tag, odd length, a last
// argument without its NUL, no argument at all).
std::optional<std::vector<std::wstring>> DecodeHandOver(const uint8_t* bytes, size_t size);

// The identifier a hand-over message carries in COPYDATASTRUCT::dwData.
inline constexpr uint32_t kHandOverTag = 0x51534831; // "QSH1"

// A name part for the session's named objects of one program: the same for
// every spelling of the path that Windows treats as the same (case, '/' or
// '\'), different for another copy of the program.
std::wstring ProgramKey(std::wstring_view programPath);
