#include "blanks.h"

#include <cstdint>

#include "width.h"

#ifdef FAST_SSE2
#include <immintrin.h>
#endif

namespace fast {

namespace {

#ifdef FAST_SSE2
// p advanced over the 128-byte steps that hold nothing but bytes up to 32
// other than `except`; the tests of end_of_low, on twice the bytes.
__attribute__((target("avx2"))) const unsigned char* wide_low(const unsigned char* p, const unsigned char* e,
                                                              unsigned char except) {
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i mark = _mm256_set1_epi8(static_cast<char>(except));
    while (e - p >= 128) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 96));
        __m256i high = _mm256_max_epu8(_mm256_max_epu8(a, b), _mm256_max_epu8(c, d));
        __m256i marks = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, mark), _mm256_cmpeq_epi8(b, mark)),
                                        _mm256_or_si256(_mm256_cmpeq_epi8(c, mark), _mm256_cmpeq_epi8(d, mark)));
        __m256i stops = _mm256_or_si256(_mm256_subs_epu8(high, space), marks);
        if (!_mm256_testz_si256(stops, stops)) break;
        p += 128;
    }
    return p;
}

// Zero in each byte of the 32 from q that is 0x09 to 0x0D or a space.
__attribute__((target("avx2"))) inline __m256i wide_off(const unsigned char* q) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    return _mm256_min_epu8(_mm256_subs_epu8(_mm256_sub_epi8(x, _mm256_set1_epi8(9)), _mm256_set1_epi8(4)),
                           _mm256_xor_si256(x, _mm256_set1_epi8(' ')));
}

// p advanced over the 128-byte steps of nothing but 0x09 to 0x0D and spaces.
__attribute__((target("avx2"))) const unsigned char* wide_space(const unsigned char* p, const unsigned char* e) {
    while (e - p >= 128) {
        __m256i any = _mm256_or_si256(_mm256_or_si256(wide_off(p), wide_off(p + 32)),
                                      _mm256_or_si256(wide_off(p + 64), wide_off(p + 96)));
        if (!_mm256_testz_si256(any, any)) break;
        p += 128;
    }
    return p;
}
#endif

// The first byte of [p, e) that is above 32 or is `except`, or e; `long_run`
// when the run has gone on for a flood's length before p.
const unsigned char* end_of_low(const unsigned char* p, const unsigned char* e, unsigned char except,
                                [[maybe_unused]] bool long_run) {
#ifdef FAST_SSE2
    if (long_run && floods_wide()) p = wide_low(p, e, except);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i mark = _mm_set1_epi8(static_cast<char>(except));
    // A step of 64 bytes holds nothing but such bytes when its largest byte
    // is at most 32 and none of its bytes is `except`.
    while (e - p >= 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        __m128i high = _mm_max_epu8(_mm_max_epu8(a, b), _mm_max_epu8(c, d));
        __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, mark), _mm_cmpeq_epi8(b, mark)),
                                     _mm_or_si128(_mm_cmpeq_epi8(c, mark), _mm_cmpeq_epi8(d, mark)));
        __m128i stops = _mm_or_si128(_mm_subs_epu8(high, space), marks);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(stops, _mm_setzero_si128())) != 0xFFFF) break;
        p += 64;
    }
#endif
    while (p != e && *p <= ' ' && *p != except) ++p;
    return p;
}

// The first byte of [p, e) that is not 0x09 to 0x0D or 0x20, or e; `long_run` as for end_of_low.
const unsigned char* end_of_space(const unsigned char* p, const unsigned char* e, [[maybe_unused]] bool long_run) {
#ifdef FAST_SSE2
    if (long_run && floods_wide()) p = wide_space(p, e);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i four = _mm_set1_epi8(4);
    const __m128i space = _mm_set1_epi8(' ');
    // A byte is such a byte when it is a space or lies at most 4 above 9: the
    // smaller of its two distances is then 0.
    auto off = [&](const unsigned char* q) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return _mm_min_epu8(_mm_subs_epu8(_mm_sub_epi8(x, nine), four), _mm_xor_si128(x, space));
    };
    while (e - p >= 64) {
        __m128i any = _mm_or_si128(_mm_or_si128(off(p), off(p + 16)), _mm_or_si128(off(p + 32), off(p + 48)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF) break;
        p += 64;
    }
#endif
    while (p != e && is_space(*p)) ++p;
    return p;
}

}  // namespace

void skip_low_run(sys::Source& file, unsigned char except) {
    const std::uint64_t first = file.offset();
    const unsigned char* p;
    const unsigned char* e;
    while (file.window(p, e)) {
        const unsigned char* const stop = end_of_low(p, e, except, file.offset() - first >= flood);
        file.advance(stop);
        if (stop != e) return;
    }
}

void skip_space_run(sys::Source& file) {
    const std::uint64_t first = file.offset();
    const unsigned char* p;
    const unsigned char* e;
    while (file.window(p, e)) {
        const unsigned char* const stop = end_of_space(p, e, file.offset() - first >= flood);
        file.advance(stop);
        if (stop != e) return;
    }
}

}  // namespace fast
