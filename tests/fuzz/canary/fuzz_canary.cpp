// Fuzz target of the sanitizer check; see canary/check.
#include <cstddef>
#include <cstdint>

int CanarySum(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile int sum = CanarySum(data, size);
    (void)sum;
    return 0;
}
