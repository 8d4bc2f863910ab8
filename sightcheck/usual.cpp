// Task 1's fast ways: the usual numbers read in place, and anything else
// handed to the byte rules (text.cpp) where it starts, so that every value
// and record (failed reads, vanished CRs, cut numbers, where each file's
// reading ends) is what the rules alone would give.
//  - read_number: one number, up to ten digits, in place.
//  - usual_heights: the heights 64 bytes a step (sys::block): one bit a byte
//    for each kind of byte, then the bits alone say where each number starts
//    and ends and whether all of it is as the rules would read it.
#include "blocks.h"
#include "reading.h"

namespace sightcheck {

namespace usual {

namespace block = sys::block;
namespace bits = sys::bits;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The kinds of byte the step tells apart.
using Digit = block::Digit;
using Blank = block::Kind<block::Range<0x09, 0x0D>, block::Range<' '>>;
using Sign = block::Kind<block::Range<'+'>, block::Range<'-'>>;
using Minus = block::Kind<block::Range<'-'>>;
using Cr = block::Kind<block::Range<'\r'>>;

// A step reads the 16 bytes before it (a number is read back from its end)
// and 16 after its 64.
constexpr std::ptrdiff_t behind = 16, ahead = block::size + 16;

constexpr std::uint64_t top = std::uint64_t{1} << 63;

// Heights i to `last` while each is usual: a "+" or "-" or none after a
// blank (or where the reading stands), then one to ten digits worth at most
// 4294967295, then a blank (a CR there not before another CR or a digit, so
// that it vanishes after the number, not inside it).
template <class V>
std::int32_t heights(std::int32_t i, std::int32_t last) {
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e) || fin.behind() < static_cast<std::size_t>(behind)) return i;
    bool took = false;
    while (i <= last && e - p >= ahead) {
        const auto [d, blank, sign, minus, cr] = V::template masks<Digit, Blank, Sign, Minus, Cr>(p);
        const std::uint64_t starts = d & ~(d << 1);
        const std::uint64_t two = d & d << 1, four = two & two << 2, eight = four & four << 4;
        const std::uint64_t eleven = eight & two << 8 & d << 10;  // the ends of eleven digits in a row
        // What the rules would read otherwise: a byte of no kind here; a sign
        // not right before a digit or not after a blank; a CR before a CR or
        // a digit; an eleventh digit; the last byte, whose next is not seen.
        const std::uint64_t bad = ~(d | blank | sign) | (sign & ~(starts >> 1)) | (sign & (d | sign) << 1) |
                                  (cr & (cr | d) >> 1) | eleven | top;
        std::uint64_t after = ~d & d << 1 & ((bad & (0 - bad)) - 1);  // the byte after each number
        if (after == 0) break;
        unsigned count = bits::count(after);
        if (count > static_cast<unsigned>(last - i + 1)) count = static_cast<unsigned>(last - i + 1);
        const std::uint64_t signs = minus << 1;  // bit k: a minus before a number that starts at k
        std::uint64_t begin = starts;
        const unsigned char* stop = p;
        unsigned taken = 0;
        std::int32_t* to = a + i;
        // Each height's value with its sign, if it fits 32 bits.
        auto put = [&to, signs](std::uint64_t v, unsigned start) {
            if (v > UINT32_MAX) return false;
            const std::uint32_t u = static_cast<std::uint32_t>(v), negative = 0u - static_cast<std::uint32_t>(signs >> start & 1);
            *to++ = static_cast<std::int32_t>((u ^ negative) - negative);
            return true;
        };
        // Two a time, then the last one.
        bool whole = true;  // every height so far fits
        for (; taken + 2 <= count; taken += 2) {
            const unsigned at = bits::lowest(after), start = bits::lowest(begin);
            after &= after - 1;
            begin &= begin - 1;
            const unsigned at2 = bits::lowest(after), start2 = bits::lowest(begin);
            after &= after - 1;
            begin &= begin - 1;
            const auto [v, v2] = V::before2(p + at, at - start, p + at2, at2 - start2);
            if (!put(v, start)) {
                whole = false;
                break;
            }
            stop = p + at;
            if (!put(v2, start2)) {
                whole = false;
                ++taken;
                break;
            }
            stop = p + at2;
        }
        if (whole && taken + 1 == count) {
            const unsigned at = bits::lowest(after), start = bits::lowest(begin);
            if (put(V::before(p + at, at - start), start)) {
                ++taken;
                stop = p + at;
            }
        }
        i += static_cast<std::int32_t>(taken);
        took = took || taken != 0;
        p = stop;
        if (taken < count) break;
    }
    // A CR right after the last number goes with it, as the rules take it.
    if (took && *p == '\r') ++p;
    fin.advance(p);
    return i;
}

