// Decimal digits read eight at a time from one 64-bit word, the first byte
// lowest, whatever the processor's byte order: the readers' way with one
// number, and the byte loops' way with many (blocks.h).
#pragma once

#include <cstdint>
#include <cstring>

#include "bits.h"

namespace fast::digits {

inline std::uint64_t load(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if (!bits::little_endian) {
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
    if (!bits::little_endian) w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
    return w;
}

constexpr std::uint64_t ones = 0x0101010101010101ull;

// Each byte's value above '0': a digit gives 0 to 9, anything else 10 or more.
inline std::uint64_t above_zero(std::uint64_t w) { return w ^ (ones * '0'); }

// The top bit of each byte that is not a digit, the rest clear; `d` is above_zero of them.
inline std::uint64_t others(std::uint64_t d) { return (((d & (ones * 0x7F)) + ones * 0x76) | d) & (ones * 0x80); }

// How many of the eight bytes, from the first, are digits (0 to 8).
inline unsigned leading(std::uint64_t d) {
    std::uint64_t o = others(d);
    return o == 0 ? 8 : bits::lowest(o) / 8;
}

// The value of eight digits (above_zero of them), the first the most significant.
inline std::uint64_t value(std::uint64_t d) {
    d = d * 10 + (d >> 8);
    return (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

// The value of the first `count` (1 to 8) of them.
inline std::uint64_t value(std::uint64_t d, unsigned count) { return value(d << (64 - 8 * count)); }

// Whether the first four bytes are digits.
inline bool four(std::uint64_t d) { return (others(d) & 0x80808080u) == 0; }

// The value of the first four digits (above_zero of them), the first the most significant.
inline std::uint32_t value4(std::uint64_t d) {
    std::uint32_t x = static_cast<std::uint32_t>(d);
    x = x * 10 + (x >> 8);  // the pairs of digits in bytes 0 and 2
    return ((x & 0x00FF00FFu) * (1u + (100u << 16))) >> 16;
}

}  // namespace fast::digits
