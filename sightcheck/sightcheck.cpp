#include "sightcheck.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <initializer_list>

namespace sightcheck {

sys::Source fin;
sys::Handle fout = sys::no_handle;
std::int32_t a[table_size];
std::int32_t n;
std::int32_t a1, b1;
std::int32_t a2, b2;
std::int32_t result;
reason why;

namespace {

constexpr int end = sys::Source::end_of_input;
constexpr std::int32_t last_position = table_size - 1;

reading* current = &why.file[0];  // the record of the file being read

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The files are text: a CR byte vanishes wherever it stands, and 0x1A ends the file.
int peek() {
    int c = fin.peek();
    while (c == '\r') {
        fin.skip();
        c = fin.peek();
    }
    return c == 0x1A ? end : c;
}

// The same within a number, where a CR that vanishes is noted.
int peek_inside() {
    if (fin.peek() != '\r') return peek();
    std::uint64_t at = fin.offset();
    int c = peek();
    if (is_digit(c) && current->crs++ == 0) current->first_cr = at;
    return c;
}
bool is_blank(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The verdict's arithmetic: 32-bit two's complement, wrapping.
std::int32_t sub(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
}
std::int32_t mul(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
}
std::int32_t abs(std::int32_t x) { return x < 0 ? sub(0, x) : x; }

// One line on standard error: "sightcheck: FILE: REASON".
void complain(const char* file, const char* reason) {
    char line[128];  // longer than any file name and reason here
    std::size_t length = 0;
    for (const char* piece : {"sightcheck: ", file, ": ", reason, "\n"})
        for (const char* p = piece; *p != '\0' && length < sizeof line; ++p) line[length++] = *p;
    (void)sys::write_all(sys::standard_error(), line, length);
}

// A jury file that does not fit the table leaves no verdict to give.
void refuse(const char* file, const char* reason) {
    current->stop = fin.offset();
    fin.close();
    complain(file, reason);
    sys::exit(failure_status);
}

void open(const char* file, reading& record) {
    current = &record;
    current->opened = !fin.open(file);  // a file that cannot be opened reads as empty
}

void close() {
    current->stop = fin.offset();
    fin.close();
}

// A number byte by byte: what the way in place leaves, from its start.
[[gnu::noinline]] bool read_slowly(std::int32_t& value) {
    int c = peek();
    while (is_blank(c)) {
        fin.skip();
        c = peek();
    }
    if (c == end) return false;
    bool minus = c == '-';
    if (minus || c == '+') {
        fin.skip();
        c = peek_inside();
    }
    if (!is_digit(c)) return false;
    std::uint32_t v = 0;
    do {
        std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
        fin.skip();
        if (v > (UINT32_MAX - digit) / 10) {  // this digit overflows: it ends the number
            if (current->cut++ == 0) current->first_cut = fin.offset() - 1;
            value = minus ? INT32_MIN : INT32_MAX;
            return true;
        }
        v = 10 * v + digit;
        c = peek_inside();
    } while (is_digit(c));
    value = static_cast<std::int32_t>(minus ? 0u - v : v);
    return true;
}

inline bool read_here(std::int32_t& value) {
    // Blanks (a CR among them) go many a step. Then most numbers are a sign
    // and up to ten digits that fit 32 bits, ended inside the buffer by a byte
    // that is not a digit, or by CRs and then such a byte: those are read in
    // place, eight digits a step, the CRs consumed as read_slowly consumes
    // them. Anything else (a CR between digits, an overflow, the buffer's
    // edge within 16 bytes) takes read_slowly from its start. Inline, so that
    // the loop over the heights keeps the short way in its own code.
    fin.skip_space();
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e)) return read_slowly(value);
    bool minus = *p == '-';
    p += minus || *p == '+';
    if (e - p < 16) return read_slowly(value);
    namespace digits = sys::digits;
    std::uint64_t d = digits::above_zero(digits::load(p));
    unsigned count = digits::leading(d);
    if (count == 0) return read_slowly(value);
    std::uint64_t v;
    if (count < 8) {
        v = digits::value(d, count);
    } else {  // two more digits may still fit 32 bits; a third cannot
        unsigned more = !is_digit(p[8]) ? 0 : !is_digit(p[9]) ? 1 : !is_digit(p[10]) ? 2 : 3;
        if (more == 3) return read_slowly(value);
        v = digits::value(digits::above_zero(digits::load(p + more)));  // the last eight
        if (more != 0) {
            std::uint64_t high = p[0] - 0x30u;
            if (more == 2) high = high * 10 + (p[1] - 0x30u);
            v += high * 100000000;
            if (v > UINT32_MAX) return read_slowly(value);
        }
        count += more;
    }
    const unsigned char* after = p + count;
    if (*after == '\r') {  // CRs that vanish go with the number, unless a digit follows them
        while (after != e && *after == '\r') ++after;
        if (after == e || is_digit(*after)) return read_slowly(value);
    }
    fin.advance(after);
    std::uint32_t u = static_cast<std::uint32_t>(v);
    value = static_cast<std::int32_t>(minus ? 0u - u : u);
    return true;
}

// Heights i to n read in place while each is the usual one: at most two
// blanks, a sign or none, ten digits that fit 32 bits, and then a byte that
// is neither a digit nor a CR, or one CR and such a byte after it. With 24
// bytes in hand no such height reaches the buffer's edge. Returns the first
// height not read, the file after the last one read.
std::int32_t read_usual(std::int32_t i, std::int32_t last) {
    const unsigned char* p;
    const unsigned char* e;
    if (!fin.window(p, e) || e - p < 24) return i;
    namespace digits = sys::digits;
    for (const unsigned char* stop = e - 24; i <= last && p <= stop; ++i) {
        const unsigned char* q = p;
        if (q[0] == ' ' && q[1] > ' ') {  // the usual gap
            ++q;
        } else if (*q <= ' ') {
            if (!sys::Source::is_space(*q)) break;
            ++q;
            if (*q <= ' ') {
                if (!sys::Source::is_space(*q)) break;
                ++q;
            }
        }
        bool minus = *q == '-';
        q += minus || *q == '+';
        std::uint64_t v;
        if (!digits::ten(q, v) || v > UINT32_MAX) break;
        q += 10;
        if (*q == '\r') {  // a CR that vanishes goes with the height
            if (q[1] == '\r' || is_digit(q[1])) break;
            ++q;
        }
        p = q;
        std::uint32_t u = static_cast<std::uint32_t>(v);
        a[i] = static_cast<std::int32_t>(minus ? 0u - u : u);
    }
    fin.advance(p);
    return i;
}

// One number of the file, noted when it fails.
bool take(std::int32_t& value, std::int32_t index) {
    if (read_here(value)) return true;
    if (current->failed++ == 0) current->first_failed = index;
    return false;
}

// A pair file: a failed first number ends its reading.
void read_pair(const char* file, reading& record, std::int32_t& first, std::int32_t& second) {
    open(file, record);
    if (take(first, 1)) take(second, 2);
    close();
}

}  // namespace

