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
#endif

Vectors find() {
#if defined(SYS_KNOWN_FEATURES)
    // AVX2, BMI1 and BMI2 in CPUID 7's ebx (bits 5, 3, 8), POPCNT and
    // PCLMULQDQ in CPUID 1's ecx (bits 23, 1).
    if (active(1, 1, 5) && active(1, 1, 3) && active(1, 1, 8) && active(0, 2, 23) && active(0, 2, 1)) return Vectors::avx2;
    return Vectors::sse2;
#elif defined(SYS_SSE2)
    return Vectors::sse2;
#else
    return Vectors::bytes;
#endif
}

}  // namespace

Vectors vectors() {
    int v = widest.load(std::memory_order_relaxed);
    if (v == 0) {
        v = static_cast<int>(find()) + 1;
        widest.store(v, std::memory_order_relaxed);
    }
    const int most = allowed.load(std::memory_order_relaxed);
    return static_cast<Vectors>(v - 1 < most ? v - 1 : most);
}

void limit_vectors(Vectors most) { allowed.store(static_cast<int>(most), std::memory_order_relaxed); }

}  // namespace sys
