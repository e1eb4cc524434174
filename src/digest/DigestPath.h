// The code paths a digest engine may take on this processor. Every context
// is bound to one path when it is initialised; the default is the fastest
// path the processor supports, and tests or benchmarks may force another.
// Portable: no platform headers.
#pragma once

#include <string_view>
#include <vector>

#include "digest/Digest.h"

inline constexpr DigestPath kAllDigestPaths[] = {
    DigestPath::Plain,  DigestPath::SSSE3, DigestPath::AVX2,  DigestPath::AVX512,
    DigestPath::SHANI, DigestPath::SSE41, DigestPath::PCLMUL};

std::string_view DigestPathName(DigestPath path);

// The paths this build has for an algorithm and this processor can run,
// Plain first.
std::vector<DigestPath> AvailableDigestPaths(DigestAlgorithm algorithm);
bool DigestPathAvailable(DigestAlgorithm algorithm, DigestPath path);
// The fastest available path: what contexts use unless a path was forced.
DigestPath BestDigestPath(DigestAlgorithm algorithm);

// The path that contexts initialised from now on take. Forcing a path the
// processor lacks is refused (false) and changes nothing.
DigestPath ActiveDigestPath(DigestAlgorithm algorithm);
bool ForceDigestPath(DigestAlgorithm algorithm, DigestPath path);
// Back to the fastest path for every algorithm.
void ResetDigestPaths();
