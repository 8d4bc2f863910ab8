// Task 1's fast ways, an annex to the rules of text.cpp: each is asked by a
// rule how far it vouches, and reads up to the place where the rules would
// have read exactly what it read, with the same values and records (failed
// reads, vanished CRs, cut numbers, where each file's reading ends). The
// rules go on from there.
//  - usual_number: the blanks before a number, and the number, up to ten
//    digits, in place.
//  - usual_sight: the positions that do not block the sight, four a step.
//  - usual_heights: the heights 64 bytes a step (fast/blocks.h): one bit a byte
//    for each kind of byte, then the bits alone say where each number starts
//    and ends and whether all of it is as the rules would read it; then
//    each number found is valued with its sign.
#include "blanks.h"
#include "blocks.h"
#include "reading.h"

namespace sightcheck {

namespace usual {

namespace block = fast::block;
namespace bits = fast::bits;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The kinds of byte the step tells apart.
using Digit = block::Digit;
using Sign = block::Kind<block::Range<'+'>, block::Range<'-'>>;
using Cr = block::Kind<block::Range<'\r'>>;
// Any of them.
using Usual = block::Kind<block::Range<0x09, 0x0D>, block::Range<' '>, block::Range<'+'>, block::Range<'-'>, block::Range<'0', '9'>>;

// A step reads the 16 bytes before it (a number is read from the byte
// before it) and 16 after its 64.
constexpr std::ptrdiff_t behind = 16, ahead = block::size + 16;

constexpr std::uint64_t top = std::uint64_t{1} << 63;

// x without its k lowest set bits.
inline std::uint64_t without_lowest(std::uint64_t x, std::size_t k) {
    for (; k != 0; --k) x &= x - 1;
    return x;
}

// The first `count` numbers of `after` and `begin` one at a time, up to
// the first worth more than 4294967295: how many fit. Not inlined, and the
// steps end after it: the step loop then has no call, after which the
// compiler would read its constants again.
template <class V>
__attribute__((noinline)) unsigned one_by_one(const unsigned char* p, std::uint64_t after, std::uint64_t begin,
                                              unsigned count, std::int32_t* to) {
    for (unsigned k = 0; k < count; ++k, after &= after - 1, begin &= begin - 1) {
        const unsigned at = bits::lowest(after), start = bits::lowest(begin);
        const std::uint64_t v = V::before(p + at, at - start);
        if (v > UINT32_MAX) return k;
        const std::uint32_t u = static_cast<std::uint32_t>(v), negative = 0u - std::uint32_t{(p + start)[-1] == '-'};
        to[k] = static_cast<std::int32_t>((u ^ negative) - negative);
    }
    return count;
}

// Heights i to `last` while each is usual: a "+" or "-" or none after a
// blank (or where the reading stands), then one to fifteen digits worth at
// most 4294967295, then a blank (a CR there not before another CR or a
// digit, so that it vanishes after the number, not inside it).
template <class V>
std::int32_t heights(std::int32_t i, std::int32_t last) {
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e) || fin.behind() < static_cast<std::size_t>(behind) || e - p < ahead) return i;
    // A number's sign is the byte before it; where the reading stands, there
    // is none (a "-" the rules took there was not before a digit).
    if (is_digit(*p) && p[-1] == '-') return i;
    std::int32_t* to = a + i;
    std::int32_t* const end = a + last + 1;
    const unsigned char* const steps_end = e - ahead;  // the last place a step may start
    while (to < end && p <= steps_end) {
        const auto [d, sign, cr, usual] = V::template masks<Digit, Sign, Cr, Usual>(p);
        const std::uint64_t starts = d & ~(d << 1);
        const std::uint64_t two = d & d << 1, four = two & two << 2, eight = four & four << 4;
        const std::uint64_t sixteen = eight & eight << 8;  // the ends of sixteen digits in a row
        // What the rules would read otherwise: a byte of no kind here; a sign
        // not right before a digit or after a digit (after a sign, that sign
        // is not before a digit); a CR before a CR or a digit, or last, its
        // next not seen; a sixteenth digit.
        const std::uint64_t bad = ~usual | (sign & ~(starts >> 1)) | (sign & d << 1) | (cr & ((cr | d) >> 1 | top)) | sixteen;
        std::uint64_t ends = ~d & d << 1 & ((bad & (0 - bad)) - 1);  // the byte after each number
        if (ends == 0) break;
        std::size_t left = bits::count(ends);  // every number the step finds
        if (left > static_cast<std::size_t>(end - to)) {  // no more than the heights left: the ends of those alone
            left = static_cast<std::size_t>(end - to);
            ends ^= without_lowest(ends, left);
        }
        std::uint64_t after = ends, begin = starts;
        // A lane past the last number has its start and end at 64, or its
        // start at a number not counted.
        for (;;) {
            const std::uint64_t after_was = after, begin_was = begin;
            std::size_t s[4], n[4];
            for (unsigned k = 0; k < 4; ++k) {
                // Each mask's bit cleared first, so that the place is found
                // in a register no longer needed.
                const std::uint64_t x = after, y = begin;
                after = x & (x - 1);
                begin = y & (y - 1);
                s[k] = V::place(y);
                n[k] = V::place(x) - s[k];
            }
            if (!V::signed4(p, s, n, left, to)) {
                const unsigned fit = one_by_one<V>(p, after_was, begin_was, left < 4 ? static_cast<unsigned>(left) : 4, to);
                to += fit;
                const std::uint64_t taken = ends & ~without_lowest(after_was, fit);
                if (taken != 0) p += bits::highest(taken);
                goto done;
            }
            if (left <= 4) {
                to += left;
                break;
            }
            left -= 4;
            to += 4;
        }
        // Past the last number taken, the last end the lanes took.
        p += bits::highest(ends & ~after);
    }
done:
    // A CR right after the last number goes with it, as the rules take it.
    if (to != a + i && *p == '\r') ++p;
    fin.advance(p);
    return static_cast<std::int32_t>(to - a);
}

