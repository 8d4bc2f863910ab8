// A one-line count of the work done, on standard error where a person
// watches it (a terminal), cleared before each line of standard output.
#pragma once

#include <cstddef>
#include <cstdio>

#include "process.h"

namespace jury {

class Progress {
public:
    Progress(std::size_t total, const char* what)
        : total_(total), what_(what), shown_(total > 5 && sys::is_terminal(sys::standard_error())) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void show(std::size_t done) {
        if (!shown_) return;
        std::fprintf(stderr, "\r%zu of %zu %s", done, total_, what_);
        std::fflush(stderr);
        drawn_ = true;
    }
    void clear() {
        if (!drawn_) return;
        std::fprintf(stderr, "\r%*s\r", 50, "");
        std::fflush(stderr);
        drawn_ = false;
    }

private:
    std::size_t total_;
    const char* what_;
    bool shown_, drawn_ = false;
};

}  // namespace jury
