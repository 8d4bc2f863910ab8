// The readers' 64-byte steps: which bytes are of each kind a reader names,
// one bit a byte (bit i for p[i]), and the values of the runs of digits
// that end in them. Two widths do the same work:
//   Bytes  a byte loop, wherever SSE2 is absent (and CHECKERS_PORTABLE);
//   Sse2   16 bytes a step, on every x86-64 processor.
// A reader writes its step once, as a template over the width; width.h
// says which one runs. Uses bits.h and digits.h, nothing of the system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bits.h"
#include "digits.h"
#include "width.h"

#ifdef FAST_SSE2
#include <immintrin.h>
#endif

namespace fast {

namespace block {

constexpr unsigned size = 64;

// A kind of byte: the bytes from Low to High of any of its ranges.
template <unsigned char Low, unsigned char High = Low>
struct Range {
    static_assert(Low <= High && High - Low < 255, "a range of some bytes, not all");
};
template <class... Ranges>
struct Kind {};

template <unsigned char Low, unsigned char High>
constexpr bool is(unsigned char c, Range<Low, High>) {
    return c >= Low && c <= High;
}
template <class... Ranges>
constexpr bool is(unsigned char c, Kind<Ranges...>) {
    return (is(c, Ranges{}) || ...);
}

template <std::size_t N>
using Masks = std::array<std::uint64_t, N>;

using Digit = Kind<Range<'0', '9'>>;

// Masks of 16 bytes that keep the last n: keep.bytes[n][i] is 0xFF for i >= 16 - n.
struct Keep {
    alignas(16) unsigned char bytes[17][16];
};
constexpr Keep make_keep() {
    Keep k{};
    for (int n = 0; n <= 16; ++n)
        for (int i = 16 - n; i < 16; ++i) k.bytes[n][i] = 0xFF;
    return k;
}
inline constexpr Keep keep = make_keep();

// The operations every width has:
//   first(x)               the place of the lowest set bit of x, or 64;
//   place(x)               the same as a size;
//   odd(x)                 each bit the parity of x's bits up to it;
//   masks<Kinds...>(p)     the 64 bytes from p, one mask a kind;
//   like<K, Swap>(p, back) the 64 bytes from p against those `back` bytes
//                          before each (back at most 64, and those bytes
//                          readable): [0] where a byte is the same or both
//                          are digits, [1] where it is the one before xor
//                          Swap, [2] where it is of kind K;
//   before(q, n)           the value of the n digits (1 to 16) that end right
//                          before q, reading the 16 bytes before q;
//   before2(q, n, r, m)    before(q, n) and before(r, m) at once;
//   fours(base, ends, to)  the values of eight numbers of at most four digits,
//                          each the run of digits that ends right before
//                          base + ends[k] (its four bytes before are read), into to[k];
//   signed4(p, s, n, count, to)
//                          the values of the first `count` (1 or more; four
//                          at most) of four numbers, each n[k] digits (at
//                          most 15) from p + s[k], negated after a "-" at
//                          p + s[k] - 1, into to[k] as 32 bits, if the digits
//                          of each are worth at most 4294967295; false, and
//                          to[] as it may be, where one is not. The 16 bytes
//                          from each p + s[k] - 1 are read; a lane from
//                          `count` on may have s[k] up to 64 and n[k] up to
//                          64 - s[k], and may be found not to fit;
//   split(values, ends, count, ones, zeros, to_ones, to_zeros)
//                          the `count` values into two lists by bit ends[k]
//                          of `ones`: each into to_ones[] where it is set,
//                          else into to_zeros[], in their order; the numbers
//                          of each kind added to the two counts. Up to eight
//                          places past each list's end may be written.

// signed4 for a width that values one number at a time, by W::before.
template <class W>
bool signed4_one_by_one(const unsigned char* p, const std::size_t (&s)[4], const std::size_t (&n)[4], std::size_t count,
                        std::int32_t* to) {
    for (std::size_t k = 0; k < count && k < 4; ++k) {
        const std::uint64_t v = W::before(p + s[k] + n[k], static_cast<unsigned>(n[k]));
        if (v > UINT32_MAX) return false;
        const std::uint32_t u = static_cast<std::uint32_t>(v), negative = 0u - std::uint32_t{(p + s[k])[-1] == '-'};
        to[k] = static_cast<std::int32_t>((u ^ negative) - negative);
    }
    return true;
}

struct Bytes {
    // The place of the lowest set bit, or 64 when none is.
    static unsigned first(std::uint64_t x) { return x == 0 ? size : bits::lowest(x); }
    static std::size_t place(std::uint64_t x) { return first(x); }