bool read_number(std::int32_t& value) { return read_here(value); }

void reset() {
    (void)fin.close();
    fout = sys::no_handle;
    std::fill(std::begin(a), std::end(a), 0);
    n = a1 = b1 = a2 = b2 = result = 0;
    why = {};
    current = &why.file[0];
}

void read() {
    open(data_file, why.file[0]);
    take(n, 0);
    if (n > last_position) refuse(data_file, "more heights than the table of 5504 holds");
    for (std::int32_t i = 1; i <= n; ++i) {
        i = read_usual(i, n);
        if (i > n) break;
        take(a[i], i);
    }
    close();
    read_pair(answer_file, why.file[1], a1, b1);
    read_pair(reference_file, why.file[2], a2, b2);
    if (a2 < 0 || a2 > last_position || b2 < 0 || b2 > last_position)
        refuse(reference_file, "reference position outside 0 to 5504");
}

void verdict() {
    result = 0;
    why.left = why.right = why.blocked = why.first_blocked = 0;
    if (b1 <= a1 || a1 <= 0 || b1 > n) {
        why.decided = test::range;
        return;
    }
    why.left = mul(abs(sub(a[b1], a[a1])), sub(b2, a2));
    why.right = mul(abs(sub(a[b2], a[a2])), sub(b1, a1));
    if (why.left != why.right) {
        why.decided = test::slope;
        return;
    }
    result = 10;
    for (std::int32_t i = a1 + 1; i < b1; ++i) {
        if (mul(sub(a[b1], a[a1]), sub(i, a1)) <= mul(sub(a[i], a[a1]), sub(b1, a1))) {
            result = 0;
            if (why.blocked++ == 0) why.first_blocked = i;
        }
    }
    why.decided = result == 10 ? test::passed : test::sight;
}

int write() {
    const char* line = result == 10 ? "10\r\n" : "0\r\n";
    sys::Error error = sys::create_write(score_file, fout);
    if (!error) {
        error = sys::write_all(fout, line, std::strlen(line));
        sys::Error closing = sys::close(fout);
        if (!error) error = closing;
        fout = sys::no_handle;
    }
    if (!error) return success_status;
    complain(score_file, sys::describe(error.cause));
    return failure_status;
}

int main() {
    read();
    verdict();
    return write();
}

}  // namespace sightcheck
