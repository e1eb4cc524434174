// Access keys of menu captions: the letter after a single "&". Captions
// written without one get one automatically, unique within their menu, as
// users of any desktop program expect to reach every menu entry by keyboard.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The access key of a caption, upper-cased, or 0 when it has none ("&&" is a
// literal ampersand).
wchar_t AccessKeyOf(const std::wstring& caption);

// True when `key` is the access key of `caption`, case ignored.
bool IsAccel(wchar_t key, const std::wstring& caption);

// The captions of one menu with an access key given to each that lacks one:
// the first letter where it is still free, else the first letter of a later
// word, else any other letter or digit. Keys already written stay and are
// kept free; separators ("-"), empty captions and captions whose letters are
// all taken stay as they are.
std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions);

} // namespace ui
