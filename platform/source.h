// One input read through a fixed buffer, or a block of memory (for tests).
// Reading stops at the first end or failure and never resumes, so nothing
// past what a checker asks for is read beyond the current buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "sys.h"

// SSE2, which every x86-64 processor has, chosen when building; elsewhere,
// or with CHECKERS_PORTABLE (which tests the byte loops), the byte loops serve.
#if defined(__x86_64__) && !defined(CHECKERS_PORTABLE)
#include <emmintrin.h>
#define SYS_SSE2 1
#endif

namespace sys {

class Source {
public:
    static constexpr int end_of_input = -1;
    // A run of blanks that has gone on this long goes on 128 bytes a step
    // with AVX2 where the processor has it; shorter ones never ask for it.
    static constexpr std::uint64_t wide_run = std::uint64_t{1} << 20;

    // Opens a file; on failure the source is empty and the error is returned.
    // It reads as text when the binding asks for it (sys::text_lines).
    Error open(const char* name, bool share_read_only = false);
    // Reads an already open handle, such as standard input; `close` leaves it open.
    void attach(Handle handle);
    void attach(const void* data, std::size_t size, bool text = false);
    // Closes the file if one is open; a source never opened closes without error.
    Error close();

    // The next byte, or end_of_input; a read failure ends the input. Read
    // as text, an LF that no CR precedes comes as a CR first.
    int peek() {
        if (pos_ == end_ && !fill()) return end_of_input;
        return text_ && gives_cr() ? '\r' : *pos_;
    }
    // Consumes the byte that peek gave: the CR given before an LF moves no byte.
    void skip() {
        if (text_ && gives_cr()) {
            cr_given_ = true;
            return;
        }
        ++pos_;
        cr_given_ = false;
    }
    // The bytes read ahead and not yet consumed, refilled when none are left;
    // false at the end of the input. A reader may scan them in place, then
    // consume up to where it stopped with `advance`. They are the file's own
    // bytes: a reader to whom line ends matter asks `lone_lf` and `text`.
    bool window(const unsigned char*& first, const unsigned char*& last) {
        if (pos_ == end_ && !fill()) return false;
        first = pos_;
        last = end_;
        return true;
    }
    void advance(const unsigned char* to) {
        cr_given_ = cr_given_ && to == pos_;
        pos_ = to;
    }
    // Consumes the bytes from 0 to 32 but `except`, many a step. A run of
    // one or two such bytes, the usual gap between two numbers, ends here.
    void skip_low(unsigned char except) {
        if (end_ - pos_ >= 2) {
            if (pos_[0] > ' ' || pos_[0] == except) return;
            if (pos_[1] > ' ') {
                advance(pos_ + 1);
                return;
            }
        }
        skip_low_run(except);
    }
    // Consumes the bytes 0x09 to 0x0D and 0x20, many a step; the same for short runs.
    void skip_space() {
        if (end_ - pos_ >= 2) {
            if (pos_[0] > ' ') return;  // no byte above 32 is one of them
            if (pos_[1] > ' ' && is_space(pos_[0])) {
                advance(pos_ + 1);
                return;
            }
        }
        skip_space_run();
    }
    static bool is_space(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 0x09) <= 4; }

    // Text as the contest's system wrote it: its text mode stored every line
    // end as CR LF, so read as text, each LF that no CR precedes is seen as
    // CR LF. Whether this source reads so.
    bool text() const { return text_; }
    // Whether the byte at p, in the window, is an LF that no CR precedes
    // (and whose CR, read as text, has not been given yet): a line end that
    // the contest's system would have written as CR LF.
    bool lone_lf(const unsigned char* p) const {
        if (*p != '\n') return false;
        if (p != pos_) return p[-1] != '\r';
        return !cr_given_ && (pos_ != start_ ? pos_[-1] : before_) != '\r';
    }

    // The read failure that ended the input, if any.
    Error error() const { return error_; }
    // How many bytes have been consumed since the start: the file's own
    // bytes, whatever was given before an LF.
    std::uint64_t offset() const { return offset_of(pos_); }
    // The same for a place in the window.
    std::uint64_t offset_of(const unsigned char* p) const { return base_ + static_cast<std::uint64_t>(p - start_); }

private:
    bool gives_cr() const { return *pos_ == '\n' && lone_lf(pos_); }
    void skip_low_run(unsigned char except);
    void skip_space_run();
    bool fill();
    void reset();

