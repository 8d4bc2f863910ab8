// Many elements at a time, for the verdicts: SSE2, which every x86-64
// processor has, chosen when building, and AVX2 where vectors() says so;
// elsewhere a plain loop serves. Each step only ever decides what the plain
// loop would, and the verdict takes any step that does not hold again one
// element at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bits.h"
#include "blocks.h"

#ifdef SYS_SSE2
#include <immintrin.h>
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

// Every byte of p[0..size) set to 0, 64 bytes a step: the library's
// memset stores a byte a step for some sizes (rep stosb), which the
// compiler would make of a plain loop, so the step says it is no memset.
inline void clear(void* p, std::size_t size) {
    unsigned char* b = static_cast<unsigned char*>(p);
    std::size_t i = 0;
    for (; size - i >= 64; i += 64) {
        __asm__("" : : "r"(b + i) : "memory");
        std::uint64_t zero[8] = {};
        std::memcpy(b + i, zero, sizeof zero);
    }
    for (; i < size; ++i) b[i] = 0;
}

// The first of the positions p[0], p[8], p[16], ... before `last` from
// which eight elements in a row are not all within 1 to `most` and marked
// (flags[v] nonzero), or `last`. `flags` has 3 bytes to spare after
// flags[most]. AVX2 reads the eight flags at once; elsewhere eight loads.
#ifdef SYS_SSE2
SYS_AVX2 inline const std::uint16_t* marked8_avx2(const std::uint16_t* p, const std::uint16_t* last, const bool* flags,
                                                   std::uint16_t most) {
    const __m256i low = _mm256_set1_epi32(1), high = _mm256_set1_epi32(most);
    for (; p < last; p += 8) {
        const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(low, v), _mm256_cmpgt_epi32(v, high));
        if (!_mm256_testz_si256(outside, outside)) break;
        const __m256i f = _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(flags), v, 1),
                                           _mm256_set1_epi32(0xFF));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(f, _mm256_setzero_si256())) != 0) break;
    }
    return p;
}
#endif
inline const std::uint16_t* marked8(const std::uint16_t* p, const std::uint16_t* last, const bool* flags, std::uint16_t most) {
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2) return marked8_avx2(p, last, flags, most);
#endif
    for (; p < last && within8(p, most); p += 8) {
        if (!(flags[p[0]] & flags[p[1]] & flags[p[2]] & flags[p[3]] & flags[p[4]] & flags[p[5]] & flags[p[6]] & flags[p[7]]))
            break;
    }
    return p;
}