    static std::uint64_t odd(std::uint64_t x) {
        x ^= x << 1;
        x ^= x << 2;
        x ^= x << 4;
        x ^= x << 8;
        x ^= x << 16;
        return x ^ x << 32;
    }

    template <class... Kinds>
    static Masks<sizeof...(Kinds)> masks(const unsigned char* p) {
        Masks<sizeof...(Kinds)> m{};
        for (unsigned i = 0; i < size; ++i) {
            std::size_t k = 0;
            ((m[k++] |= std::uint64_t{is(p[i], Kinds{})} << i), ...);
        }
        return m;
    }

    template <class K, unsigned char Swap>
    static Masks<3> like(const unsigned char* p, unsigned back) {
        Masks<3> m{};
        for (unsigned i = 0; i < size; ++i) {
            const unsigned char x = p[i], y = p[static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(back)];
            m[0] |= std::uint64_t{x == y || (is(x, Digit{}) && is(y, Digit{}))} << i;
            m[1] |= std::uint64_t{x == (y ^ Swap)} << i;
            m[2] |= std::uint64_t{is(x, K{})} << i;
        }
        return m;
    }

    static std::uint64_t before(const unsigned char* q, unsigned n) {
        // Each word's first byte is its most significant digit; the bytes
        // before the number are cleared, so they count as leading zeros.
        std::uint64_t low = digits::above_zero(digits::load(q - 8));
        std::uint64_t high = digits::above_zero(digits::load(q - 16));
        if (n < 8) low &= ~std::uint64_t{0} << (8 * (8 - n));
        high = n <= 8 ? 0 : n == 16 ? high : high & ~std::uint64_t{0} << (8 * (16 - n));
        return digits::value(high) * 100000000 + digits::value(low);
    }

    static std::pair<std::uint64_t, std::uint64_t> before2(const unsigned char* q, unsigned n, const unsigned char* r, unsigned m) {
        return {before(q, n), before(r, m)};
    }

    static bool signed4(const unsigned char* p, const std::size_t (&s)[4], const std::size_t (&n)[4], std::size_t count,
                        std::int32_t* to) {
        return signed4_one_by_one<Bytes>(p, s, n, count, to);
    }

    static void fours(const unsigned char* base, const std::int32_t* ends, std::uint16_t* to) {
        for (int k = 0; k < 8; ++k) {
            std::uint64_t d = digits::above_zero(digits::load4(base + ends[k] - 4));
            std::uint64_t others = digits::others(d) & 0x80808080u;  // the last byte is a digit
            if (others != 0) d &= ~std::uint64_t{0} << (bits::highest(others) + 1);
            to[k] = static_cast<std::uint16_t>(digits::value4(d));
        }
    }

    static void split(const std::uint16_t* values, const std::int32_t* ends, unsigned count, std::uint64_t ones,
                      std::uint16_t* to_ones, std::uint16_t* to_zeros, unsigned& set, unsigned& clear) {
        // Each into both lists at the next place of each: only the one its
        // bit names moves on, and the other's place is written again.
        for (unsigned k = 0; k < count; ++k) {
            const unsigned b = static_cast<unsigned>(ones >> ends[k] & 1);
            to_ones[set] = to_zeros[clear] = values[k];
            set += b;
            clear += b ^ 1;
        }
    }
};

#ifdef FAST_SSE2

struct Sse2 {
    static unsigned first(std::uint64_t x) { return x == 0 ? size : bits::lowest(x); }
    static std::size_t place(std::uint64_t x) { return first(x); }
    static std::uint64_t odd(std::uint64_t x) { return Bytes::odd(x); }

