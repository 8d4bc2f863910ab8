// One input read through a fixed buffer, or a block of memory (for tests).
// Reading stops at the first end or failure and never resumes, so nothing
// past what a checker asks for is read beyond the current buffer.
#pragma once

#include <cstdint>

#include "sys.h"

namespace sys {

class Source {
public:
    static constexpr int end_of_input = -1;

    // Opens a file; on failure the source is empty and the error is returned.
    Error open(const char* name, bool share_read_only = false);
    // Reads an already open handle, such as standard input; `close` leaves it open.
    void attach(Handle handle);
    void attach(const void* data, std::size_t size);
    // Closes the file if one is open; a source never opened closes without error.
    Error close();

    // The next byte, or end_of_input; a read failure ends the input.
    int peek() { return pos_ != end_ || fill() ? *pos_ : end_of_input; }
    // Consumes the byte that peek gave.
    void skip() { ++pos_; }
    // The bytes read ahead and not yet consumed, refilled when none are left;
    // false at the end of the input. A reader may scan them in place, then
    // consume up to where it stopped with `advance`.
    bool window(const unsigned char*& first, const unsigned char*& last) {
        if (pos_ == end_ && !fill()) return false;
        first = pos_;
        last = end_;
        return true;
    }
    void advance(const unsigned char* to) { pos_ = to; }
    // Consumes bytes while `blank` holds for them, a buffer at a time.
    template <class Blank>
    void skip_while(Blank blank) {
        do {
            while (pos_ != end_ && blank(*pos_)) ++pos_;
        } while (pos_ == end_ && fill());
    }
    // Consumes the bytes from 0 to 32 but `except`, many a step.
    void skip_low(unsigned char except);
    // The read failure that ended the input, if any.
    Error error() const { return error_; }
    // How many bytes have been consumed since the start.
    std::uint64_t offset() const { return base_ + static_cast<std::uint64_t>(pos_ - start_); }

private:
    bool fill();
    void reset();

    const unsigned char* start_ = nullptr;  // of the bytes in hand
    const unsigned char* pos_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::uint64_t base_ = 0;                 // bytes before start_
    Handle handle_ = no_handle;
    bool owned_ = false;   // the handle is ours to close
    bool ended_ = true;    // no more bytes will be asked of the system
    Error error_{};
    unsigned char buffer_[1 << 16];
};

}  // namespace sys
