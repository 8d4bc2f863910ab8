// One input read through a fixed buffer, or a block of memory (for tests).
// Reading stops at the first end or failure and never resumes, so nothing
// past what a checker asks for is read beyond the current buffer. The fast
// ways (fast/) read its window in place.
#pragma once

#include <cstdint>

#include "sys.h"

namespace sys {

class Source {
public:
    static constexpr int end_of_input = -1;

    // Opens a file; on failure the source is empty and the error is returned.
    // It reads as text when the binding asks for it (sys::text_lines).
    Error open(const char* name, bool share_read_only = false);
    // Reads an already open handle, such as standard input; `close` leaves it open.
    void attach(Handle handle);
    void attach(const void* data, std::size_t size, bool text = false);
    // Closes the file if one is open; a source never opened closes without error.
    Error close();

    // The next byte, or end_of_input; a read failure ends the input. Read
    // as text, an LF that no CR precedes comes as a CR first.
    int peek() {
        if (pos_ == end_ && !fill()) return end_of_input;
        return text_ && gives_cr() ? '\r' : *pos_;
    }
    // Consumes the byte that peek gave: the CR given before an LF moves no byte.
    void skip() {
        if (text_ && gives_cr()) {
            cr_given_ = true;
            return;
        }
        ++pos_;
        cr_given_ = false;
    }
    // The bytes read ahead and not yet consumed, refilled when none are left;
    // false at the end of the input. A reader may scan them in place, then
    // consume up to where it stopped with `advance`. They are the file's own
    // bytes: a reader to whom line ends matter asks `lone_lf` and `text`.
    bool window(const unsigned char*& first, const unsigned char*& last) {
        if (pos_ == end_ && !fill()) return false;
        first = pos_;
        last = end_;
        return true;
    }
    // How many bytes before the window are still in the buffer, for a reader
    // that looks back from a place in the window.
    std::size_t behind() const { return static_cast<std::size_t>(pos_ - start_); }
    // How many bytes the window holds now, with no refill.
    std::size_t ahead() const { return static_cast<std::size_t>(end_ - pos_); }
    void advance(const unsigned char* to) {
        cr_given_ = cr_given_ && to == pos_;
        pos_ = to;
    }
    // Text as the contest's system wrote it: its text mode stored every line
    // end as CR LF, so read as text, each LF that no CR precedes is seen as
    // CR LF. Whether this source reads so.
    bool text() const { return text_; }
    // Whether the byte at p, in the window, is an LF that no CR precedes
    // (and whose CR, read as text, has not been given yet): a line end that
    // the contest's system would have written as CR LF.
    bool lone_lf(const unsigned char* p) const {
        if (*p != '\n') return false;
        if (p != pos_) return p[-1] != '\r';
        return !cr_given_ && (pos_ != start_ ? pos_[-1] : before_) != '\r';
    }

    // The read failure that ended the input, if any.
    Error error() const { return error_; }
    // How many bytes have been consumed since the start: the file's own
    // bytes, whatever was given before an LF.
    std::uint64_t offset() const { return offset_of(pos_); }
    // The same for a place in the window.
    std::uint64_t offset_of(const unsigned char* p) const { return base_ + static_cast<std::uint64_t>(p - start_); }

private:
    bool gives_cr() const { return *pos_ == '\n' && lone_lf(pos_); }
    bool fill();
    void reset();

    const unsigned char* start_ = nullptr;  // of the bytes in hand
    const unsigned char* pos_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::uint64_t base_ = 0;                 // bytes before start_
    Handle handle_ = no_handle;
    bool owned_ = false;   // the handle is ours to close
    bool ended_ = true;    // no more bytes will be asked of the system
    bool text_ = false;    // read as text: an LF alone is seen as CR LF
    bool cr_given_ = false;  // the CR seen before the LF at pos_ has been consumed
    unsigned char before_ = 0;  // the byte before start_, when start_ is not the input's start
    Error error_{};
    unsigned char buffer_[1 << 16];
};


}  // namespace sys
