// The Explorer context-menu entries of the program, per user: which keys
// under HKCU\Software\Classes hold them and what they say. Portable: the
// Win32 side writes and removes what this describes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The texts of the three entries, in the program's language.
struct ContextMenuTexts {
    std::wstring checksum; // "Checksum with Quillsum"
    std::wstring scan;     // "Scan with Quillsum"
    std::wstring verify;   // "Verify with Quillsum"
};

// One verb: its key below HKCU\Software\Classes, and the values it holds.
// The key's own name is ours alone ("Quillsum.Checksum"), so no verb of
// another program is ever touched.
struct ContextMenuVerb {
    std::wstring classKey; // "*", "Directory", "SystemFileAssociations\.md5"
    std::wstring verbKey;  // classKey + "\shell\Quillsum.Checksum"
    std::wstring text;     // the entry's text (the key's default value)
    std::wstring icon;     // "Icon": "\"program\",0"
    std::wstring command;  // the command key's default value
};

// Every verb for the program at this path: "*" (File Hash of the file),
// "Directory" (Folder Scan of the folder), and each checksum-list extension
// the program verifies (.md5, .sha1, .sha256, .sha512), through
// SystemFileAssociations so that the extension's own program stays as it is.
std::vector<ContextMenuVerb> ContextMenuVerbsFor(std::wstring_view programPath,
                                                 const ContextMenuTexts& texts);

// The keys a verb key needs above it, outermost first, relative to
// HKCU\Software\Classes: for "*\shell\Quillsum.Checksum" that is "*" and
// "*\shell". What of them did not exist is noted beside the verb, so that
// removing it takes away those too and nothing else.
std::vector<std::wstring> ParentKeysOf(std::wstring_view verbKey);

// The note of created parents, kept as one value: keys joined by '|'.
std::wstring JoinKeys(const std::vector<std::wstring>& keys);
std::vector<std::wstring> SplitKeys(std::wstring_view joined);