// The move checkers' verdict, sixteen elements a step with AVX2 (eight
// elsewhere), each deciding what the eight-element steps above decide:
//  mark_known(flags, p, last, most)
//                            p + 8 m, m the blocks of eight from p before
//                            `last` that are all within 1 to `most`, up to
//                            the first that is not, each of their elements
//                            marked (flags[v] set);
//  marked16(p, last, flags, most)  marked8's answer;
//  reversed_run(a, b, count) 8 m, m the blocks of eight of the first `count`
//                            elements of b, up to the first that is not,
//                            that are the elements before a read backwards
//                            (b[i] is a[-1 - i]).
#ifdef SYS_SSE2
// An element less one (zero wraps to 65535) above most - 1 is outside.
SYS_AVX2 inline bool within16_avx2(const std::uint16_t* p, std::uint16_t most) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i over = _mm256_subs_epu16(_mm256_sub_epi16(v, _mm256_set1_epi16(1)), _mm256_set1_epi16(static_cast<short>(most - 1)));
    return _mm256_testz_si256(over, over) != 0;
}
SYS_AVX2 inline const std::uint16_t* mark_known_avx2(bool* flags, const std::uint16_t* p, const std::uint16_t* last,
                                                      std::uint16_t most) {
    for (; last - p >= 16 && within16_avx2(p, most); p += 16) {
        flags[p[0]] = flags[p[1]] = flags[p[2]] = flags[p[3]] = flags[p[4]] = flags[p[5]] = flags[p[6]] = flags[p[7]] = true;
        flags[p[8]] = flags[p[9]] = flags[p[10]] = flags[p[11]] = flags[p[12]] = flags[p[13]] = flags[p[14]] = flags[p[15]] = true;
    }
    return p;
}
// Each gathered flag is 0 or 1, so a lane of both halves' flags ANDed is 1
// only where both are.
SYS_AVX2 inline const std::uint16_t* marked16_avx2(const std::uint16_t* p, const std::uint16_t* last, const bool* flags,
                                                    std::uint16_t most) {
    // The first eight alone: where the scan stops at once, no more is read.
    if (p >= last || marked8_avx2(p, p + 1, flags, most) == p) return p;
    p += 8;
    const __m256i one = _mm256_set1_epi32(1);
    for (; last - p > 8; p += 16) {  // sixteen elements from p, as last + 7 ends them
        if (!within16_avx2(p, most)) return marked8_avx2(p, p + 1, flags, most);  // the first eight alone
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m256i f = _mm256_and_si256(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(flags), _mm256_cvtepu16_epi32(low), 1),
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(flags), _mm256_cvtepu16_epi32(high), 1));
        if (!_mm256_testc_si256(f, one)) return marked8_avx2(p, p + 1, flags, most);
    }
    return marked8_avx2(p, last, flags, most);
}
SYS_AVX2 inline std::size_t reversed_run_avx2(const std::uint16_t* a, const std::uint16_t* b, std::size_t count) {
    // Each 128-bit half's eight elements backwards, then the halves swapped.
    const __m256i backwards = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1,
                                               14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    std::size_t done = 0;
    for (; count - done >= 16; done += 16) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a - done - 16));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + done));
        const __m256i r = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(x, backwards), 0x4E);
        if (static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(r, y))) != 0xFFFFFFFFu) break;
    }
    return done;
}
#endif
inline const std::uint16_t* mark_known(bool* flags, const std::uint16_t* p, const std::uint16_t* last, std::uint16_t most) {
#ifdef SYS_SSE2
    if (last - p >= 16 && vectors() == Vectors::avx2) p = mark_known_avx2(flags, p, last, most);
#endif
    for (; last - p >= 8 && within8(p, most); p += 8)
        flags[p[0]] = flags[p[1]] = flags[p[2]] = flags[p[3]] = flags[p[4]] = flags[p[5]] = flags[p[6]] = flags[p[7]] = true;
    return p;
}
inline const std::uint16_t* marked16(const std::uint16_t* p, const std::uint16_t* last, const bool* flags, std::uint16_t most) {
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2) return marked16_avx2(p, last, flags, most);
#endif
    return marked8(p, last, flags, most);
}
inline std::size_t reversed_run(const std::uint16_t* a, const std::uint16_t* b, std::size_t count) {
    std::size_t done = 0;
#ifdef SYS_SSE2
    if (count >= 16 && vectors() == Vectors::avx2) done = reversed_run_avx2(a, b, count);
#endif
    while (count - done >= 8 && reversed8(a - done - 8, b + done)) done += 8;
    return done;
}

// Task 1's sight test over positions k = 0 to count - 1: position k blocks
// when rise * (k + 1) is not greater than (h[k] - base) * run, every
// product and difference 32-bit two's complement with wrap-around, compared
// signed. Gives how many block, and where the first does (-1: none).
struct Blocked {
    std::int32_t count, first;
};
inline std::uint32_t wrap_mul(std::uint32_t x, std::uint32_t y) { return x * y; }
// The test at position k one position at a time, as the checker takes it.
inline bool blocks_wrapped(const std::int32_t* h, std::int32_t k, std::int32_t base, std::uint32_t rise, std::int32_t run) {
    const std::uint32_t l = wrap_mul(rise, static_cast<std::uint32_t>(k + 1));
    const std::uint32_t r = wrap_mul(static_cast<std::uint32_t>(h[k]) - static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(run));
    return static_cast<std::int32_t>(l) <= static_cast<std::int32_t>(r);
}

