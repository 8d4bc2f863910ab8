// The readers' fast ways look at 64 bytes at once: which bytes are of each
// kind a reader names, one bit a byte (bit i for p[i]), and the values of
// the runs of digits that end in them. Three widths do the same work:
//   Bytes  a byte loop, wherever the others cannot run (and CHECKERS_PORTABLE);
//   Sse2   16 bytes a step, on every x86-64 processor;
//   Avx2   32 bytes a step, where vectors() says the processor has AVX2.
// A reader writes its step once, as a template over the width, and builds
// it once for each (SYS_STEP, SYS_AVX2_STEP); vectors() picks the one to run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bits.h"
#include "digits.h"

#ifdef SYS_SSE2
#include <immintrin.h>
#endif

namespace sys {

// How wide the readers' steps may go on this processor; `rules` is none at
// all, every byte read by the byte rules (the tests' reference).
enum class Vectors { rules, bytes, sse2, avx2 };
// AVX2 where the processor has it (with BMI1, BMI2, POPCNT and PCLMULQDQ,
// which come with it) and the system keeps its registers; else SSE2 on
// x86-64, and the byte loops elsewhere. The GNU C library (2.33 and later)
// keeps the processor's answer from its start, so that asking costs
// nothing. Without it the processor is asked itself, once, and only by a
// reader with `ahead` bytes before it that are worth the asking (three
// CPUID instructions, some 12 us each in a virtual machine); until then,
// SSE2 on x86-64.
Vectors vectors(std::size_t ahead = 0);
// No wider than `most` from now on: for the tests, which run every width.
void limit_vectors(Vectors most);

// A reader's step, built as it is, or for AVX2; each inlines all it calls.
#define SYS_STEP __attribute__((flatten))
#ifdef SYS_SSE2
#define SYS_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt,pclmul")))
#define SYS_AVX2_STEP __attribute__((target("avx2,bmi,bmi2,popcnt,pclmul"), flatten))
#endif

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

// The vector operations that tell a kind by compares: one for a single
// byte, two for a range of them, one to join each range to the others.
template <unsigned char Low, unsigned char High>
constexpr unsigned compares(Range<Low, High>) {
    return Low == High ? 1 : 2;
}
template <class... Ranges>
constexpr unsigned compares(Kind<Ranges...>) {
    return ((compares(Ranges{}) + 1) + ...) - 1;
}

template <std::size_t N>
using Masks = std::array<std::uint64_t, N>;

using Digit = Kind<Range<'0', '9'>>;

// The kinds of a step as one byte a byte, for a table lookup of its two
// halves: each kind is some boxes of (low halves, one or more high halves),
// a bit each, and a byte's class is the bits its low half and its high
// half both have. Kinds that need more than 8 boxes are told by compares.
template <std::size_t N>
struct Classes {
    unsigned char low[16], high[16];
    unsigned char bits[N];  // each kind's bits in the class
    unsigned used;          // boxes, from the top bit down
};

template <std::size_t N, class K>
constexpr void add_kind(Classes<N>& t, std::size_t kind, K) {
    std::uint16_t boxes[16] = {};
    unsigned box_bit[16] = {};
    unsigned count = 0;
    for (unsigned h = 0; h < 16; ++h) {
        std::uint16_t lows = 0;
        for (unsigned l = 0; l < 16; ++l)
            if (is(static_cast<unsigned char>(h * 16 + l), K{})) lows = static_cast<std::uint16_t>(lows | 1u << l);
        if (lows == 0) continue;
        unsigned b = 0;
        while (b < count && boxes[b] != lows) ++b;
        if (b == count) {  // a new box
            boxes[count] = lows;
            box_bit[count++] = t.used < 8 ? 7 - t.used : 0;
            if (t.used++ >= 8) continue;
            for (unsigned l = 0; l < 16; ++l)
                if (lows >> l & 1) t.low[l] = static_cast<unsigned char>(t.low[l] | 1u << box_bit[b]);
        }
        if (t.used > 8) continue;
        t.high[h] = static_cast<unsigned char>(t.high[h] | 1u << box_bit[b]);
        t.bits[kind] = static_cast<unsigned char>(t.bits[kind] | 1u << box_bit[b]);
    }
}

template <class... Kinds>
constexpr Classes<sizeof...(Kinds)> make_classes() {
    Classes<sizeof...(Kinds)> t{};
    std::size_t kind = 0;
    (add_kind(t, kind++, Kinds{}), ...);
    return t;
}

template <class... Kinds>
inline constexpr Classes<sizeof...(Kinds)> classes = make_classes<Kinds...>();

// Whether Avx2 tells these kinds by the table: a lookup costs about seven
// operations a register, and one or two for each kind, so kinds that fewer
// compares tell (or that need more than 8 boxes) are told by compares.
template <class... Kinds>
inline constexpr bool tabled = classes<Kinds...>.used <= 8 && (compares(Kinds{}) + ...) > 7 + sizeof...(Kinds);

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

#ifdef SYS_SSE2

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

// For Avx2's split: the byte shuffle that moves the 16-bit lanes of a mask's
// set bits, in their order, to the front of a register.
struct Packs {
    alignas(16) unsigned char bytes[256][16];
};
constexpr Packs make_packs() {
    Packs t{};
    for (std::size_t m = 0; m < 256; ++m) {
        std::size_t to = 0;
        for (std::size_t lane = 0; lane < 8; ++lane) {
            if (m >> lane & 1) {
                t.bytes[m][2 * to] = static_cast<unsigned char>(2 * lane);
                t.bytes[m][2 * to + 1] = static_cast<unsigned char>(2 * lane + 1);
                ++to;
            }
        }
        for (; to < 8; ++to) t.bytes[m][2 * to] = t.bytes[m][2 * to + 1] = 0x80;
    }
    return t;
}
inline constexpr Packs packs = make_packs();

// For Avx2's signed4: the byte shuffle that moves the n digits (at most 15)
// after a lane's first byte to its end and clears the bytes before them is
// the 16 bytes from shifts.bytes + n, as byte j takes byte j + n - 15; the
// table goes on to n = 64, for the lanes past the last number.
struct Shifts {
    unsigned char bytes[80];
};
constexpr Shifts make_shifts() {
    Shifts t{};
    for (unsigned m = 0; m < 80; ++m) t.bytes[m] = m >= 16 && m < 31 ? static_cast<unsigned char>(m - 15) : 0x80;
    return t;
}
inline constexpr Shifts shifts = make_shifts();

// signed4's other constants, in memory as Splat's are: the shuffle that
// spreads each 64-bit lane's first byte over its lane, the order that takes
// each lane's low half, and the high halves.
struct Signed4 {
    alignas(32) unsigned char spread[32];
    alignas(32) std::int32_t order[8];
    alignas(32) std::uint32_t high[8];
};
constexpr Signed4 make_signed4() {
    Signed4 t{};
    for (unsigned j = 0; j < 32; ++j) t.spread[j] = static_cast<unsigned char>(j & 8);
    for (int k = 0; k < 8; ++k) {
        t.order[k] = 2 * (k & 3);
        t.high[k] = k & 1 ? 0xFFFFFFFFu : 0;
    }
    return t;
}
inline Signed4 signed4_constants = make_signed4();

// Avx2's constants, 32 bytes each in memory. Not const: a constant it
// knows, the compiler builds from an immediate, again at every step (three
// instructions); one it must read is an operand of the instruction that
// uses it. Nothing writes them.
template <std::uint32_t Word>
struct Splat {
    alignas(32) std::uint32_t words[8];
};
template <std::uint32_t Word>
constexpr Splat<Word> make_splat() {
    Splat<Word> t{};
    for (std::uint32_t& w : t.words) w = Word;
    return t;
}
template <std::uint32_t Word>
inline Splat<Word> splat = make_splat<Word>();

struct Avx2 {
    template <std::uint32_t Word>
    SYS_AVX2 static __m256i word() {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(splat<Word>.words));
    }
    template <unsigned char Byte>
    SYS_AVX2 static __m256i byte() {
        return word<Byte * 0x01010101u>();
    }

