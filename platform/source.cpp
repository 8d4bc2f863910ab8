#include "source.h"

#include "blocks.h"

#ifdef SYS_SSE2
#include <immintrin.h>
#endif

namespace sys {

namespace {

#ifdef SYS_SSE2
// Whether the processor has AVX2 and the system keeps its registers, asked
// (where the C library has not) only by a run as long as Source::wide_run.
bool has_avx2() { return vectors(Source::wide_run) == Vectors::avx2; }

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
// when the run has gone on for Source::wide_run bytes before p.
const unsigned char* end_of_low(const unsigned char* p, const unsigned char* e, unsigned char except,
                                [[maybe_unused]] bool long_run) {
#ifdef SYS_SSE2
    if (long_run && has_avx2()) p = wide_low(p, e, except);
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
#ifdef SYS_SSE2
    if (long_run && has_avx2()) p = wide_space(p, e);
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
    while (p != e && Source::is_space(*p)) ++p;
    return p;
}

}  // namespace

void Source::skip_low_run(unsigned char except) {
    const std::uint64_t first = offset();
    do {
        advance(end_of_low(pos_, end_, except, offset() - first >= wide_run));
    } while (pos_ == end_ && fill());
}

void Source::skip_space_run() {
    const std::uint64_t first = offset();
    do {
        advance(end_of_space(pos_, end_, offset() - first >= wide_run));
    } while (pos_ == end_ && fill());
}

void Source::reset() {
    start_ = pos_ = end_ = buffer_;
    base_ = 0;
    handle_ = no_handle;
    owned_ = false;
    ended_ = true;
    text_ = cr_given_ = false;
    before_ = 0;
    error_ = {};
}

Error Source::open(const char* name, bool share_read_only) {
    reset();
    Handle handle = no_handle;
    Error error = sys::open_read(name, handle, share_read_only);
    if (error) return error;
    handle_ = handle;
    owned_ = true;
    ended_ = false;
    text_ = sys::text_lines();
    return {};
}

void Source::attach(Handle handle) {
    reset();
    handle_ = handle;
    ended_ = false;
    text_ = sys::text_lines();
}

void Source::attach(const void* data, std::size_t size, bool text) {
    reset();
    start_ = pos_ = static_cast<const unsigned char*>(data);
    end_ = pos_ + size;
    text_ = text;
}

Error Source::close() {
    Error error;
    if (owned_) error = sys::close(handle_);
    reset();
    return error;
}

bool Source::fill() {
    if (ended_) return false;
    // Kept before the read overwrites it, so that a CR at the edge still goes with the LF after it.
    const unsigned char last = end_ != start_ ? end_[-1] : before_;
    std::size_t got = 0;
    error_ = sys::read(handle_, buffer_, sizeof buffer_, got);
    if (error_ || got == 0) {
        ended_ = true;
        return false;
    }
    base_ += static_cast<std::uint64_t>(end_ - start_);
    before_ = last;
    start_ = pos_ = buffer_;
    end_ = buffer_ + got;
    return true;
}

}  // namespace sys
