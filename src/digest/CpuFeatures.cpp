#include "digest/CpuFeatures.h"

#if QUILL_DIGEST_X86
#include <cpuid.h>
#endif

namespace {

#if QUILL_DIGEST_X86
// XGETBV by its encoding, so no target attribute is needed for it.
unsigned long long ReadXcr0() {
    unsigned eax = 0, edx = 0;
    __asm__ __volatile__(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<unsigned long long>(edx) << 32) | eax;
}
#endif

CpuFeatures Detect() {
    CpuFeatures f;
#if QUILL_DIGEST_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return f;
    f.sse2 = (d >> 26) & 1;
    f.ssse3 = (c >> 9) & 1;
    f.sse41 = (c >> 19) & 1;
    f.pclmul = (c >> 1) & 1;
    const bool osxsave = (c >> 27) & 1;
    const bool avxBit = (c >> 28) & 1;
    // Vector registers wider than 128 bits are usable only when the
    // operating system saves them on a thread switch.
    const unsigned long long xcr0 = osxsave ? ReadXcr0() : 0;
    const bool ymmState = (xcr0 & 0x6) == 0x6;
    const bool zmmState = ymmState && (xcr0 & 0xE0) == 0xE0;
    f.avx = avxBit && ymmState;

    unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        f.avx2 = f.avx && ((b >> 5) & 1);
        f.bmi2 = (b >> 8) & 1;
        f.sha = (b >> 29) & 1;
        const bool avx512f = (b >> 16) & 1;
        const bool avx512vl = (b >> 31) & 1;
        f.avx512vl = f.avx && zmmState && avx512f && avx512vl;
        f.avx512f = f.avx && zmmState && avx512f;
    }
#endif
    return f;
}

} // namespace

const CpuFeatures& DetectedCpuFeatures() {
    static const CpuFeatures features = Detect();
    return features;
}
