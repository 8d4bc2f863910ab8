// One input read through a fixed buffer, or a block of memory (for tests).
// Reading stops at the first end or failure and never resumes, so nothing
// past what a checker asks for is read beyond the current buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "sys.h"

#if defined(__x86_64__)
#include <emmintrin.h>  // SSE2, which every x86-64 processor has
#endif

namespace sys {

class Source {
public:
    static constexpr int end_of_input = -1;

    // Opens a file; on failure the source is empty and the error is returned.
    Error open(const char* name, bool share_read_only = false);
    // Reads an already open handle, such as standard input; `close` leaves it open.
    void attach(Handle handle);
    void attach(const void* data, std::size_t size);
    // Closes the file if one is open; a source never opened closes without error.
    Error close();

    // The next byte, or end_of_input; a read failure ends the input.
    int peek() { return pos_ != end_ || fill() ? *pos_ : end_of_input; }
    // Consumes the byte that peek gave.
    void skip() { ++pos_; }
    // The bytes read ahead and not yet consumed, refilled when none are left;
    // false at the end of the input. A reader may scan them in place, then
    // consume up to where it stopped with `advance`.
    bool window(const unsigned char*& first, const unsigned char*& last) {
        if (pos_ == end_ && !fill()) return false;
        first = pos_;
        last = end_;
        return true;
    }
    void advance(const unsigned char* to) { pos_ = to; }
    // Consumes the bytes from 0 to 32 but `except`, many a step. A run of
    // one or two such bytes, the usual gap between two numbers, ends here.
    void skip_low(unsigned char except) {
        if (end_ - pos_ >= 2) {
            if (pos_[0] > ' ' || pos_[0] == except) return;
            if (pos_[1] > ' ') {
                ++pos_;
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
                ++pos_;
                return;
            }
        }
        skip_space_run();
    }
    static bool is_space(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 0x09) <= 4; }
    // The read failure that ended the input, if any.
    Error error() const { return error_; }
    // How many bytes have been consumed since the start.
    std::uint64_t offset() const { return base_ + static_cast<std::uint64_t>(pos_ - start_); }

private:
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
#if defined(__x86_64__)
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
#if defined(__x86_64__)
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
// other[i]. The distance times the byte's weight adds to the first number
// for bytes 0 to 7 and to the second for bytes 8 to 15, so a digit's weight
// is its place value and any other byte's is 0. The weights go even bytes
// first, as SSE2 multiplies them: weight[k] is byte 2k's, weight[8 + k] byte 2k + 1's.
struct Pattern {
    alignas(16) unsigned char fold[16];
    alignas(16) unsigned char low[16];
    alignas(16) unsigned char span[16];
    alignas(16) unsigned char other[16];
    alignas(16) std::int16_t weight[16];
};

// What match tells of 16 bytes: bit i of `fits` set where byte i fits,
// bit i of `other` where it is other[i]; the two numbers. The numbers mean
// something only when every digit fits and each is below 65536.
struct Match {
    std::uint32_t fits, other;
    std::uint32_t first, second;
};

// The 16 bytes from p against `pattern`. SSE2, which every x86-64 processor
// has, tells all bytes at once; elsewhere a byte loop serves.
inline Match match(const unsigned char* p, const Pattern& pattern) {
#if defined(__x86_64__)
    auto table = [](const void* q) { return _mm_load_si128(static_cast<const __m128i*>(q)); };
    __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), table(pattern.fold));
    __m128i y = _mm_sub_epi8(x, table(pattern.low));
    __m128i other = _mm_cmpeq_epi8(x, table(pattern.other));
    __m128i fits = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(y, table(pattern.span)), y), other);
    // The even and the odd bytes weighted apart, then each quarter's sums, then each half's.
    __m128i even = _mm_madd_epi16(_mm_and_si128(y, _mm_set1_epi16(0xFF)), table(pattern.weight));
    __m128i odd = _mm_madd_epi16(_mm_srli_epi16(y, 8), table(pattern.weight + 8));
    __m128i sums = _mm_add_epi32(even, odd);
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xB1));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(fits)), static_cast<std::uint32_t>(_mm_movemask_epi8(other)),
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums)), static_cast<std::uint32_t>(_mm_extract_epi16(sums, 4))};
#else
    Match m{};
    std::uint32_t sum[2] = {};
    for (unsigned i = 0; i < 16; ++i) {
        unsigned char x = static_cast<unsigned char>(p[i] | pattern.fold[i]);
        unsigned char y = static_cast<unsigned char>(x - pattern.low[i]);
        if (y <= pattern.span[i] || x == pattern.other[i]) m.fits |= 1u << i;
        if (x == pattern.other[i]) m.other |= 1u << i;
        sum[i / 8] += static_cast<std::uint32_t>(y * pattern.weight[i % 2 * 8 + i / 2]);
    }
    m.first = sum[0];
    m.second = sum[1];
    return m;
#endif
}

}  // namespace digits

}  // namespace sys