    // With BMI a bit scan gives 64 for no bit at all.
    SYS_AVX2 static unsigned first(std::uint64_t x) { return static_cast<unsigned>(_tzcnt_u64(x)); }
    SYS_AVX2 static std::size_t place(std::uint64_t x) { return _tzcnt_u64(x); }
    // A carry-less product by all ones sums each bit's lower bits mod 2.
    SYS_AVX2 static std::uint64_t odd(std::uint64_t x) {
        const __m128i v = _mm_set_epi64x(0, static_cast<long long>(x));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_clmulepi64_si128(v, _mm_set1_epi8(-1), 0)));
    }

    template <unsigned char Low, unsigned char High>
    SYS_AVX2 static __m256i in(__m256i x, Range<Low, High>) {
        if constexpr (Low == High) return _mm256_cmpeq_epi8(x, byte<Low>());
        else return _mm256_cmpgt_epi8(byte<static_cast<unsigned char>(-127 + (High - Low))>(), _mm256_add_epi8(x, byte<static_cast<unsigned char>(0x80 - Low)>()));
    }
    template <class First, class... Ranges>
    SYS_AVX2 static __m256i in(__m256i x, Kind<First, Ranges...>) {
        __m256i m = in(x, First{});
        ((m = _mm256_or_si256(m, in(x, Ranges{}))), ...);
        return m;
    }

    // The bytes of a kind, from the classes: one bit, at the top or moved
    // there, or any of several.
    template <unsigned char Bits>
    SYS_AVX2 static std::uint32_t kind(__m256i c) {
        if constexpr (Bits == 0x80) {
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(c));
        } else if constexpr ((Bits & (Bits - 1)) == 0) {
            constexpr int up = Bits >= 0x40 ? 1 : Bits >= 0x20 ? 2 : Bits >= 0x10 ? 3 : Bits >= 8 ? 4 : Bits >= 4 ? 5 : Bits >= 2 ? 6 : 7;
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(c, up)));
        } else {
            const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(c, byte<Bits>()), _mm256_setzero_si256());
            return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
        }
    }

    template <class... Kinds, std::size_t... K>
    SYS_AVX2 static Masks<sizeof...(Kinds)> masks(const unsigned char* p, std::index_sequence<K...>) {
        constexpr const Classes<sizeof...(Kinds)>& t = classes<Kinds...>;
        Masks<sizeof...(Kinds)> m{};
        if constexpr (tabled<Kinds...>) {
            const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.low)));
            const __m256i high = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.high)));
            const __m256i halves = byte<0x0F>();
            for (unsigned step = 0; step < size; step += 32) {
                const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + step));
                const __m256i c = _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(x, halves)),
                                                   _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(x, 4), halves)));
                ((m[K] |= std::uint64_t{kind<t.bits[K]>(c)} << step), ...);
            }
        } else {
            for (unsigned step = 0; step < size; step += 32) {
                const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + step));
                ((m[K] |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(in(x, Kinds{})))} << step), ...);
            }
        }
        return m;
    }
    template <class... Kinds>
    SYS_AVX2 static Masks<sizeof...(Kinds)> masks(const unsigned char* p) {
        return masks<Kinds...>(p, std::index_sequence_for<Kinds...>{});
    }

    template <class K, unsigned char Swap>
    SYS_AVX2 static Masks<3> like(const unsigned char* p, unsigned back) {
        Masks<3> m{};
        const __m256i flip = byte<Swap>();
        for (unsigned step = 0; step < size; step += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + step));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + step - back));
            const __m256i same = _mm256_or_si256(_mm256_cmpeq_epi8(x, y), _mm256_and_si256(in(x, Digit{}), in(y, Digit{})));
            m[0] |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(same))} << step;
            m[1] |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_xor_si256(y, flip))))}
                    << step;
            m[2] |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(in(x, K{})))} << step;
        }
        return m;
    }

    // As Sse2's, with the pairs of digits weighed by one multiply-add.
    SYS_AVX2 static std::uint64_t before(const unsigned char* q, unsigned n) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 16));
        x = _mm_and_si128(_mm_sub_epi8(x, _mm_set1_epi8('0')),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(keep.bytes[n])));
        const __m128i groups = _mm_madd_epi16(_mm_maddubs_epi16(x, _mm_set1_epi16(10 | 1 << 8)), _mm_set1_epi32(100 | 1 << 16));
        const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(groups, groups), _mm_set1_epi32(10000 | 1 << 16));
        const __m128i v = _mm_add_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(100000000)), _mm_srli_epi64(eights, 32));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
    }

    // The two in the halves of one register.
    SYS_AVX2 static std::pair<std::uint64_t, std::uint64_t> before2(const unsigned char* q, unsigned n, const unsigned char* r,
                                                                     unsigned m) {
        __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 16))),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(r - 16)), 1);
        const __m256i kept = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(keep.bytes[n]))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(keep.bytes[m])), 1);
        x = _mm256_and_si256(_mm256_sub_epi8(x, byte<'0'>()), kept);
        const __m256i groups = _mm256_madd_epi16(_mm256_maddubs_epi16(x, word<(10 | 1 << 8) * 0x10001u>()), word<100 | 1 << 16>());
        const __m256i eights = _mm256_madd_epi16(_mm256_packs_epi32(groups, groups), word<10000 | 1 << 16>());
        const __m256i v = _mm256_add_epi64(_mm256_mul_epu32(eights, word<100000000>()), _mm256_srli_epi64(eights, 32));
        return {static_cast<std::uint64_t>(_mm256_extract_epi64(v, 0)), static_cast<std::uint64_t>(_mm256_extract_epi64(v, 2))};
    }

    SYS_AVX2 static __m256i two(const unsigned char* a, const unsigned char* b) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
    }
    SYS_AVX2 static __m256i constant(const void* c) { return _mm256_load_si256(static_cast<const __m256i*>(c)); }
    SYS_AVX2 static __m256i groups(__m256i x, __m256i row) {
        const __m256i d = _mm256_subs_epu8(_mm256_shuffle_epi8(x, row), byte<'0'>());
        return _mm256_madd_epi16(_mm256_maddubs_epi16(d, word<(10 | 1 << 8) * 0x10001u>()), word<100 | 1 << 16>());
    }
    // Four numbers in two registers, numbers 0 and 2 in one and 1 and 3 in
    // the other, each lane's digits moved to its end and weighed as
    // before's; packed together, the lanes come out as numbers 0 to 3 in
    // order, and so does each lane's first byte, the sign.
    SYS_AVX2 static bool signed4(const unsigned char* p, const std::size_t (&s)[4], const std::size_t (&n)[4], std::size_t count,
                                 std::int32_t* to) {
        const __m256i x = two(p + s[0] - 1, p + s[2] - 1), y = two(p + s[1] - 1, p + s[3] - 1);
        const __m256i x_row = two(shifts.bytes + n[0], shifts.bytes + n[2]), y_row = two(shifts.bytes + n[1], shifts.bytes + n[3]);
        const __m256i eights = _mm256_madd_epi16(_mm256_packs_epi32(groups(x, x_row), groups(y, y_row)),
                                                 word<10000 | 1 << 16>());
        const __m256i v = _mm256_add_epi64(_mm256_mul_epu32(eights, word<100000000>()), _mm256_srli_epi64(eights, 32));
        const __m256i minus = _mm256_shuffle_epi8(_mm256_cmpeq_epi8(_mm256_unpacklo_epi64(x, y), byte<'-'>()),
                                                  constant(signed4_constants.spread));
        if (!_mm256_testz_si256(v, constant(signed4_constants.high))) return false;
        const __m256i r = _mm256_sub_epi32(_mm256_xor_si256(v, minus), minus);
        const __m128i values = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(r, constant(signed4_constants.order)));
        // Plain stores: the compiler takes a masked one for a write anywhere,
        // and would read every constant again after it.
        if (count >= 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), values);
        } else {
            if (count >= 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(to), values);
            if (count == 1) to[0] = _mm_cvtsi128_si32(values);
            else if (count == 3) to[2] = _mm_extract_epi32(values, 2);
        }
        return true;
    }

    // The eight words gathered at once, then as Sse2's last_digits.
    SYS_AVX2 static void fours(const unsigned char* base, const std::int32_t* ends, std::uint16_t* to) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
        const __m256i x = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base - 4), at, 1);
        __m256i d = in(x, Digit{});
        d = _mm256_and_si256(d, _mm256_or_si256(_mm256_srli_epi32(d, 8), word<0xFF000000u>()));
        d = _mm256_and_si256(d, _mm256_or_si256(_mm256_srli_epi32(d, 16), word<0xFFFF0000u>()));
        const __m256i digits = _mm256_and_si256(_mm256_sub_epi8(x, byte<'0'>()), d);
        const __m256i v = _mm256_madd_epi16(_mm256_maddubs_epi16(digits, word<(10 | 1 << 8) * 0x10001u>()), word<100 | 1 << 16>());
        // Packed within each half, then the two halves' low words side by side.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
    }

    // Eight values a step: the bits of their places at once (the low and the
    // high half of `ones` each shifted by every place), then each list's
    // values moved to the front of a register by one shuffle and stored.
    SYS_AVX2 static void split(const std::uint16_t* values, const std::int32_t* ends, unsigned count, std::uint64_t ones,
                               std::uint16_t* to_ones, std::uint16_t* to_zeros, unsigned& set, unsigned& clear) {
        const __m256i low = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(ones)));
        const __m256i high = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(ones >> 32)));
        for (unsigned k = 0; k < count; k += 8) {
            const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends + k));
            const __m256i bit = _mm256_or_si256(_mm256_srlv_epi32(low, at),
                                                _mm256_srlv_epi32(high, _mm256_sub_epi32(at, word<32>())));
            const unsigned valid = _bzhi_u32(0xFFu, count - k);  // all eight from 8 on
            const unsigned mask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(bit, 31)))) & valid;
            const unsigned rest = ~mask & valid;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to_ones + set),
                             _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(packs.bytes[mask]))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to_zeros + clear),
                             _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(packs.bytes[rest]))));
            set += static_cast<unsigned>(_mm_popcnt_u32(mask));
            clear += static_cast<unsigned>(_mm_popcnt_u32(rest));
        }
    }
};

#endif

}  // namespace block
}  // namespace sys
