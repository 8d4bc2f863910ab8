#include "source.h"

namespace sys {

namespace {

// The first byte of [p, e) that is above 32 or is `except`, or e.
const unsigned char* end_of_low(const unsigned char* p, const unsigned char* e, unsigned char except) {
#ifdef SYS_SSE2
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

// The first byte of [p, e) that is not 0x09 to 0x0D or 0x20, or e.
const unsigned char* end_of_space(const unsigned char* p, const unsigned char* e) {
#ifdef SYS_SSE2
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
    do {
        pos_ = end_of_low(pos_, end_, except);
    } while (pos_ == end_ && fill());
}

void Source::skip_space_run() {
    do {
        pos_ = end_of_space(pos_, end_);
    } while (pos_ == end_ && fill());
}

void Source::reset() {
    start_ = pos_ = end_ = buffer_;
    base_ = 0;
    handle_ = no_handle;
    owned_ = false;
    ended_ = true;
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
    return {};
}

void Source::attach(Handle handle) {
    reset();
    handle_ = handle;
    ended_ = false;
}

void Source::attach(const void* data, std::size_t size) {
    reset();
    start_ = pos_ = static_cast<const unsigned char*>(data);
    end_ = pos_ + size;
}

Error Source::close() {
    Error error;
    if (owned_) error = sys::close(handle_);
    reset();
    return error;
}

bool Source::fill() {
    if (ended_) return false;
    std::size_t got = 0;
    error_ = sys::read(handle_, buffer_, sizeof buffer_, got);
    if (error_ || got == 0) {
        ended_ = true;
        return false;
    }
    base_ += static_cast<std::uint64_t>(end_ - start_);
    start_ = pos_ = buffer_;
    end_ = buffer_ + got;
    return true;
}

}  // namespace sys
