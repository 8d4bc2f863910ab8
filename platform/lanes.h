// Eight 16-bit elements at a time, for the move checkers' verdict: SSE2,
// which every x86-64 processor has, chosen when building; elsewhere a plain
// loop serves.
#pragma once

#include <cstdint>

#include "bits.h"

#ifdef SYS_SSE2
#include <emmintrin.h>
#endif

namespace sys {

namespace lanes {

// Whether each of the eight elements from p lies within 1 to `most`. SSE2:
// an element less one (zero wraps to 65535) is at most most - 1 when its
// saturated distance above most - 1 is zero.
inline bool within8(const std::uint16_t* p, std::uint16_t most) {
#ifdef SYS_SSE2
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i over = _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(1)), _mm_set1_epi16(static_cast<short>(most - 1)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xFFFF;
#else
    bool all = true;
    for (int i = 0; i < 8; ++i) all &= p[i] >= 1 && p[i] <= most;
    return all;
#endif
}

// Whether the eight elements from a, read backwards, are the eight from b.
inline bool reversed8(const std::uint16_t* a, const std::uint16_t* b) {
#ifdef SYS_SSE2
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    x = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0x1B), 0x1B), 0x4E);
    return _mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) == 0xFFFF;
#else
    bool all = true;
    for (int i = 0; i < 8; ++i) all &= a[7 - i] == b[i];
    return all;
#endif
}

}  // namespace lanes

}  // namespace sys
