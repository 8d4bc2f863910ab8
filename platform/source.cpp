#include "source.h"

namespace sys {

void Source::reset() {
    pos_ = end_ = buffer_;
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
    pos_ = static_cast<const unsigned char*>(data);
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
    pos_ = buffer_;
    end_ = buffer_ + got;
    return true;
}

}  // namespace sys
