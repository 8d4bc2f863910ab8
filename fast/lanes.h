// The move verdict's fast ways over tables of 16-bit elements, eight
// elements a step: SSE2 where width.h builds it, a plain loop elsewhere.
// Each step only vouches for what the verdict's own loop would decide, and
// says how far (nothing where no fast way may be asked); the verdict takes
// the rest one element at a time. Uses width.h, nothing of the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "width.h"

#ifdef FAST_SSE2
#include <immintrin.h>
#endif

namespace fast {

namespace lanes {

// Whether each of the eight elements from p lies within 1 to `most`. SSE2:
// an element less one (zero wraps to 65535) is at most most - 1 when its
// saturated distance above most - 1 is zero.
inline bool within8(const std::uint16_t* p, std::uint16_t most) {
#ifdef FAST_SSE2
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
#ifdef FAST_SSE2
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

// Every byte of p[0..size) set to 0, 64 bytes a step: the library's
// memset stores a byte a step for some sizes (rep stosb), which the
// compiler would make of a plain loop, so the step says it is no memset.
inline void clear(void* p, std::size_t size) {
    if (!on()) {
        std::memset(p, 0, size);
        return;
    }
    unsigned char* b = static_cast<unsigned char*>(p);
    std::size_t i = 0;
    for (; size - i >= 64; i += 64) {
        __asm__("" : : "r"(b + i) : "memory");
        std::uint64_t zero[8] = {};
        std::memcpy(b + i, zero, sizeof zero);
    }
    for (; i < size; ++i) b[i] = 0;
}

// How many elements from p, in blocks of eight before `last`, are all
// within 1 to `most`, each of them then marked (flags[v] set): 8 m, m the
// blocks up to the first that is not.
inline std::size_t mark_known(bool* flags, const std::uint16_t* p, const std::uint16_t* last, std::uint16_t most) {
    if (!on()) return 0;
    const std::uint16_t* const from = p;
    for (; last - p >= 8 && within8(p, most); p += 8)
        flags[p[0]] = flags[p[1]] = flags[p[2]] = flags[p[3]] = flags[p[4]] = flags[p[5]] = flags[p[6]] = flags[p[7]] = true;
    return static_cast<std::size_t>(p - from);
}

// How many elements from p, in blocks of eight that start before `last`,
// are all within 1 to `most` and marked (flags[v] nonzero): 8 m, m the
// blocks up to the first that is not.
inline std::size_t marked(const std::uint16_t* p, const std::uint16_t* last, const bool* flags, std::uint16_t most) {
    if (!on()) return 0;
    const std::uint16_t* const from = p;
    for (; p < last && within8(p, most); p += 8) {
        if (!(flags[p[0]] & flags[p[1]] & flags[p[2]] & flags[p[3]] & flags[p[4]] & flags[p[5]] & flags[p[6]] & flags[p[7]]))
            break;
    }
    return static_cast<std::size_t>(p - from);
}

// How many of the first `count` elements of b, in blocks of eight and then
// of four, are the elements before a read backwards (b[i] is a[-1 - i]): up
// to the first block that is not.
inline std::size_t reversed_run(const std::uint16_t* a, const std::uint16_t* b, std::size_t count) {
    if (!on()) return 0;
    std::size_t done = 0;
    while (count - done >= 8 && reversed8(a - done - 8, b + done)) done += 8;
    while (count - done >= 4) {  // the four of a word, swapped end for end
        std::uint64_t x, y;
        std::memcpy(&x, a - done - 4, sizeof x);
        std::memcpy(&y, b + done, sizeof y);
        x = x >> 32 | x << 32;
        x = (x >> 16 & 0x0000FFFF0000FFFFull) | (x & 0x0000FFFF0000FFFFull) << 16;
        if (x != y) break;
        done += 4;
    }
    return done;
}

// How many of the first `count` elements of a and b are equal, up to the
// first that is not: all of them at once where they are.
inline std::size_t equal_run(const std::uint16_t* a, const std::uint16_t* b, std::size_t count) {
    if (!on()) return 0;
    if (std::memcmp(a, b, count * sizeof *a) == 0) return count;
    std::size_t k = 0;
    while (k < count && a[k] == b[k]) ++k;
    return k;
}

}  // namespace lanes

}  // namespace fast