    // Signed compares: a byte plus 0x80 - Low lies from -128 up to
    // -128 + (High - Low) when it is in the range.
    template <unsigned char Low, unsigned char High>
    static __m128i in(__m128i x, Range<Low, High>) {
        if constexpr (Low == High) return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(Low)));
        else return _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(-127 + (High - Low))),
                              _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - Low))));
    }
    template <class First, class... Ranges>
    static __m128i in(__m128i x, Kind<First, Ranges...>) {
        __m128i m = in(x, First{});
        ((m = _mm_or_si128(m, in(x, Ranges{}))), ...);
        return m;
    }

    template <class... Kinds>
    static Masks<sizeof...(Kinds)> masks(const unsigned char* p) {
        Masks<sizeof...(Kinds)> m{};
        for (unsigned step = 0; step < size; step += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + step));
            std::size_t k = 0;
            ((m[k++] |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(in(x, Kinds{})))} << step), ...);
        }
        return m;
    }

    template <class K, unsigned char Swap>
    static Masks<3> like(const unsigned char* p, unsigned back) {
        Masks<3> m{};
        const __m128i flip = _mm_set1_epi8(static_cast<char>(Swap));
        for (unsigned step = 0; step < size; step += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + step));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + step - back));
            const __m128i same = _mm_or_si128(_mm_cmpeq_epi8(x, y), _mm_and_si128(in(x, Digit{}), in(y, Digit{})));
            m[0] |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(same))} << step;
            m[1] |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_xor_si128(y, flip))))} << step;
            m[2] |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(in(x, K{})))} << step;
        }
        return m;
    }

    // The values of the 32-bit lanes, each four bytes of digits less '0'
    // (the first the most significant). Each 16-bit lane holds two digits a,
    // b; times 1 + 10 * 256 its high byte is 10 a + b. The first pair of a
    // lane is taken twice and weighed 50, as a factor the same for all lanes
    // would be traded by the compiler for shifts and adds.
    static __m128i pairs(__m128i x) {
        return _mm_srli_epi16(_mm_mullo_epi16(x, _mm_set1_epi32(2 * (1 + 10 * 256) | (1 + 10 * 256) << 16)), 8);
    }
    static __m128i quads(__m128i x) { return _mm_madd_epi16(pairs(x), _mm_set1_epi32(50 | 1 << 16)); }

    static std::uint64_t before(const unsigned char* q, unsigned n) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 16));
        x = _mm_and_si128(_mm_sub_epi8(x, _mm_set1_epi8('0')),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(keep.bytes[n])));
        // Four groups of four digits, then two of eight, then one.
        const __m128i groups = quads(x);
        const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(groups, groups), _mm_set1_epi32(10000 | 1 << 16));
        const __m128i v = _mm_add_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(100000000)), _mm_srli_epi64(eights, 32));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
    }

    static std::pair<std::uint64_t, std::uint64_t> before2(const unsigned char* q, unsigned n, const unsigned char* r, unsigned m) {
        return {before(q, n), before(r, m)};
    }

    static bool signed4(const unsigned char* p, const std::size_t (&s)[4], const std::size_t (&n)[4], std::size_t count,
                        std::int32_t* to) {
        return signed4_one_by_one<Sse2>(p, s, n, count, to);
    }

    // The values of four lanes of four bytes that each end in a digit: each
    // lane keeps its bytes from its last one that is not a digit on (a
    // digit's flag and all after it in the lane, twice), less '0'.
    static __m128i last_digits(__m128i x) {
        __m128i d = in(x, Digit{});
        d = _mm_and_si128(d, _mm_or_si128(_mm_srli_epi32(d, 8), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
        d = _mm_and_si128(d, _mm_or_si128(_mm_srli_epi32(d, 16), _mm_set1_epi32(static_cast<int>(0xFFFF0000u))));
        return quads(_mm_and_si128(_mm_sub_epi8(x, _mm_set1_epi8('0')), d));
    }

    static void fours(const unsigned char* base, const std::int32_t* ends, std::uint16_t* to) {
        auto word = [base, ends](int k) {
            std::int32_t w;
            std::memcpy(&w, base + ends[k] - 4, sizeof w);
            return _mm_cvtsi32_si128(w);
        };
        const __m128i low = _mm_unpacklo_epi64(_mm_unpacklo_epi32(word(0), word(1)), _mm_unpacklo_epi32(word(2), word(3)));
        const __m128i high = _mm_unpacklo_epi64(_mm_unpacklo_epi32(word(4), word(5)), _mm_unpacklo_epi32(word(6), word(7)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(last_digits(low), last_digits(high)));
    }

    static void split(const std::uint16_t* values, const std::int32_t* ends, unsigned count, std::uint64_t ones,
                      std::uint16_t* to_ones, std::uint16_t* to_zeros, unsigned& set, unsigned& clear) {
        Bytes::split(values, ends, count, ones, to_ones, to_zeros, set, clear);
    }
};

#endif

// The one place a reader's step is given its width: Step::at<W>(args...)
// for the width the fast ways read at (width.h), or `none` where no fast
// way may be asked.
template <class Step, class R, class... Args>
R step(R none, Args... args) {
    switch (width()) {
#ifdef FAST_SSE2
    case Width::sse2: return Step::template at<Sse2>(args...);
#endif
    case Width::bytes: return Step::template at<Bytes>(args...);
    default: return none;
    }
}

}  // namespace block
}  // namespace fast
