#include "blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace block = fast::block;

// Kinds like the readers': a digit, a range with a hole, single bytes, the
// bytes from 33 up, and the one below the lowest and above the highest.
using Digit = block::Digit;
using LowButMark = block::Kind<block::Range<0, 25>, block::Range<27, 32>>;
using Signs = block::Kind<block::Range<'+'>, block::Range<'-'>>;
using High = block::Kind<block::Range<33, 255>>;
using Ends = block::Kind<block::Range<0>, block::Range<255>>;
using Letters = block::Kind<block::Range<'L'>, block::Range<'l'>, block::Range<'R'>, block::Range<'r'>>;

using Five = block::Masks<5>;

// Each width this build has, as a name and its operations; the masks of
// all five kinds, of the first three, and of those and the letters, each
// told in one step.
struct Width {
    const char* name;
    Five (*masks)(const unsigned char*);
    block::Masks<3> (*three)(const unsigned char*);
    block::Masks<4> (*four)(const unsigned char*);
    std::uint64_t (*before)(const unsigned char*, unsigned);
    void (*fours)(const unsigned char*, const std::int32_t*, std::uint16_t*);
    std::pair<std::uint64_t, std::uint64_t> (*before2)(const unsigned char*, unsigned, const unsigned char*, unsigned);
    std::uint64_t (*odd)(std::uint64_t);
    block::Masks<3> (*like)(const unsigned char*, unsigned);
};

constexpr unsigned char swap = 0x1E;

template <class V>
Five masks_of(const unsigned char* p) {
    return V::template masks<Digit, LowButMark, Signs, High, Ends>(p);
}
template <class V>
block::Masks<3> three_of(const unsigned char* p) {
    return V::template masks<Digit, LowButMark, Signs>(p);
}
template <class V>
block::Masks<4> four_of(const unsigned char* p) {
    return V::template masks<Digit, LowButMark, Signs, Letters>(p);
}
template <class V>
block::Masks<3> like_of(const unsigned char* p, unsigned back) {
    return V::template like<Signs, swap>(p, back);
}
std::vector<Width> widths() {
    std::vector<Width> all{{"bytes", masks_of<block::Bytes>, three_of<block::Bytes>, four_of<block::Bytes>, block::Bytes::before, block::Bytes::fours,
                            block::Bytes::before2, block::Bytes::odd, like_of<block::Bytes>}};
#ifdef FAST_SSE2
    all.push_back({"sse2", masks_of<block::Sse2>, three_of<block::Sse2>, four_of<block::Sse2>, block::Sse2::before, block::Sse2::fours,
                   block::Sse2::before2, block::Sse2::odd, like_of<block::Sse2>});
#endif
    return all;
}

// Every byte value at each of the 64 places, among digits and among low
// bytes: each mask has the byte's bit exactly when it is of that kind.
TEST(Blocks, MasksTellEveryByteAtEveryPlace) {
    for (const Width& w : widths()) {
        for (const char fill : {'7', '\t'}) {
            for (unsigned at = 0; at < block::size; ++at) {
                for (unsigned c = 0; c < 256; ++c) {
                    unsigned char bytes[block::size];
                    std::memset(bytes, fill, sizeof bytes);
                    bytes[at] = static_cast<unsigned char>(c);
                    const Five m = w.masks(bytes);
                    const block::Masks<3> m3 = w.three(bytes);
                    const block::Masks<4> m4 = w.four(bytes);
                    for (unsigned k = 0; k < 3; ++k) {
                        ASSERT_EQ(m3[k], m[k]) << w.name << " kind " << k << " byte " << c << " at " << at;
                        ASSERT_EQ(m4[k], m[k]) << w.name << " kind " << k << " byte " << c << " at " << at;
                    }
                    for (unsigned i = 0; i < block::size; ++i) {
                        ASSERT_EQ(m4[3] >> i & 1, block::is(bytes[i], Letters{}) ? 1u : 0u) << w.name << " letters, byte " << c
                                                                                           << " at " << at << ", bit " << i;
                    }
                    for (unsigned i = 0; i < block::size; ++i) {
                        const unsigned char b = bytes[i];
                        const bool expected[5] = {block::is(b, Digit{}), block::is(b, LowButMark{}), block::is(b, Signs{}),
                                                  block::is(b, High{}), block::is(b, Ends{})};
                        for (unsigned k = 0; k < 5; ++k) {
                            ASSERT_EQ(m[k] >> i & 1, expected[k] ? 1u : 0u) << w.name << " kind " << k << " byte " << c
                                                                              << " at " << at << ", bit " << i;
                        }
                    }
                }
            }
        }
    }
}