    const unsigned char* start_ = nullptr;  // of the bytes in hand
    const unsigned char* pos_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::uint64_t base_ = 0;                 // bytes before start_
    Handle handle_ = no_handle;
    bool owned_ = false;   // the handle is ours to close
    bool ended_ = true;    // no more bytes will be asked of the system
    bool text_ = false;    // read as text: an LF alone is seen as CR LF
    bool cr_given_ = false;  // the CR seen before the LF at pos_ has been consumed
    unsigned char before_ = 0;  // the byte before start_, when start_ is not the input's start
    Error error_{};
    unsigned char buffer_[1 << 16];
};

// Decimal digits read eight at a time from one 64-bit word, the first byte
// lowest, whatever the processor's byte order.
namespace digits {

inline std::uint64_t load(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r |= ((w >> (8 * i)) & 0xFF) << (8 * (7 - i));
        w = r;
    }
    return w;
}

// The same for four bytes.
inline std::uint32_t load4(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
    }
    return w;
}

constexpr std::uint64_t ones = 0x0101010101010101ull;

// Each byte's value above '0': a digit gives 0 to 9, anything else 10 or more.
inline std::uint64_t above_zero(std::uint64_t w) { return w ^ (ones * '0'); }

// The top bit of each byte that is not a digit, the rest clear; `d` is above_zero of them.
inline std::uint64_t others(std::uint64_t d) { return (((d & (ones * 0x7F)) + ones * 0x76) | d) & (ones * 0x80); }

// How many of the eight bytes, from the first, are digits (0 to 8).
inline unsigned leading(std::uint64_t d) { return static_cast<unsigned>(std::countr_zero(others(d))) / 8; }

// The value of eight digits (above_zero of them), the first the most significant.
inline std::uint64_t value(std::uint64_t d) {
    d = d * 10 + (d >> 8);
    return (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

// The value of the first `count` (1 to 8) of them.
inline std::uint64_t value(std::uint64_t d, unsigned count) { return value(d << (64 - 8 * count)); }

// Whether all eight bytes are digits.
inline bool eight(std::uint64_t d) { return others(d) == 0; }

// Whether the first four bytes are digits.
inline bool four(std::uint64_t d) { return (others(d) & 0x80808080u) == 0; }

// The value of the first four digits (above_zero of them), the first the most significant.
inline std::uint32_t value4(std::uint64_t d) {
    std::uint32_t x = static_cast<std::uint32_t>(d);
    x = x * 10 + (x >> 8);  // the pairs of digits in bytes 0 and 2
    return ((x & 0x00FF00FFu) * (1u + (100u << 16))) >> 16;
}

// The values of two four-digit numbers, one in each half of the word
// (above_zero of them): the low half's in bits 16 to 31, the high half's in
// bits 48 to 63. One multiply sequence serves both; no field carries into the next.
inline std::uint64_t value4x2(std::uint64_t d) {
    d = d * 10 + (d >> 8);  // the pairs of digits in bytes 0, 2, 4 and 6
    return (d & 0x00FF00FF00FF00FFull) * (1 + (100ull << 16));
}

// What each of the 16 bytes from p is: bit i set for a digit at p[i], bit
// 16 + i for a blank there, a blank being a byte up to 32 but `except`. A
// reader matches the stretches it knows against it. SSE2, which every x86-64
// processor has, tells them at once; elsewhere a byte loop serves.
inline std::uint32_t kinds(const unsigned char* p, unsigned char except) {
#ifdef SYS_SSE2
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: the bytes from 0x80 up are below '0'.
    __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), x));
    __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(x, _mm_set1_epi8(32)), _mm_setzero_si128());
    __m128i blank = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(except))), low);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(digit)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(blank)) << 16;
#else
    std::uint32_t m = 0;
    for (unsigned i = 0; i < 16; ++i) {
        if (p[i] - 0x30u <= 9) m |= 1u << i;
        if (p[i] <= 32 && p[i] != except) m |= 1u << (16 + i);
    }
    return m;
#endif
}

