#include "blocks.h"

#include <atomic>

// The GNU C library (from 2.33, which brings this header) asks the processor
// at start-up and keeps its answer, which this function gives: a leaf of
// the CPUID instruction, what the processor has and what the system lets
// run. Declared here after its manual, as its header does not compile in
// clang's C++.
#if defined(SYS_SSE2) && defined(__linux__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#define SYS_KNOWN_FEATURES 1
extern "C" {
struct cpuid_feature {
    unsigned int cpuid_array[4];
    unsigned int active_array[4];
};
const cpuid_feature* __x86_get_cpuid_feature_leaf(unsigned int leaf);  // NOLINT(bugprone-reserved-identifier)
}
#endif
#endif
#if defined(SYS_SSE2) && !defined(SYS_KNOWN_FEATURES)
#include <cpuid.h>
#endif

namespace sys {

namespace {

// What the processor allows, found once; 0 not yet.
std::atomic<int> widest{0};
std::atomic<int> allowed{static_cast<int>(Vectors::avx2)};

#if defined(SYS_KNOWN_FEATURES)
// Whether the feature at `bit` of register `reg` (eax 0 to edx 3) of the
// C library's leaf (0 for CPUID 1, 1 for CPUID 7) may be used.
bool active(unsigned leaf, unsigned reg, unsigned bit) {
    return (__x86_get_cpuid_feature_leaf(leaf)->active_array[reg] >> bit & 1) != 0;
}

Vectors find() {
    // AVX2, BMI1 and BMI2 in CPUID 7's ebx (bits 5, 3, 8), POPCNT and
    // PCLMULQDQ in CPUID 1's ecx (bits 23, 1).
    if (active(1, 1, 5) && active(1, 1, 3) && active(1, 1, 8) && active(0, 2, 23) && active(0, 2, 1)) return Vectors::avx2;
    return Vectors::sse2;
}
#elif defined(SYS_SSE2)
// Bytes enough for the AVX2 steps to save what the asking costs where it
// is slowest: some 200 instructions a step of 64 bytes, 100,000 in all,
// against three CPUID instructions of some 12 us each.
constexpr std::size_t worth_asking = std::size_t{32} << 10;

Vectors find() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 7) return Vectors::sse2;
    // CPUID 1's ecx: PCLMULQDQ (bit 1), POPCNT (23), OSXSAVE (27), AVX (28).
    __cpuid(1, a, b, c, d);
    if ((c >> 1 & 1) == 0 || (c >> 23 & 1) == 0 || (c >> 27 & 1) == 0 || (c >> 28 & 1) == 0) return Vectors::sse2;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6) return Vectors::sse2;  // the system does not keep the wide registers
    // CPUID 7's ebx: BMI1 (bit 3), AVX2 (5), BMI2 (8).
    __cpuid_count(7, 0, a, b, c, d);
    return (b >> 3 & 1) != 0 && (b >> 5 & 1) != 0 && (b >> 8 & 1) != 0 ? Vectors::avx2 : Vectors::sse2;
}
#endif

// v, or `allowed` if that is narrower.
Vectors within_allowed(Vectors v) {
    const int most = allowed.load(std::memory_order_relaxed);
    return static_cast<int>(v) < most ? v : static_cast<Vectors>(most);
}

}  // namespace

Vectors vectors(std::size_t ahead) {
    int v = widest.load(std::memory_order_relaxed);
    if (v == 0) {
#if defined(SYS_KNOWN_FEATURES)
        static_cast<void>(ahead);
        v = static_cast<int>(find()) + 1;
#elif defined(SYS_SSE2)
        if (ahead < worth_asking) return within_allowed(Vectors::sse2);  // not asked yet
        v = static_cast<int>(find()) + 1;
#else
        static_cast<void>(ahead);
        v = static_cast<int>(Vectors::bytes) + 1;
#endif
        widest.store(v, std::memory_order_relaxed);
    }
    return within_allowed(static_cast<Vectors>(v - 1));
}

void limit_vectors(Vectors most) { allowed.store(static_cast<int>(most), std::memory_order_relaxed); }

}  // namespace sys
