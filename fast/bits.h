// The few things of C++20's <bit> the readers use, in C++17: the single-file
// sources built from these files must compile under either standard (a
// judge's compiler may default to C++17), and every compiler they are built
// with (g++, clang, mingw-w64) has these built-ins.
#pragma once

#include <cstdint>

namespace fast::bits {

constexpr bool little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The place of the lowest set bit; x must not be 0.
inline unsigned lowest(std::uint64_t x) { return static_cast<unsigned>(__builtin_ctzll(x)); }
// The place of the highest set bit; x must not be 0.
inline unsigned highest(std::uint64_t x) { return 63u - static_cast<unsigned>(__builtin_clzll(x)); }
// Without POPCNT (not in every x86-64) the built-in is a call; the sums of
// bits in place take fewer instructions.
inline unsigned count(std::uint64_t x) {
#ifdef __POPCNT__
    return static_cast<unsigned>(__builtin_popcountll(x));
#else
    x = x - (x >> 1 & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + (x >> 2 & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
#endif
}
// The bits below place `n` (0 to 64).
inline std::uint64_t below(unsigned n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

}  // namespace fast::bits
