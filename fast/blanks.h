// Runs of blanks skipped many bytes a step, through a source's window: the
// gaps between numbers, and floods of them (AVX2 once a run is a megabyte
// long, where width.h says so). What each skip consumes is what
// a byte loop over the same bytes would; a reader goes on by its own rules
// from where the skip stopped. Uses platform/source.h's window, nothing
// else of the system.
#pragma once

#include "source.h"

namespace fast {

// Consumes the bytes from 0 to 32 but `except`. A run of one or two such
// bytes, the usual gap between two numbers, ends here.
void skip_low_run(sys::Source& file, unsigned char except);
inline void skip_low(sys::Source& file, unsigned char except) {
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e) && e - p >= 2) {
        if (p[0] > ' ' || p[0] == except) return;
        if (p[1] > ' ') {
            file.advance(p + 1);
            return;
        }
    }
    skip_low_run(file, except);
}

// Consumes the bytes 0x09 to 0x0D and 0x20; the same for short runs.
inline bool is_space(unsigned char c) { return c == ' ' || static_cast<unsigned char>(c - 0x09) <= 4; }
void skip_space_run(sys::Source& file);
inline void skip_space(sys::Source& file) {
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e) && e - p >= 2) {
        if (p[0] > ' ') return;  // no byte above 32 is one of them
        if (p[1] > ' ' && is_space(p[0])) {
            file.advance(p + 1);
            return;
        }
    }
    skip_space_run(file);
}

}  // namespace fast
