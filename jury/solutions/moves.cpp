// An optimal solution of tasks 4 and 3, as a contestant could write it: the
// data file on standard input, the fewest moves on standard output.
//
// A move takes one element to the front or to the back. The elements never
// moved keep their order and end up together, between those last moved to
// the front and those last moved to the back. So an answer keeps a run
// target[i..j] whose elements stand in the start in that order, and moves
// each other element once: target[i-1] down to target[1] to the front, then
// target[j+1] up to target[n] to the back. The fewest count is n less the
// longest such run.
//
// Build: as C++17 or later, with g++, clang or mingw-w64; it needs no option.
#ifndef FRONT_MOVE
#define FRONT_MOVE 'L'  // task 4's letters; task 3 moves with 'P' and 'K'
#define BACK_MOVE 'R'
#endif

#include <cstdio>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const int max_n = 10000;  // elements are 1 to 10000
const unsigned char end_mark = 26;

std::vector<unsigned char> text;  // the whole data file
std::size_t at = 0;

bool at_end() { return at >= text.size() || text[at] == end_mark; }

int digit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The next number, after blanks and line ends: decimal, or hexadecimal
// after '$', with an optional sign. None left: 0. Not a number, or beyond
// what the task holds: -1.
long number() {
    while (!at_end() && text[at] <= ' ') ++at;
    if (at_end()) return 0;
    bool minus = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    }
    long value = 0;
    int digits = 0;
    for (; !at_end() && text[at] > ' '; ++at, ++digits) {
        int d = digit(text[at]);
        if (d >= base || value > 65535) return -1;
        value = value * base + d;
    }
    if (digits == 0 || value > 65535) return -1;
    return minus ? -value : value;
}

// The rest of N's line: up to a CR (with an LF after it) or an LF alone,
// which the judges read as CR LF.
void skip_line() {
    while (!at_end() && text[at] != '\r' && text[at] != '\n') ++at;
    if (!at_end() && text[at] == '\r') ++at;
    if (!at_end() && text[at] == '\n') ++at;
}

int fail(const char* why) {
    std::fprintf(stderr, "standard input: %s\n", why);
    return 2;
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    unsigned char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) text.insert(text.end(), chunk, chunk + got);

    long n = number();
    skip_line();
    if (n < 1 || n > max_n) return fail("N is not within 1..10000");
    std::vector<long> place(max_n + 1, 0), target(n + 1, 0);  // place: an element's position in the start
    for (long i = 1; i <= n; ++i) {
        long v = number();
        if (v < 1 || v > max_n || place[v] != 0) return fail("the start is not the target's elements in some order");
        place[v] = i;
    }
    std::vector<bool> seen(max_n + 1, false);
    for (long p = 1; p <= n; ++p) {
        long v = number();
        if (v < 1 || v > max_n || seen[v] || place[v] == 0)
            return fail("the start is not the target's elements in some order");
        seen[v] = true;
        target[p] = v;
    }

    // The first of the longest runs of the target that stands in the start in its order.
    long first = 1, length = 1, run = 1;
    for (long p = 2; p <= n; ++p) {
        if (place[target[p]] < place[target[p - 1]]) run = p;
        if (p - run + 1 > length) {
            first = run;
            length = p - run + 1;
        }
    }

    std::string out = std::to_string(n - length) + "\r\n";
    for (long p = first - 1; p >= 1; --p) out += std::string(1, FRONT_MOVE) + " " + std::to_string(target[p]) + "\r\n";
    for (long p = first + length; p <= n; ++p) out += std::string(1, BACK_MOVE) + " " + std::to_string(target[p]) + "\r\n";
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
