// Inside the move checker: what its text input shares between the byte
// rules (text.cpp), their fast ways (usual.cpp) and the main sequence
// (movecheck.cpp). Not for its callers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "movecheck.h"

namespace movecheck {
inline namespace MOVECHECK_BUILD {

constexpr int end = sys::Source::end_of_input;

extern Reading* Current;      // the record of the file being read
extern std::uint32_t Entry;   // the answer's entry being read; 0 before the first

// A file of the three opened for reading, its record made current; a
// failure stays pending.
void Open(const char* name, Reading& reading);
void Close();
// A failed operation's error made the pending one, unless one is pending.
void Fail(sys::Error error);
// The next byte of `file`, or `end`; a read failure becomes the pending error.
int Peek();
// An LF with no CR before it where a line end counts, noted.
void NoteLoneLf(std::uint64_t at);
// The reading's own state set back, with the rest of the checker's (Reset).
void ResetInput();

// A blank is any byte from 0 to 32 but the end mark.
constexpr bool IsBlank(int c) { return c >= 0 && c <= 32 && c != end_mark; }

// Two letters that differ only in case are one test.
constexpr bool IsOneOf(unsigned char c, const char* letters) {
    const unsigned char a = static_cast<unsigned char>(letters[0]), b = static_cast<unsigned char>(letters[1]);
    if ((a ^ b) == 0x20) return (c | 0x20) == (a | 0x20);
    return c == a || c == b;
}

// The fast ways (usual.cpp), each asked by a rule how far it vouches. The
// blanks before a number, and the number when it is usual: true then, with
// its value. Of the rest of a line from p, the bytes the rules would pass,
// and the LFs alone among them.
// Positions i to `last` of a table: kept in `table`, or (null) only
// checked; the first position not read. The answer's entries from `entry`:
// the first not read, and the LFs alone that ended their lines (read as text).
// What a fast way passed that the rules note: LFs alone where a line end
// counts, how many and where the first stands.
struct LoneLfs {
    std::uint32_t count = 0;
    std::uint64_t first = 0;
    void add(std::uint32_t n, std::uint64_t at) {
        if (count == 0) first = at;
        count += n;
    }
};
void NoteLoneLfs(const LoneLfs& lfs);

bool UsualNumber(std::int32_t& value);
std::size_t UsualLineBytes(const unsigned char* p, const unsigned char* e, bool noted, LoneLfs& lfs);
std::int32_t UsualNumbers(std::int32_t i, std::int32_t last, std::uint16_t* table);
std::int32_t UsualEntries(std::int32_t entry, LoneLfs& lfs);

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
