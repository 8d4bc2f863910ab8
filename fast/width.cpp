#include "width.h"

#include <atomic>

// The GNU C library (from 2.33, which brings this header) asks the processor
// at start-up and keeps its answer, which this function gives: a leaf of
// the CPUID instruction, what the processor has and what the system lets
// run. Declared here after its manual, as its header does not compile in
// clang's C++.
#if defined(FAST_SSE2) && defined(__linux__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#define FAST_KNOWN_FEATURES 1
extern "C" {
struct cpuid_feature {
    unsigned int cpuid_array[4];
    unsigned int active_array[4];
};
const cpuid_feature* __x86_get_cpuid_feature_leaf(unsigned int leaf);  // NOLINT(bugprone-reserved-identifier)
}
#endif
#endif
#if defined(FAST_SSE2) && !defined(FAST_KNOWN_FEATURES)
#include <cpuid.h>
#endif

namespace fast {

namespace {

#ifndef CHECKERS_RULES_ONLY
std::atomic<int> allowed{static_cast<int>(built)};
#endif

#ifdef FAST_SSE2
// Whether the processor has AVX2 and the system keeps its registers: CPUID
// 7's ebx bit 5, and, asked directly, CPUID 1's OSXSAVE (ecx bit 27) and
// AVX (bit 28) with the wide registers kept (XGETBV).
bool find_avx2() {
#if defined(FAST_KNOWN_FEATURES)
    return (__x86_get_cpuid_feature_leaf(1)->active_array[1] >> 5 & 1) != 0;
#else
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid(1, a, b, c, d);
    if ((c >> 27 & 1) == 0 || (c >> 28 & 1) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b >> 5 & 1) != 0;
#endif
}

std::atomic<int> avx2{-1};  // not asked yet
#endif

}  // namespace

#ifndef CHECKERS_RULES_ONLY
Width width() { return static_cast<Width>(allowed.load(std::memory_order_relaxed)); }

void limit_width(Width most) {
    allowed.store(static_cast<int>(most < built ? most : built), std::memory_order_relaxed);
}
#endif

bool floods_wide() {
#ifdef FAST_SSE2
    int known = avx2.load(std::memory_order_relaxed);
    if (known < 0) {
        known = find_avx2() ? 1 : 0;
        avx2.store(known, std::memory_order_relaxed);
    }
    return known == 1 && width() == Width::sse2;
#else
    return false;
#endif
}

}  // namespace fast