// Whether p[0] to p[9] are digits and p[10] is not, reading 16 bytes from p;
// if so, their value. SSE2, which every x86-64 processor has, turns them
// into groups in a few steps; elsewhere two words serve.
inline bool ten(const unsigned char* p, std::uint64_t& value) {
#ifdef SYS_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    unsigned digit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(x, _mm_set1_epi8(9)), zero)));
    if ((digit & 0x7FF) != 0x3FF) return false;
    const __m128i tens = _mm_set1_epi32(10 | (1 << 16));
    __m128i pairs = _mm_madd_epi16(_mm_unpacklo_epi8(x, zero), tens);  // digits 0-1, 2-3, 4-5, 6-7
    __m128i last = _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), tens);   // digits 8-9 first
    __m128i quads = _mm_madd_epi16(_mm_packs_epi32(pairs, pairs), _mm_set1_epi32(100 | (1 << 16)));
    std::uint64_t first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(quads));
    std::uint64_t second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_epi64(quads, 32)));
    value = first * 1000000 + second * 100 + static_cast<std::uint32_t>(_mm_cvtsi128_si32(last));
    return true;
#else
    std::uint64_t high = above_zero(load(p));
    std::uint64_t low = above_zero(load(p + 8));
    if (!eight(high) || (others(low) & 0x00FFFFFF) != 0x00800000) return false;
    value = digits::value(high) * 100 + (low & 0xFF) * 10 + ((low >> 8) & 0xFF);
    return true;
#endif
}

// A pattern of 16 bytes that holds up to two numbers, as a reader knows
// it: byte i first has fold[i] or'ed into it (a letter's case); it then fits
// when its distance above low[i], mod 256, is at most span[i], or when it is
// other[i]. Each half of 8 bytes then moves `shift` bits down (a shift of
// whole bytes), so that the first number's digits lie in bytes 0 to 3 and
// the second's in bytes 8 to 11; there the distances times the weights add
// to each number, so a digit's weight is its place value and any other
// byte's is 0. The weights go even bytes first, as SSE2 multiplies them:
// weight[k] is byte 2k's, weight[8 + k] byte 2k + 1's; `twice` has the same
// for match_twice, whose lanes hold one number each: bytes 0 to 3 the first
// of one stretch, 4 to 7 its second, 8 to 15 the next stretch's two.
struct Pattern {
    alignas(16) unsigned char fold[16];
    alignas(16) unsigned char low[16];
    alignas(16) unsigned char span[16];
    alignas(16) unsigned char other[16];
    alignas(16) std::int16_t weight[16];
    alignas(16) std::int16_t twice[16];
    alignas(16) std::uint64_t shift[2];  // the second unused, as SSE2 takes a count
};

// What match tells of 16 bytes: bit i of `fits` set where byte i fits,
// bit i of `other` where it is other[i]; the two numbers. The numbers mean
// something only when every digit fits and each is below 65536.
struct Match {
    std::uint32_t fits, other;
    std::uint32_t first, second;
};

#ifdef SYS_SSE2
namespace sse2 {

inline __m128i table(const void* q) { return _mm_load_si128(static_cast<const __m128i*>(q)); }

// The 16 bytes from p against the pattern: which fit, which are other[i],
// and each byte's distance above low[i] with its halves shifted down.
inline __m128i fit(const unsigned char* p, const Pattern& pattern, __m128i& other, __m128i& y) {
    __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), table(pattern.fold));
    y = _mm_sub_epi8(x, table(pattern.low));
    other = _mm_cmpeq_epi8(x, table(pattern.other));
    __m128i fits = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(y, table(pattern.span)), y), other);
    y = _mm_srl_epi64(y, table(pattern.shift));
    return fits;
}

// The digits in y weighted, the even bytes and the odd ones apart: each
// 32-bit lane's sum.
inline __m128i weigh(__m128i y, const std::int16_t* weight) {
    return _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(y, _mm_set1_epi16(0xFF)), table(weight)),
                         _mm_madd_epi16(_mm_srli_epi16(y, 8), table(weight + 8)));
}

}  // namespace sse2
#endif

