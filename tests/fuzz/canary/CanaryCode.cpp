// Deliberate undefined behaviour for the fuzz-run check: a signed addition
// that overflows when the input asks for it.
#include <cstdint>
#include <cstring>

int CanarySum(const uint8_t* data, size_t size) {
    int32_t a = 0, b = 0;
    if (size >= 8) {
        std::memcpy(&a, data, 4);
        std::memcpy(&b, data + 4, 4);
    }
    return a + b;
}
