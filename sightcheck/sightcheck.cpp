// The checker of task 1: `read` the three files, decide the verdict, `write`
// the score. Its numbers are read by the byte rules of text.cpp; where a
// loop of the rules asks a fast way of usual.cpp first, the rules go on
// from where it stopped.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "reading.h"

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

constexpr std::int32_t last_position = table_size - 1;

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

// One number of the file, noted when it fails.
bool take(std::int32_t& value, std::int32_t index) {
    if (read_number(value)) return true;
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
    // Every height is attempted, also after a failed one; the fast way reads
    // the usual ones, and the rule goes on from the first it leaves.
    for (std::int32_t i = 1; i <= n; ++i) {
        i = usual_heights(i, n);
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
    // The range condition.
    if (b1 <= a1 || a1 <= 0 || b1 > n) {
        why.decided = test::range;
        return;
    }
    // The slope condition, on wrapped products.
    why.left = mul(abs(sub(a[b1], a[a1])), sub(b2, a2));
    why.right = mul(abs(sub(a[b2], a[a2])), sub(b1, a1));
    if (why.left != why.right) {
        why.decided = test::slope;
        return;
    }
    result = 10;
    // The sight condition. The loop always runs to its end; a position that
    // fails does not stop it. The fast way vouches for the positions that pass.
    for (std::int32_t i = usual_sight(); i <= b1 - 1; ++i) {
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
