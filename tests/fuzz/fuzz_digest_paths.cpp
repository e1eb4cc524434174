// Any bytes, split at points the input chooses, through every digest
// algorithm on every path this processor runs: each must give the plain
// path's one-shot digest.
// Input: one byte n (pieces = n % 16), then n little-endian 16-bit piece
// lengths, then the message; pieces past the message's end are cut short,
// and what is left after the last piece is fed in one more call.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t pieces = data[0] % 16;
    size_t header = 1 + 2 * pieces;
    if (header > size)
        header = size;
    std::vector<size_t> lengths;
    for (size_t i = 0; i < pieces && 2 + 2 * i < size; ++i)
        lengths.push_back(size_t(data[1 + 2 * i]) | (size_t(data[2 + 2 * i]) << 8));
    const uint8_t* message = data + header;
    const size_t length = size - header;

    for (DigestAlgorithm a : kAllDigestAlgorithms) {
        Hasher plain(a, DigestPath::Plain);
        plain.Update(message, length);
        const DigestValue expected = plain.Final();
        for (DigestPath path : AvailableDigestPaths(a)) {
            Hasher oneShot(a, path);
            oneShot.Update(message, length);
            if (!(oneShot.Final() == expected))
                std::abort();

            Hasher split(a, path);
            size_t pos = 0;
            for (size_t piece : lengths) {
                if (piece > length - pos)
                    piece = length - pos;
                split.Update(message + pos, piece);
                pos += piece;
            }
            split.Update(message + pos, length - pos);
            if (!(split.Final() == expected))
                std::abort();
        }
    }
    return 0;
}