// The 16 bytes from p against `pattern`. SSE2, which every x86-64 processor
// has, tells all bytes at once; elsewhere a byte loop serves.
inline Match match(const unsigned char* p, const Pattern& pattern) {
#ifdef SYS_SSE2
    __m128i other, y;
    __m128i fits = sse2::fit(p, pattern, other, y);
    __m128i sums = sse2::weigh(y, pattern.weight);
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(fits)), static_cast<std::uint32_t>(_mm_movemask_epi8(other)),
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums)), static_cast<std::uint32_t>(_mm_extract_epi16(sums, 4))};
#else
    Match m{};
    unsigned char y[16];
    for (unsigned i = 0; i < 16; ++i) {
        unsigned char x = static_cast<unsigned char>(p[i] | pattern.fold[i]);
        y[i] = static_cast<unsigned char>(x - pattern.low[i]);
        if (y[i] <= pattern.span[i] || x == pattern.other[i]) m.fits |= 1u << i;
        if (x == pattern.other[i]) m.other |= 1u << i;
    }
    const unsigned shift = static_cast<unsigned>(pattern.shift[0] / 8);
    std::uint32_t sum[2] = {};
    for (unsigned i = 0; i < 16; ++i) {
        if (i % 8 + shift < 8) sum[i / 8] += static_cast<std::uint32_t>(y[i + shift] * pattern.weight[i % 2 * 8 + i / 2]);
    }
    m.first = sum[0];
    m.second = sum[1];
    return m;
#endif
}

// What match_twice tells of two stretches of 16 bytes: the bits of the
// bytes that fit in both (bit i where byte i of each fits), bit i of
// `other` and of `other_second` where byte i of the first and of the
// second stretch is other[i], and the four numbers in order.
struct Twice {
    std::uint32_t fits, other, other_second;
    std::uint16_t value[4];
};

// The 16 bytes from p and the 16 from q, each against `pattern`. SSE2,
// which every x86-64 processor has, tests both, then gathers the four
// numbers' digits in a lane of 32 bits each, so that one sequence weighs
// them all; elsewhere match serves.
inline Twice match_twice(const unsigned char* p, const unsigned char* q, const Pattern& pattern) {
#ifdef SYS_SSE2
    __m128i other0, other1, y0, y1;
    __m128i fits = _mm_and_si128(sse2::fit(p, pattern, other0, y0), sse2::fit(q, pattern, other1, y1));
    // The low 32 bits of each half of each stretch, where the shift left the numbers.
    __m128i d = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(y0), _mm_castsi128_ps(y1), 0x88));
    __m128i v = sse2::weigh(d, pattern.twice);
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(fits)), static_cast<std::uint32_t>(_mm_movemask_epi8(other0)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(other1)),
            {static_cast<std::uint16_t>(_mm_extract_epi16(v, 0)), static_cast<std::uint16_t>(_mm_extract_epi16(v, 2)),
             static_cast<std::uint16_t>(_mm_extract_epi16(v, 4)), static_cast<std::uint16_t>(_mm_extract_epi16(v, 6))}};
#else
    Match a = match(p, pattern), b = match(q, pattern);
    return {a.fits & b.fits, a.other, b.other,
            {static_cast<std::uint16_t>(a.first), static_cast<std::uint16_t>(a.second),
             static_cast<std::uint16_t>(b.first), static_cast<std::uint16_t>(b.second)}};
#endif
}

// A fixed layout of N bytes (a multiple of 16), as each byte's range: the
// byte less low[i] (modulo 256) is at most span[i]. Made from a picture of
// the bytes: 'd' a digit, '_' a byte up to 32 (one that ends a token), '?'
// any byte, anything else that byte itself.
template <int N>
struct Layout {
    static_assert(N % 16 == 0 && N > 0);
    alignas(16) unsigned char low[N];
    alignas(16) unsigned char span[N];
    consteval explicit Layout(const char (&picture)[N + 1]) : low{}, span{} {
        for (int i = 0; i < N; ++i) {
            char c = picture[i];
            low[i] = c == 'd' ? '0' : c == '?' || c == '_' ? 0 : static_cast<unsigned char>(c);
            span[i] = c == 'd' ? 9 : c == '?' ? 255 : c == '_' ? 32 : 0;
        }
    }
};

// Whether the N bytes from p have the layout. SSE2, which every x86-64
// processor has, tests 16 bytes a step; elsewhere a byte loop serves.
template <int N>
inline bool fits(const unsigned char* p, const Layout<N>& layout) {
#ifdef SYS_SSE2
    __m128i off = _mm_setzero_si128();
    for (int i = 0; i < N; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(layout.low + i));
        __m128i span = _mm_load_si128(reinterpret_cast<const __m128i*>(layout.span + i));
        off = _mm_or_si128(off, _mm_subs_epu8(_mm_sub_epi8(x, low), span));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(off, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int i = 0; i < N; ++i) {
        if (static_cast<unsigned char>(p[i] - layout.low[i]) > layout.span[i]) return false;
    }
    return true;
#endif
}

