// The File Hash page's verdict on a digest copied to the clipboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "digest/Digest.h"

class TForm1;

// The files whose digests the box now shows (none for a file that could
// not be read); the verdict is shown at once, and again whenever the window
// is activated, as long as the box still shows them.
void NoteShownDigests(TForm1& form, std::vector<std::wstring> paths,
                      std::vector<std::optional<DigestResults>> digests);
