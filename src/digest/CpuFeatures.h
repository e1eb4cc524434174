// The processor features the digest engines can use, read once with CPUID
// (and XGETBV for the register state the operating system saves). On other
// processors, or compilers without <cpuid.h>, every feature reads as absent.
// Portable: no platform headers.
#pragma once

struct CpuFeatures {
    bool sse2 = false;
    bool ssse3 = false;
    bool sse41 = false;
    bool avx = false;  // with the YMM state enabled by the operating system
    bool avx2 = false; // likewise
    bool bmi2 = false;
    bool sha = false;      // SHA-1 and SHA-256 instructions
    bool avx512vl = false; // AVX-512 F and VL, with the ZMM state enabled
    bool avx512f = false;  // AVX-512 F, with the ZMM state enabled
    bool pclmul = false;   // carry-less multiplication
};

const CpuFeatures& DetectedCpuFeatures();

// 1 on x86 builds whose compiler can target these features per function.
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
#define QUILL_DIGEST_X86 1
#else
#define QUILL_DIGEST_X86 0
#endif