// The values of six numbers of four digits at q + 1 + 5 n, n = 0 to 5, each
// after one byte that is not a digit (so, 32 bytes from q: "?1234?1234...",
// the last byte any). SSE2, which every x86-64 processor has, converts them
// together: the bytes less '0' (saturated, so the bytes between come to
// nothing) as 16-bit lanes, weighted 1000, 100, 10, 1 and 0 between numbers,
// summed in pairs (none takes two numbers, as a weight of 0 stands between
// any two), then the pairs of each number added. Elsewhere three words serve.
struct Six {
    std::uint16_t value[6];
};
inline Six six_fours(const unsigned char* q) {
    Six six;
#ifdef SYS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i zeros = _mm_set1_epi8('0');
    __m128i a = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zeros);
    __m128i b = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)), zeros);
    // Bytes 0-7: 0 1000 100 10 | 1 0 1000 100; 8-15: 10 1 0 1000 | 100 10 1 0;
    // 16-23: 1000 100 10 1 | 0 1000 100 10; 24-31: 1 0 1000 100 | 10 1 0 0.
    __m128i m0 = _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), _mm_setr_epi16(0, 1000, 100, 10, 1, 0, 1000, 100));
    __m128i m1 = _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), _mm_setr_epi16(10, 1, 0, 1000, 100, 10, 1, 0));
    __m128i m2 = _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), _mm_setr_epi16(1000, 100, 10, 1, 0, 1000, 100, 10));
    __m128i m3 = _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), _mm_setr_epi16(1, 0, 1000, 100, 10, 1, 0, 0));
    // The pairs in 16-bit lanes: numbers 0 (lanes 0-2), 1 (3-4), 2 (5-7);
    // then 3 (0-1), 4 (2-4), 5 (5-6).
    __m128i p0 = _mm_packs_epi32(m0, m1);
    __m128i p1 = _mm_packs_epi32(m2, m3);
    __m128i two0 = _mm_add_epi16(p0, _mm_srli_si128(p0, 2));
    __m128i two1 = _mm_add_epi16(p1, _mm_srli_si128(p1, 2));
    __m128i three0 = _mm_add_epi16(two0, _mm_srli_si128(p0, 4));
    __m128i three1 = _mm_add_epi16(two1, _mm_srli_si128(p1, 4));
    six.value[0] = static_cast<std::uint16_t>(_mm_extract_epi16(three0, 0));
    six.value[1] = static_cast<std::uint16_t>(_mm_extract_epi16(two0, 3));
    six.value[2] = static_cast<std::uint16_t>(_mm_extract_epi16(three0, 5));
    six.value[3] = static_cast<std::uint16_t>(_mm_extract_epi16(two1, 0));
    six.value[4] = static_cast<std::uint16_t>(_mm_extract_epi16(three1, 2));
    six.value[5] = static_cast<std::uint16_t>(_mm_extract_epi16(two1, 5));
#else
    for (int n = 0; n < 6; n += 2) {
        std::uint64_t v = value4x2(above_zero(load4(q + 1 + 5 * n) | std::uint64_t{load4(q + 6 + 5 * n)} << 32));
        six.value[n] = static_cast<std::uint16_t>(v >> 16);
        six.value[n + 1] = static_cast<std::uint16_t>(v >> 48);
    }
#endif
    return six;
}

// The values of eight numbers of three digits at q + 1 + 4 n, n = 0 to 7,
// each after one byte that is not a digit ("?123?123...": 32 bytes from q).
// SSE2, which every x86-64 processor has, converts them together as
// six_fours does: here each number has a 32-bit lane of its own. Elsewhere
// four words serve.
struct Eight {
    std::uint16_t value[8];
};
inline Eight eight_threes(const unsigned char* q) {
    Eight eight;
#ifdef SYS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i weights = _mm_setr_epi16(0, 100, 10, 1, 0, 100, 10, 1);
    const __m128i one = _mm_set1_epi16(1);
    __m128i a = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zeros);
    __m128i b = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)), zeros);
    __m128i m0 = _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), weights);
    __m128i m1 = _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), weights);
    __m128i m2 = _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), weights);
    __m128i m3 = _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), weights);
    __m128i low = _mm_madd_epi16(_mm_packs_epi32(m0, m1), one);
    __m128i high = _mm_madd_epi16(_mm_packs_epi32(m2, m3), one);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(eight.value), _mm_packs_epi32(low, high));
