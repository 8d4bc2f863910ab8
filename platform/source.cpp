/*
 * Keeps a window of bytes that fill replaces once the inline readers have used it up. Every
 * opening starts from a reset that marks the input as ended; a handle lifts that mark so that fill
 * may ask the system. The first end or failure sets it again.
 */
#include "source.h"

namespace sys {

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

// The block is not copied and must outlive its reading. The input stays marked as ended, so fill
// never replaces it.
void Source::attach(const void* data, std::size_t size, bool text) {
    reset();
    start_ = pos_ = static_cast<const unsigned char*>(data);
    end_ = pos_ + size;
    text_ = text;
}

Error Source::close() {
    Error error;
    if (owned_) error = sys::close(handle_);
    // Also clears the read error, so ask for that before closing.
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
    // Moved on only after a successful read, so offsets stay right at the end: after a full first
    // buffer it goes from 0 to 65536.
    base_ += static_cast<std::uint64_t>(end_ - start_);
    before_ = last;
    start_ = pos_ = buffer_;
    end_ = buffer_ + got;
    return true;
}

}  // namespace sys