#ifdef SYS_SSE2
// The AVX2 steps below take positions from 0 while a whole step is left
// and give the position they reached; the plain loop takes the rest.
SYS_AVX2 inline std::int32_t blocked_avx2(const std::int32_t* h, std::int32_t count, std::int32_t base, std::int32_t rise,
                                          std::int32_t run, Blocked& b) {
    const __m256i w = _mm256_set1_epi32(run), low = _mm256_set1_epi32(base);
    const __m256i step = _mm256_set1_epi32(static_cast<std::int32_t>(wrap_mul(static_cast<std::uint32_t>(rise), 8)));
    __m256i left = _mm256_mullo_epi32(_mm256_set1_epi32(rise), _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8));
    std::int32_t k = 0;
    for (; count - k >= 8; k += 8, left = _mm256_add_epi32(left, step)) {
        const __m256i right = _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + k)), low), w);
        const unsigned blocks = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(left, right)))) & 0xFF;
        if (blocks != 0) {
            if (b.count == 0) b.first = k + static_cast<std::int32_t>(bits::lowest(blocks));
            b.count += static_cast<std::int32_t>(bits::count(blocks));
        }
    }
    return k;
}
#endif
inline Blocked blocked(const std::int32_t* h, std::int32_t count, std::int32_t base, std::int32_t rise, std::int32_t run) {
    Blocked b{0, -1};
    std::int32_t k = 0;
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2) k = blocked_avx2(h, count, base, rise, run, b);
#endif
    for (; k < count; ++k)
        if (blocks_wrapped(h, k, base, static_cast<std::uint32_t>(rise), run) && b.count++ == 0) b.first = k;
    return b;
}

// The same test exactly: position k blocks when rise * (k + 1) is not
// greater than (h[k] - base) * run in whole numbers. rise is a difference of
// two heights and run below 5505, so both sides and base * run fit 47 bits;
// the test is taken as rise * (k + 1) + base * run against h[k] * run,
// whose product of two 32-bit numbers one AVX2 multiply gives exactly.
inline bool blocks_exact(const std::int32_t* h, std::int32_t k, std::int32_t base, std::int64_t rise, std::int32_t run) {
    return rise * (k + 1) + std::int64_t{base} * run <= std::int64_t{h[k]} * run;
}
#ifdef SYS_SSE2
SYS_AVX2 inline std::int32_t blocked_exact_avx2(const std::int32_t* h, std::int32_t count, std::int32_t base,
                                                std::int64_t rise, std::int32_t run, Blocked& b) {
    const std::int64_t start = rise + std::int64_t{base} * run;
    const __m256i w = _mm256_set1_epi64x(run), step = _mm256_set1_epi64x(4 * rise);
    __m256i left = _mm256_setr_epi64x(start, start + rise, start + 2 * rise, start + 3 * rise);
    std::int32_t k = 0;
    for (; count - k >= 4; k += 4, left = _mm256_add_epi64(left, step)) {
        const __m256i v = _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k)));
        const __m256i right = _mm256_mul_epi32(v, w);
        const unsigned blocks = ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(left, right)))) & 0xF;
        if (blocks != 0) {
            if (b.count == 0) b.first = k + static_cast<std::int32_t>(bits::lowest(blocks));
            b.count += static_cast<std::int32_t>(bits::count(blocks));
        }
    }
    return k;
}
#endif
inline Blocked blocked_exact(const std::int32_t* h, std::int32_t count, std::int32_t base, std::int64_t rise, std::int32_t run) {
    Blocked b{0, -1};
    std::int32_t k = 0;
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2) k = blocked_exact_avx2(h, count, base, rise, run, b);
#endif
    for (; k < count; ++k)
        if (blocks_exact(h, k, base, rise, run) && b.count++ == 0) b.first = k;
    return b;
}