#else
    for (int n = 0; n < 8; n += 2) {
        std::uint64_t v = value4x2(above_zero(load4(q + 4 * n) | std::uint64_t{load4(q + 4 + 4 * n)} << 32) &
                                   0xFFFFFF00FFFFFF00ull);
        eight.value[n] = static_cast<std::uint16_t>(v >> 16);
        eight.value[n + 1] = static_cast<std::uint16_t>(v >> 48);
    }
#endif
    return eight;
}

// The values of four numbers of four digits, one a 32-bit lane, each
// 16-bit lane two digits "a" below "b" times 256: times 1 + 10 * 256 its
// high byte is 10 a + b, which a multiply-add weighs 100 for the first pair
// and 1 for the second. The first pair is taken twice and weighed 50, as a
// factor the same for all lanes would be traded by the compiler for shifts
// and adds. Digits as characters come out 1616 more (each '0' wraps to 32
// and 16 in the high bytes); less '0', as they are.
#ifdef SYS_SSE2
inline __m128i four_values(__m128i pairs) {
    __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(pairs, _mm_set1_epi32(2 * (1 + 10 * 256) | (1 + 10 * 256) << 16)), 8);
    return _mm_madd_epi16(tens, _mm_set1_epi32(50 | 1 << 16));
}
#endif

// The values of `count` (4 or 8) numbers of four digits at q + 5 n, into
// to[0] to to[count - 1] (so 16 bytes from q + 5 (count - 1) are read).
// SSE2, which every x86-64 processor has, converts four a step: number k of
// the four lies in 32-bit lane k of the 16 bytes from q + k, so three
// shuffles gather them into one register, and four_values takes the
// characters as they are, '0' adding 1616 to each value. The eight values
// go out in one store. Elsewhere a word a pair serves.
template <int count>
inline void fours_to(const unsigned char* q, std::uint16_t* to) {
    static_assert(count == 4 || count == 8);
#ifdef SYS_SSE2
    auto four = [](const unsigned char* r) {
        auto at = [r](int k) { return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + k))); };
        __m128 ab = _mm_shuffle_ps(at(0), at(1), _MM_SHUFFLE(1, 1, 0, 0));  // lanes 0 of the first, 1 of the second
        __m128 cd = _mm_shuffle_ps(at(2), at(3), _MM_SHUFFLE(3, 3, 2, 2));
        return four_values(_mm_castps_si128(_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0))));
    };
    const __m128i zeros = _mm_set1_epi16(1616);
    __m128i low = four(q);
    if constexpr (count == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_sub_epi16(_mm_packs_epi32(low, four(q + 20)), zeros));
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_sub_epi16(_mm_packs_epi32(low, low), zeros));
    }
#else
    for (int n = 0; n < count; n += 2) {
        std::uint64_t v = value4x2(above_zero(load4(q + 5 * n) | std::uint64_t{load4(q + 5 + 5 * n)} << 32));
        to[n] = static_cast<std::uint16_t>(v >> 16);
        to[n + 1] = static_cast<std::uint16_t>(v >> 48);
    }
#endif
}

// The values of `count` (4 or 8) numbers of three digits at q + 1 + 4 n,
// each after a byte up to 32 ("?123?123...": 4 count bytes from q), into
// to[0] to to[count - 1]. SSE2 converts them as fours_to does, with no
// gathering: each number and the byte before it are a 32-bit lane, and the
// saturated subtraction of '0' makes that byte a leading zero. Elsewhere a
// word a pair serves.
template <int count>
inline void threes_to(const unsigned char* q, std::uint16_t* to) {
    static_assert(count == 4 || count == 8);
#ifdef SYS_SSE2
    auto four = [](const unsigned char* r) {
        return four_values(_mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)), _mm_set1_epi8('0')));
    };
    __m128i low = four(q);
    if constexpr (count == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(low, four(q + 16)));
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(low, low));
    }
#else
    for (int n = 0; n < count; n += 2) {
        std::uint64_t v = value4x2(above_zero(load4(q + 4 * n) | std::uint64_t{load4(q + 4 + 4 * n)} << 32) &
                                   0xFFFFFF00FFFFFF00ull);
        to[n] = static_cast<std::uint16_t>(v >> 16);
        to[n + 1] = static_cast<std::uint16_t>(v >> 48);
    }
#endif
}

}  // namespace digits

// Eight 16-bit elements at a time: SSE2, which every x86-64 processor has,
// chosen when building; elsewhere a plain loop serves.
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
