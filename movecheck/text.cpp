// The move checkers' text input, byte by byte as the rules state them. A
// line ends with a CR (an LF right after it belongs to it); an LF anywhere
// else is an ordinary byte, which, read as text (Source::text), is a line
// end as the contest's system wrote CR LF. The end mark (26) ends the text
// for ReadNumber, SkipLine and AtEnd. A blank is any byte from 0 to 32 but
// the end mark. While an I/O error is pending, every operation does nothing.
//
// ReadNumber and SkipLine first ask their fast way (usual.cpp) how far it
// vouches, and go on by the rules from there.
#include "reading.h"

namespace movecheck {
inline namespace MOVECHECK_BUILD {

Reading* Current = &Reason.reading[0];
std::uint32_t Entry;

namespace {

bool is_open;  // `file` is an open file, not just a failed attempt

int ErrorNumber(sys::Error error) {
    switch (error.cause) {
    case sys::Cause::none: return 0;
    case sys::Cause::not_found: return error::not_found;
    case sys::Cause::path_not_found:
    case sys::Cause::name_too_long: return error::path_not_found;
    case sys::Cause::too_many_files: return error::too_many_files;
    case sys::Cause::denied:
    case sys::Cause::in_use: return error::denied;
    case sys::Cause::bad_handle: return error::bad_handle;
    case sys::Cause::disk_full: return error::disk_full;
    case sys::Cause::write_fault: return error::write_fault;
    case sys::Cause::read_fault: return error::read_fault;
    case sys::Cause::other: break;
    }
    return error::other;
}

}  // namespace

int Peek() {
    int c = file.peek();
    if (c == end) Fail(file.error());
    return c;
}

void Fail(sys::Error error) {
    if (error && pending == 0) pending = ErrorNumber(error);
}

void NoteLoneLf(std::uint64_t at) {
    if (Current->lone_lfs++ == 0) Current->first_lone_lf = at;
}

void NoteLoneLfs(const LoneLfs& lfs) {
    if (lfs.count == 0) return;
    if (Current->lone_lfs == 0) Current->first_lone_lf = lfs.first;
    Current->lone_lfs += lfs.count;
}

void Open(const char* name, Reading& reading) {
    Current = &reading;
    sys::Error error = file.open(name);
    is_open = !error;
    Fail(error);
}

// Closing a file whose opening failed is error 103.
void Close() {
    Current->stop = file.offset();
    if (!is_open) {
        pending = error::not_open;
        return;
    }
    Fail(file.close());
    is_open = false;
}

void ResetInput() {
    is_open = false;
    Current = &Reason.reading[0];
    Entry = 0;
}

// The next number token of the file, as a signed 32-bit value.
std::int32_t ReadNumber() {
    // While an I/O error is pending: 0, nothing consumed.
    if (pending != 0) return 0;
    // The fast way reads the blanks, and a usual number whole, in place.
    std::int32_t usual;
    if (UsualNumber(usual)) return usual;
    // Skip blanks, crossing line ends.
    int c = Peek();
    while (IsBlank(c)) {
        file.skip();
        c = Peek();
    }
    // At the end of the file or the end mark: 0 with no error, the mark not consumed.
    if (c == end || c == end_mark) return 0;
    // The token: the bytes above 32 that follow, at most 32 of them (a longer
    // run is cut there, its rest the next token); the byte that ends it is
    // not consumed.
    std::uint64_t start = file.offset();
    unsigned char token[32] = {};
    int length = 0;
    while (c > 32) {
        token[length++] = static_cast<unsigned char>(c);
        file.skip();
        if (length == 32) {  // the token is cut here: what follows is not asked for
            if (Current->full++ == 0) Current->first_full = start;
            break;
        }
        c = Peek();
    }
    if (pending != 0) return 0;  // the read failed inside the token

    // Its form: a sign or none, then decimal digits worth -2147483648 to
    // 2147483647, or "$" and hex digits that fit 32 bits, taken as a 32-bit
    // two's complement (a "-" negates it).
    int i = 0;
    bool minus = token[0] == '-';
    if (minus || token[0] == '+') ++i;
    bool hex = i < length && token[i] == '$';
    if (hex) ++i;
    std::uint32_t base = hex ? 16 : 10;
    std::uint32_t limit = hex ? 0xFFFFFFFFu : minus ? 2147483648u : 2147483647u;
    std::uint32_t v = 0;
    bool digits = i < length;
    for (; i < length; ++i) {
        unsigned char t = token[i];
        std::uint32_t digit = t >= '0' && t <= '9' ? t - '0'
                              : hex && t >= 'A' && t <= 'F' ? t - 'A' + 10
                              : hex && t >= 'a' && t <= 'f' ? t - 'a' + 10
                                                            : base;
        if (digit >= base || v > (limit - digit) / base) {
            digits = false;
            break;
        }
        v = v * base + digit;
    }
    // A token of any other form: error 106, and 0.
    if (!digits) {
        pending = error::bad_number;
        Current->bad_token = start;
        return 0;
    }
    return static_cast<std::int32_t>(minus ? 0u - v : v);
}

// The next byte, consumed whatever it is; the end mark, consuming nothing,
// at the end of the file. Read as text, an LF alone comes as its CR first.
unsigned char ReadChar() {
    if (pending != 0) return end_mark;
    int c = Peek();
    if (c == end) return end_mark;
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e) && file.lone_lf(p)) NoteLoneLf(file.offset());
    file.skip();
    return static_cast<unsigned char>(c);
}

namespace {

// One byte of the rest of a line, at p in the window: whether the line ends
// with it, the reading then standing after it (before it for the end mark).
// Up to and including the next CR, and an LF right after it; before the end
// mark. Read as text, an LF alone ends the line too. The first text above 32
// on the rest of the line is noted, and every LF alone met.
bool LineByte(const unsigned char* p, bool& noted) {
    unsigned char c = *p;
    if (c == end_mark) {
        file.advance(p);
        return true;
    }
    if (c > 32 && !noted) {  // text on the rest of the line, which nothing reads
        noted = true;
        file.advance(p);
        if (Current->skipped++ == 0) {
            Current->first_skipped = file.offset();
            Current->skipped_after = Entry;
        }
    }
    if (c == '\r') {
        file.advance(p + 1);
        if (Peek() == '\n') file.skip();
        return true;
    }
    if (c == '\n' && file.lone_lf(p)) {  // read as text, the line's CR LF
        NoteLoneLf(file.offset_of(p));
        if (file.text()) {
            file.advance(p + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

// The rest of the line, a byte at a time; it also ends at the end of the
// file. Past the window's first byte (before which an LF may stand alone
// or not), the fast way passes the bytes the rules would only pass.
void SkipLine() {
    if (pending != 0) return;
    bool noted = false;
    const unsigned char* p;
    const unsigned char* e;
    while (file.window(p, e)) {
        const unsigned char* const from = p;
        for (; p != e; ++p) {
            if (p != from) {
                LoneLfs passed;
                p += UsualLineBytes(p, e, noted, passed);
                NoteLoneLfs(passed);
            }
            if (LineByte(p, noted)) return;
        }
        file.advance(p);
    }
    Fail(file.error());
}

// At the end of the file or before the end mark; consumes nothing.
bool AtEnd() {
    if (pending != 0) return true;
    int c = Peek();
    return c == end || c == end_mark;
}

int TakeIoError() {
    int error = pending;
    pending = 0;
    return error;
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
