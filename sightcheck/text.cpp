// Task 1's numbers, byte by byte as the rules state them. The files are
// text: every CR byte vanishes wherever it stands, and 0x1A ends the file.
// Blanks are 0x09 to 0x0D and space. A number is a "+" or "-" or none
// (consumed whatever follows it) and decimal digits; a digit that would take
// the value past 4294967295 is consumed and ends the number, which reads as
// 2147483647, or -2147483648 after a minus; else the value is taken as 32
// bits, negated after a minus. The byte that ends a number is not consumed.
//
// read_number first asks its fast way (usual.cpp) how far it vouches, and
// goes on by the rules from there.
#include "reading.h"

namespace sightcheck {

reading* current = &why.file[0];

namespace {

constexpr int end = sys::Source::end_of_input;

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_blank(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The next byte, the CRs before it gone; 0x1A is the end.
int peek() {
    int c = fin.peek();
    while (c == '\r') {
        fin.skip();
        c = fin.peek();
    }
    return c == 0x1A ? end : c;
}

// The same within a number, where a CR that vanishes between digits is noted.
int peek_inside() {
    if (fin.peek() != '\r') return peek();
    std::uint64_t at = fin.offset();
    int c = peek();
    if (is_digit(c) && current->crs++ == 0) current->first_cr = at;
    return c;
}

}  // namespace

bool read_number(std::int32_t& value) {
    // The fast way reads the blanks, and a usual number whole, in place.
    if (usual_number(value)) return true;
    // 1. Skip white space.
    int c = peek();
    while (is_blank(c)) {
        fin.skip();
        c = peek();
    }
    // 2. The file ends here: the read fails.
    if (c == end) return false;
    // 3. A sign is consumed, whatever follows it.
    bool minus = c == '-';
    if (minus || c == '+') {
        fin.skip();
        c = peek_inside();
    }
    // 4. No digit: the read fails.
    if (!is_digit(c)) return false;
    // 5. Digits as long as they come.
    std::uint32_t v = 0;
    do {
        std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
        fin.skip();
        // 6. A digit that would pass 4294967295 is consumed and ends the number.
        if (v > (UINT32_MAX - digit) / 10) {
            if (current->cut++ == 0) current->first_cut = fin.offset() - 1;
            value = minus ? INT32_MIN : INT32_MAX;
            return true;
        }
        v = 10 * v + digit;
        c = peek_inside();
    } while (is_digit(c));
    // 7. v as 32 bits, negated after a minus.
    value = static_cast<std::int32_t>(minus ? 0u - v : v);
    return true;
}

}  // namespace sightcheck