SYS_STEP std::int32_t heights_bytes(std::int32_t i, std::int32_t last) { return heights<block::Bytes>(i, last); }
#ifdef SYS_SSE2
SYS_STEP std::int32_t heights_sse2(std::int32_t i, std::int32_t last) { return heights<block::Sse2>(i, last); }
SYS_AVX2_STEP std::int32_t heights_avx2(std::int32_t i, std::int32_t last) { return heights<block::Avx2>(i, last); }
#endif

}  // namespace usual

// The rules' read_number, after the common number read in place: blanks (a
// CR among them) go many a step, then a sign and up to ten digits that fit
// 32 bits, ended inside the buffer by a byte that is not a digit, or by CRs
// and then such a byte (the CRs consumed, as the rules consume them).
// Anything else (a CR between digits, an overflow, the buffer's edge within
// 16 bytes) is read by the rules from its start.
bool read_number(std::int32_t& value) {
    using usual::is_digit;
    if (sys::vectors() == sys::Vectors::rules) return rules::read_number(value);
    fin.skip_space();
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e)) return rules::read_number(value);
    bool minus = *p == '-';
    p += minus || *p == '+';
    if (e - p < 16) return rules::read_number(value);
    namespace digits = sys::digits;
    std::uint64_t d = digits::above_zero(digits::load(p));
    unsigned count = digits::leading(d);
    if (count == 0) return rules::read_number(value);
    std::uint64_t v;
    if (count < 8) {
        v = digits::value(d, count);
    } else {  // two more digits may still fit 32 bits; a third cannot
        unsigned more = !is_digit(p[8]) ? 0 : !is_digit(p[9]) ? 1 : !is_digit(p[10]) ? 2 : 3;
        if (more == 3) return rules::read_number(value);
        v = digits::value(digits::above_zero(digits::load(p + more)));  // the last eight
        if (more != 0) {
            std::uint64_t high = p[0] - 0x30u;
            if (more == 2) high = high * 10 + (p[1] - 0x30u);
            v += high * 100000000;
            if (v > UINT32_MAX) return rules::read_number(value);
        }
        count += more;
    }
    const unsigned char* after = p + count;
    if (*after == '\r') {  // CRs that vanish go with the number, unless a digit follows them
        while (after != e && *after == '\r') ++after;
        if (after == e || is_digit(*after)) return rules::read_number(value);
    }
    fin.advance(after);
    std::uint32_t u = static_cast<std::uint32_t>(v);
    value = static_cast<std::int32_t>(minus ? 0u - u : u);
    return true;
}

std::int32_t usual_heights(std::int32_t i, std::int32_t last) {
    switch (sys::vectors(fin.ahead())) {
#ifdef SYS_SSE2
    case sys::Vectors::avx2: return usual::heights_avx2(i, last);
    case sys::Vectors::sse2: return usual::heights_sse2(i, last);
#endif
    case sys::Vectors::bytes: return usual::heights_bytes(i, last);
    default: return i;
    }
}

}  // namespace sightcheck