// The first position k where the two tests above decide otherwise (the
// 32-bit one on rise as 32 bits wrap it), or -1 where they never do. The
// AVX2 step stops at the four positions that hold it, for the plain loop.
#ifdef SYS_SSE2
SYS_AVX2 inline std::int32_t first_parting_avx2(const std::int32_t* h, std::int32_t count, std::int32_t base,
                                                std::int64_t rise, std::int32_t run) {
    const std::int64_t start = rise + std::int64_t{base} * run;
    const std::uint32_t rise32 = static_cast<std::uint32_t>(rise);
    const __m256i w = _mm256_set1_epi64x(run), step = _mm256_set1_epi64x(4 * rise);
    __m256i left = _mm256_setr_epi64x(start, start + rise, start + 2 * rise, start + 3 * rise);
    const __m128i w32 = _mm_set1_epi32(run), low = _mm_set1_epi32(base);
    const __m128i step32 = _mm_set1_epi32(static_cast<std::int32_t>(wrap_mul(rise32, 4)));
    __m128i left32 = _mm_mullo_epi32(_mm_set1_epi32(static_cast<std::int32_t>(rise32)), _mm_setr_epi32(1, 2, 3, 4));
    std::int32_t k = 0;
    for (; count - k >= 4; k += 4, left = _mm256_add_epi64(left, step), left32 = _mm_add_epi32(left32, step32)) {
        const __m128i v32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        const __m256i right = _mm256_mul_epi32(_mm256_cvtepi32_epi64(v32), w);
        const __m128i right32 = _mm_mullo_epi32(_mm_sub_epi32(v32, low), w32);
        const unsigned exact = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(left, right))));
        const unsigned wrapped = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(left32, right32))));
        if (exact != wrapped) break;
    }
    return k;
}
#endif
inline std::int32_t first_parting(const std::int32_t* h, std::int32_t count, std::int32_t base, std::int64_t rise,
                                  std::int32_t run) {
    std::int32_t k = 0;
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2) k = first_parting_avx2(h, count, base, rise, run);
#endif
    for (; k < count; ++k)
        if (blocks_exact(h, k, base, rise, run) != blocks_wrapped(h, k, base, static_cast<std::uint32_t>(rise), run)) return k;
    return -1;
}


// Whether every element of p[0..count) lies within 1 to `most`.
inline bool all_within(const std::uint16_t* p, std::size_t count, std::uint16_t most) {
    std::size_t k = 0;
#ifdef SYS_SSE2
    if (vectors() == Vectors::avx2)
        for (; count - k >= 16; k += 16)
            if (!within16_avx2(p + k, most)) return false;
#endif
    for (; count - k >= 8; k += 8)
        if (!within8(p + k, most)) return false;
    for (; k < count; ++k)
        if (p[k] < 1 || p[k] > most) return false;
    return true;
}

// Where a table rises: bit k of words[k / 64] set where at[k - 1] < at[k],
// for k from 0 to count - 1 (at[-1] is the element before the first), and
// the rest of the last word clear; elements below 32768. Gives whether any
// of at[0..count) is 0. AVX2 takes 64 elements a step; elsewhere, and for
// the last of them, a plain loop.
#ifdef SYS_SSE2
SYS_AVX2 inline std::size_t rises_avx2(const std::uint16_t* at, std::size_t count, std::uint64_t* words, bool& zero) {
    __m256i zeros = _mm256_setzero_si256();
    std::size_t k = 0;
    for (; count - k >= 64; k += 64) {
        __m256i up[4];
        for (std::size_t j = 0; j < 4; ++j) {
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1 + k + 16 * j));
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k + 16 * j));
            up[j] = _mm256_cmpgt_epi16(here, before);
            zeros = _mm256_or_si256(zeros, _mm256_cmpeq_epi16(here, _mm256_setzero_si256()));
        }
        // Packing interleaves the two inputs' 64-bit quarters; the permute puts them back in order.
        const __m256i low = _mm256_permute4x64_epi64(_mm256_packs_epi16(up[0], up[1]), 0xD8);
        const __m256i high = _mm256_permute4x64_epi64(_mm256_packs_epi16(up[2], up[3]), 0xD8);
        words[k / 64] = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
                        std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    }
    zero = _mm256_testz_si256(zeros, zeros) == 0;
    return k;
}
#endif
inline bool rises(const std::uint16_t* at, std::size_t count, std::uint64_t* words) {
    std::size_t k = 0;
    bool zero = false;
#ifdef SYS_SSE2
    if (count >= 64 && vectors() == Vectors::avx2) k = rises_avx2(at, count, words, zero);
#endif
    for (; k < count; k += 64) {
        std::uint64_t w = 0;
        for (std::size_t i = k; i < count && i - k < 64; ++i) {
            zero |= at[i] == 0;
            w |= std::uint64_t{(at - 1)[i] < at[i]} << (i - k);
        }
        words[k / 64] = w;
    }
    return zero;
}

}  // namespace lanes

}  // namespace sys
