/*
 * Joins an argument array into one command line, a space before each argument and quotes around
 * those that need them.
 */
#include "process.h"

namespace sys {

namespace {

bool needs_quotes(const char* argument) {
    if (*argument == '\0') return true;
    for (const char* p = argument; *p != '\0'; ++p) {
        // Unsigned, as bytes above 127 could otherwise be negative and pass for blanks.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 32) return true;
    }
    return false;
}

}  // namespace

// A null line only measures; the length leaves out the final zero, so a buffer needs one char
// more.
std::size_t join_arguments(int argc, const char* const argv[], char* line) {
    std::size_t length = 0;
    auto put = [&](char c) {
        if (line != nullptr) line[length] = c;
        ++length;
    };
    for (int i = 0; i < argc; ++i) {
        bool quoted = needs_quotes(argv[i]);
        put(' ');
        if (quoted) put('"');
        for (const char* p = argv[i]; *p != '\0'; ++p) put(*p);
        if (quoted) put('"');
    }
    if (line != nullptr) line[length] = '\0';
    return length;
}

}  // namespace sys
