// The status-bar text of a digest in progress. Portable.
#pragma once

#include <cstdint>
#include <string>

// "42 %   517.3 MB/s": the share of total bytes done (whole percent, never
// above 100) and the rate so far in millions of bytes per second.
std::wstring DigestProgressText(uint64_t done, uint64_t total, uint64_t elapsedMs);
