/*
 * Builds the fixed position-code tables once and maintains the adaptive Huffman tree in flat
 * arrays. Nodes are kept in order of nondecreasing count with the root last, a son value of T or
 * more marks a leaf, and prnt[c+T] gives symbol c's node. Update raises counts from a symbol's
 * leaf up to the root, swapping nodes to keep that order. It calls Reconstruct first once the
 * root's count reaches MAX_FREQ.
 */
#include "skin/data/LZHTree.h"

namespace skin::lzh {

namespace {

PositionTables MakePositionTables() {
    // Near positions get short codes. Each group: table entries per code
    // value, number of code values, code length.
    struct Group {
        int perValue, values, bits;
    };
    // The groups fill 32+48+64+48+48+16 = 256 entries with 64 code values. Entries 0..31 give
    // value 0 with length 3, and 32..47 give value 1 with length 4.
    const Group groups[] = {{32, 1, 3}, {16, 3, 4}, {8, 8, 5}, {4, 12, 6}, {2, 24, 7}, {1, 16, 8}};
    PositionTables t{};
    int i = 0, value = 0;
    for (const Group& g : groups)
        for (int v = 0; v < g.values; ++v, ++value)
            for (int k = 0; k < g.perValue; ++k, ++i) {
                t.code[i] = static_cast<uint8_t>(value);
                t.len[i] = static_cast<uint8_t>(g.bits);
            }
    return t;
}

} // namespace

const PositionTables& PositionTable() {
    static const PositionTables tables = MakePositionTables();
    return tables;
}

HuffTree::HuffTree() : freq(T + 1), prnt(T + N_CHAR), son(T) {
    for (int i = 0; i < N_CHAR; ++i) {
        freq[i] = 1;
        son[i] = i + T;
        prnt[i + T] = i;
    }
    // Inner nodes pair up consecutive nodes i and i+1, building upward until the root at R.
    for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
        freq[j] = freq[i] + freq[i + 1];
        son[j] = i;
        prnt[i] = prnt[i + 1] = j;
    }
    // This guard stops Update's forward search at T. prnt[R] = 0 ends Update's climb after the
    // root.
    freq[T] = 0xFFFF;
    prnt[R] = 0;
}

void HuffTree::Reconstruct() {
    // Keep the leaves with halved counts, then rebuild the inner nodes in
    // order of count.
    int j = 0;
    for (int i = 0; i < T; ++i) {
        if (son[i] >= T) {
            // Leaves move to the front with counts halved and rounded up, so a count of 1 stays 1.
            freq[j] = (freq[i] + 1) / 2;
            son[j] = son[i];
            ++j;
        }
    }
    for (int i = 0, n = N_CHAR; n < T; i += 2, ++n) {
        const uint32_t f = freq[i] + freq[i + 1];
        int k = n - 1;
        // Insertion: k ends just after the last node with a count no greater than f, and later
        // nodes shift up one place.
        while (f < freq[k])
            --k;
        ++k;
        for (int m = n; m > k; --m) {
            freq[m] = freq[m - 1];
            son[m] = son[m - 1];
        }
        freq[k] = f;
        son[k] = i;
    }
    // Parents are rebuilt from son: a leaf's entry at symbol+T, or both children of an inner node.
    for (int i = 0; i < T; ++i) {
        const int k = son[i];
        if (k >= T)
            prnt[k] = i;
        else
            prnt[k] = prnt[k + 1] = i;
    }
}

void HuffTree::Update(int c) {
    if (freq[R] == MAX_FREQ)
        Reconstruct();
    c = prnt[c + T];
    do {
        const uint32_t k = ++freq[c];
        int l = c + 1;
        // When the new count exceeds the next node's, l becomes the last node with a smaller
        // count, and the two swap places. Example: counts 4,4,4,5 with node 0 raised to 5 swap
        // nodes 0 and 2.
        if (k > freq[l]) {
            while (k > freq[++l]) {
            }
            --l;
            freq[c] = freq[l];
            freq[l] = k;

            const int i = son[c];
            prnt[i] = l;
            // An inner child moves together with its sibling, so both take the new parent.
            if (i < T)
                prnt[i + 1] = l;
            const int j = son[l];
            son[l] = i;
            prnt[j] = c;
            if (j < T)
                prnt[j + 1] = c;
            son[c] = j;
            c = l;
        }
        c = prnt[c];
    } while (c != 0);
}

} // namespace skin::lzh