// Numbers of every width from 1 to 16 digits, after bytes of every kind
// (digits of another number among them, which are not its own): each width
// gives the value of exactly its last n digits.
TEST(Blocks, BeforeValuesTheLastDigits) {
    std::mt19937 random(7);
    for (const Width& w : widths()) {
        for (int round = 0; round < 2000; ++round) {
            unsigned char bytes[40];
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
            const unsigned n = 1 + round % 16;
            std::uint64_t expected = 0;
            for (unsigned i = 0; i < n; ++i) {
                const unsigned char digit = static_cast<unsigned char>('0' + random() % 10);
                bytes[32 - n + i] = digit;
                expected = expected * 10 + (digit - '0');
            }
            if (round % 3 == 0) bytes[31 - n] = '9';  // a digit right before, not part of it
            EXPECT_EQ(w.before(bytes + 32, n), expected) << w.name << " " << n;
            // Two at once: this one and m digits that end 16 bytes before it.
            const unsigned m = 1 + static_cast<unsigned>(random() % 16);
            for (unsigned i = 16 - m; i < 16; ++i) bytes[i] = static_cast<unsigned char>('0' + bytes[i] % 10);
            std::uint64_t other = 0;
            for (unsigned i = 16 - m; i < 16; ++i) other = other * 10 + (bytes[i] - '0');
            const auto both = w.before2(bytes + 32, n, bytes + 16, m);
            EXPECT_EQ(both.first, expected) << w.name << " " << n;
            EXPECT_EQ(both.second, other) << w.name << " " << m;
        }
    }
}

// Each bit of odd(x) the parity of x's bits up to it.
TEST(Blocks, OddIsThePrefixParity) {
    std::mt19937_64 random(5);
    for (const Width& w : widths()) {
        for (int round = 0; round < 1000; ++round) {
            const std::uint64_t x = round < 64 ? std::uint64_t{1} << round : random() & random();
            std::uint64_t expected = 0;
            unsigned parity = 0;
            for (unsigned i = 0; i < 64; ++i) {
                parity ^= x >> i & 1;
                expected |= std::uint64_t{parity} << i;
            }
            ASSERT_EQ(w.odd(x), expected) << w.name << " " << x;
        }
    }
}

// Bytes held against those `back` before them, mostly a repeat of them with
// other digits, swapped letters and a few other bytes: each mask bit as the
// byte and the one before it say.
TEST(Blocks, LikeHoldsEachByteAgainstTheOneBefore) {
    std::mt19937 random(3);
    for (const Width& w : widths()) {
        for (int round = 0; round < 3000; ++round) {
            const unsigned back = 1 + static_cast<unsigned>(random() % 64);
            unsigned char bytes[128];
            static const unsigned char alphabet[] = {'0', '5', '9', ' ', '\r', '\n', 'L', 'R', 'L' ^ swap, '+', '-', 0, 0xFF, '/', ':'};
            for (unsigned i = 0; i < 64; ++i) bytes[i] = alphabet[random() % sizeof alphabet];
            for (unsigned i = 64; i < 128; ++i) {
                const unsigned char above = bytes[i - back];
                switch (random() % 8) {
                case 0: bytes[i] = alphabet[random() % sizeof alphabet]; break;
                case 1: bytes[i] = static_cast<unsigned char>(above ^ swap); break;
                case 2: bytes[i] = static_cast<unsigned char>('0' + random() % 10); break;
                default: bytes[i] = above; break;
                }
            }
            const block::Masks<3> m = w.like(bytes + 64, back);
            for (unsigned i = 0; i < 64; ++i) {
                const unsigned char x = bytes[64 + i], y = bytes[64 + i - back];
                const bool same = x == y || (block::is(x, Digit{}) && block::is(y, Digit{}));
                ASSERT_EQ(m[0] >> i & 1, same ? 1u : 0u) << w.name << " back " << back << " at " << i;
                ASSERT_EQ(m[1] >> i & 1, x == (y ^ swap) ? 1u : 0u) << w.name << " back " << back << " at " << i;
                ASSERT_EQ(m[2] >> i & 1, block::is(x, Signs{}) ? 1u : 0u) << w.name << " back " << back << " at " << i;
            }
        }
    }
}

// Eight numbers of one to four digits, each after a blank, a sign or the
// digits of another (a number ends where its digits do, read backwards).
TEST(Blocks, FoursValueEightNumbers) {
    std::mt19937 random(11);
    for (const Width& w : widths()) {
        for (int round = 0; round < 2000; ++round) {
            std::string text = "    ";
            std::int32_t ends[8];
            std::uint16_t expected[8];
            for (int k = 0; k < 8; ++k) {
                const int digits = 1 + static_cast<int>(random() % 4);
                const char* between[] = {" ", "\r\n", "+", "x", "\x1A", "12345 "};
                text += between[random() % 6];
                std::uint16_t v = 0;
                for (int i = 0; i < digits; ++i) {
                    const char digit = static_cast<char>('0' + random() % 10);
                    text += digit;
                    v = static_cast<std::uint16_t>(v * 10 + (digit - '0'));
                }
                ends[k] = static_cast<std::int32_t>(text.size());
                expected[k] = v;
            }
            std::uint16_t got[8] = {};
            w.fours(reinterpret_cast<const unsigned char*>(text.data()), ends, got);
            for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], expected[k]) << w.name << " " << k << " in " << text;
        }
    }
}

// The tests choose a width; the build's own is the widest they may have.
TEST(Blocks, LimitNarrowsTheWidth) {
    fast::limit_width(fast::Width::bytes);
    EXPECT_EQ(fast::width(), fast::built == fast::Width::rules ? fast::Width::rules : fast::Width::bytes);
    fast::limit_width(fast::Width::sse2);
    EXPECT_EQ(fast::width(), fast::built);
#if defined(FAST_SSE2)
    EXPECT_EQ(fast::built, fast::Width::sse2);
#elif defined(CHECKERS_RULES_ONLY)
    EXPECT_EQ(fast::built, fast::Width::rules);
#else
    EXPECT_EQ(fast::built, fast::Width::bytes);
#endif
}

}  // namespace
