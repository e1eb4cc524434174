// The adaptive Huffman tree shared by the LZHUF decoder and encoder.
#pragma once

#include <cstdint>
#include <vector>

namespace skin::lzh {

constexpr int N = 4096;            // ring buffer size
constexpr int F = 60;              // longest match
constexpr int THRESHOLD = 2;       // shorter matches are sent as literals
constexpr int N_CHAR = 256 - THRESHOLD + F; // literals and match lengths
constexpr int T = N_CHAR * 2 - 1;  // tree nodes
constexpr int R = T - 1;           // root
constexpr uint32_t MAX_FREQ = 0x8000;

// Fixed code for the upper 6 bits of a match position, indexed by the next
// 8 bits of input: code value and total code length in bits.
struct PositionTables {
    uint8_t code[256];
    uint8_t len[256];
};
const PositionTables& PositionTable();

struct HuffTree {
    std::vector<uint32_t> freq;   // T + 1 counts, the last a guard
    std::vector<int32_t> prnt;    // T + N_CHAR: parents of nodes, then leaf positions
    std::vector<int32_t> son;     // T children

    HuffTree();
    void Update(int c);

private:
    void Reconstruct();
};

} // namespace skin::lzh
