// The few things of C++20's <bit> the readers use, in C++17: the single-file
// sources built from these files must compile under either standard (a
// judge's compiler may default to C++17), and every compiler they are built
// with (g++, clang, mingw-w64) has these built-ins.
#pragma once

#include <cstdint>

// SSE2, which every x86-64 processor has, chosen when building; elsewhere,
// or with CHECKERS_PORTABLE (which tests the byte loops), the byte loops serve.
#if defined(__x86_64__) && !defined(CHECKERS_PORTABLE)
#define SYS_SSE2 1
#endif

namespace sys::bits {

constexpr bool little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The place of the lowest set bit; x must not be 0.
inline unsigned lowest(std::uint64_t x) { return static_cast<unsigned>(__builtin_ctzll(x)); }
// The place of the highest set bit; x must not be 0.
inline unsigned highest(std::uint64_t x) { return 63u - static_cast<unsigned>(__builtin_clzll(x)); }
inline unsigned count(std::uint64_t x) { return static_cast<unsigned>(__builtin_popcountll(x)); }
// The bits below place `n` (0 to 64).
inline std::uint64_t below(unsigned n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

}  // namespace sys::bits