// The step once for each width; fast::block::step picks the one to run.
struct HeightsStep {
    template <class V>
    FAST_STEP static std::int32_t at(std::int32_t i, std::int32_t last) {
        return heights<V>(i, last);
    }
};

}  // namespace usual

// The blanks (a CR among them) many a step, then a sign and up to ten
// digits that fit 32 bits, ended inside the buffer by a byte that is not a
// digit, or by CRs and then such a byte (the CRs consumed, as the rules
// consume them). Anything else (a CR between digits, an overflow, the
// buffer's edge within 16 bytes) is left to the rules, from after the blanks.
bool usual_number(std::int32_t& value) {
    using usual::is_digit;
    if (!fast::on()) return false;
    fast::skip_space(fin);
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e)) return false;
    bool minus = *p == '-';
    p += minus || *p == '+';
    if (e - p < 16) return false;
    namespace digits = fast::digits;
    std::uint64_t d = digits::above_zero(digits::load(p));
    unsigned count = digits::leading(d);
    if (count == 0) return false;
    std::uint64_t v;
    if (count < 8) {
        v = digits::value(d, count);
    } else {  // two more digits may still fit 32 bits; a third cannot
        unsigned more = !is_digit(p[8]) ? 0 : !is_digit(p[9]) ? 1 : !is_digit(p[10]) ? 2 : 3;
        if (more == 3) return false;
        v = digits::value(digits::above_zero(digits::load(p + more)));  // the last eight
        if (more != 0) {
            std::uint64_t high = p[0] - 0x30u;
            if (more == 2) high = high * 10 + (p[1] - 0x30u);
            v += high * 100000000;
            if (v > UINT32_MAX) return false;
        }
        count += more;
    }
    const unsigned char* after = p + count;
    if (*after == '\r') {  // CRs that vanish go with the number, unless a digit follows them
        while (after != e && *after == '\r') ++after;
        if (after == e || is_digit(*after)) return false;
    }
    fin.advance(after);
    std::uint32_t u = static_cast<std::uint32_t>(v);
    value = static_cast<std::int32_t>(minus ? 0u - u : u);
    return true;
}

std::int32_t usual_heights(std::int32_t i, std::int32_t last) { return fast::block::step<usual::HeightsStep>(i, i, last); }

// Four positions a step from a1 + 1, while none of them blocks the sight:
// at i, rise * (i - a1) greater than (a[i] - a[a1]) * run, each product
// and difference wrapping in 32 bits, compared signed. SSE2 has no 32-bit
// multiply, so each product is the low half of two 64-bit ones.
std::int32_t usual_sight() {
    std::int32_t i = a1 + 1;
#ifdef FAST_SSE2
    if (fast::width() != fast::Width::sse2) return i;
    const std::uint32_t rise = static_cast<std::uint32_t>(a[b1]) - static_cast<std::uint32_t>(a[a1]);
    const std::uint32_t run = static_cast<std::uint32_t>(b1) - static_cast<std::uint32_t>(a1);
    const __m128i base = _mm_set1_epi32(a[a1]), runs = _mm_set1_epi32(static_cast<int>(run));
    const __m128i step = _mm_set1_epi32(static_cast<int>(rise * 4u));
    __m128i left = _mm_setr_epi32(static_cast<int>(rise), static_cast<int>(rise * 2u), static_cast<int>(rise * 3u),
                                  static_cast<int>(rise * 4u));
    for (; b1 - i >= 4; i += 4, left = _mm_add_epi32(left, step)) {
        const __m128i h = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a[i])), base);
        const __m128i even = _mm_mul_epu32(h, runs), odd = _mm_mul_epu32(_mm_srli_epi64(h, 32), runs);
        const __m128i right = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(left, right)) != 0xFFFF) break;
    }
#endif
    return i;
}

}  // namespace sightcheck
