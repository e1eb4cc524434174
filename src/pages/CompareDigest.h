// Comparison of a computed digest with one the user typed or pasted.
// Portable: no platform headers.
#pragma once

#include <string>

#include "digest/MD5.h"

// The expected digest is taken exactly as typed: a blank counts as a
// character, so a pasted digest with a stray blank is rejected, not trimmed.
bool ExpectedDigestHasDigestLength(const std::wstring& expected);

// True when the expected text equals the digest's 32 hexadecimal digits with
// letter case ignored (A to Z only). Any other text is simply "different".
bool DigestMatchesExpected(const MD5Digest& computed, const std::wstring& expected);
