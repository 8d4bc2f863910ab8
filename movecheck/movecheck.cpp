#include "movecheck.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace movecheck {
inline namespace MOVECHECK_BUILD {

std::uint16_t N;
std::uint16_t Target[max_length + 1];
std::uint16_t* FrontMoves;
std::uint16_t* BackMoves;
std::uint16_t FrontCount;
std::uint16_t BackCount;
std::uint16_t BestCount;
std::uint16_t MoveCount;
bool Ok;
std::uint16_t* StartKept;

sys::Source file;
int pending;
Why Reason;

namespace {

constexpr int end = sys::Source::end_of_input;

bool is_open;  // `file` is an open file, not just a failed attempt
sys::Handle score = sys::no_handle;
Reading* Current = &Reason.reading[0];  // the record of the file being read
std::uint32_t Entry;  // the answer's entry being read; 0 before the first

// An LF with no CR before it where a line end counts: the contest's system
// wrote CR LF there, and read as text it is one.
void NoteLoneLf(std::uint64_t at) {
    if (Current->lone_lfs++ == 0) Current->first_lone_lf = at;
}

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

void Fail(sys::Error error) {
    if (error && pending == 0) pending = ErrorNumber(error);
}

// The next byte of `file`, or `end`; a read failure becomes the pending error.
int Peek() {
    int c = file.peek();
    if (c == end) Fail(file.error());
    return c;
}

bool IsBlank(int c) { return c >= 0 && c <= 32 && c != end_mark; }

void Open(const char* name, Reading& reading) {
    Current = &reading;
    sys::Error error = file.open(name);
    is_open = !error;
    Fail(error);
}

void Close() {
    Current->stop = file.offset();
    if (!is_open) {
        pending = error::not_open;
        return;
    }
    Fail(file.close());
    is_open = false;
}

// The I/O check of the strict files.
void Check(std::uint32_t where) {
    if (pending != 0) Stop(pending, where);
}

// The value test: a number must fit the unsigned 16-bit variable it goes into.
std::uint16_t Value(std::int32_t v, std::uint32_t where) {
    if (v < 0 || v > 65535) Stop(error::out_of_range, where);
    return static_cast<std::uint16_t>(v);
}

// The position test: a table position must lie within 1 to 10000.
void Position(std::int32_t i, std::uint32_t where) {
    if (i < 1 || i > max_length) Stop(error::out_of_range, where);
}

// A token byte by byte: what the way in place leaves, from its start.
[[gnu::noinline]] std::int32_t ReadToken() {
    if (pending != 0) return 0;
    int c = Peek();
    while (IsBlank(c)) {
        file.skip();
        c = Peek();
    }
    if (c == end || c == end_mark) return 0;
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
    if (!digits) {
        pending = error::bad_number;
        Current->bad_token = start;
        return 0;
    }
    return static_cast<std::int32_t>(minus ? 0u - v : v);
}

// Blanks go many a step. Then most tokens are up to nine decimal digits
// (below 2^31 whatever they are) ended inside the buffer by a blank or the
// end mark: those are read in place, eight digits a step. Anything else (a
// sign or "$", a longer token, the buffer's edge within 16 bytes) takes
// ReadToken from its start. Inline, so that the loops over many numbers keep
// the short way in their own code.
inline std::int32_t ReadNumberHere() {
    if (pending != 0) return 0;
    file.skip_low(end_mark);
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e) && e - p >= 16) {
        namespace digits = sys::digits;
        std::uint64_t d = digits::above_zero(digits::load(p));
        unsigned count = digits::leading(d);
        if (count - 1 < 7) {
            if (p[count] <= 32) {
                file.advance(p + count);
                return static_cast<std::int32_t>(digits::value(d, count));
            }
        } else if (count == 8 && p[8 + (p[8] - 0x30u <= 9)] <= 32) {
            count += p[8] - 0x30u <= 9;
            std::uint64_t v = count == 8 ? digits::value(d)
                                         : (p[0] - 0x30u) * 100000000ull + digits::value(digits::above_zero(digits::load(p + 1)));
            file.advance(p + count);
            return static_cast<std::int32_t>(v);
        }
    }
    return ReadToken();
}

bool Fits(std::int32_t v) { return v >= 0 && v <= 65535; }

// The usual number of a table after its gap: one to five digits worth at
// most 65535, ended by any byte up to 32. At `p`, whose first eight bytes
// are `w`, with at least 16 bytes in hand; its value and the byte after its
// last digit, or -1 when it has another shape and is left to the byte rules.
inline std::int32_t UsualNumber(const unsigned char*& p, std::uint64_t w) {
    namespace digits = sys::digits;
    std::uint64_t d = digits::above_zero(w);
    if (digits::four(d) && p[4] <= 32) {  // the commonest width, on the shortest way
        p += 4;
        return static_cast<std::int32_t>(digits::value4(d));
    }
    unsigned count = digits::leading(d);
    if (count - 1 >= 5 || p[count] > 32) return -1;
    std::uint64_t v = digits::value(d, count);
    if (v > 65535) return -1;
    p += count;
    return static_cast<std::int32_t>(v);
}

// The gap before a usual number: at most two blanks, none the end mark.
// False at the end mark, with what was taken before it, as the byte rules
// would take it too.
inline bool UsualGap(const unsigned char*& p) {
    if (*p <= 32) {
        if (*p == end_mark) return false;
        ++p;
        if (*p <= 32) {
            if (*p == end_mark) return false;
            ++p;
        }
    }
    return true;
}

// Stretches of a table that go a step, as sys::digits::kinds tells them:
// numbers of four digits, each after a gap of blanks and ended by a blank, so
// each is usual. The digits' bits, then the blanks' above them.
constexpr std::uint32_t Stretch(std::uint32_t digits, std::uint32_t blanks) { return digits | blanks << 16; }
constexpr std::uint32_t three_fours = Stretch(0x7BDE, 0x8421);      // " 1234 1234 1234 "
constexpr std::uint32_t two_fours_lined = Stretch(0x07BC, 0x0843);  // CR LF "1234 1234 "
constexpr std::uint32_t two_fours = Stretch(0x03DE, 0x0421);        // " 1234 1234 "
constexpr std::uint32_t three_threes = Stretch(0x0EEE, 0x1111);     // " 123 123 123 "
// The common layout of a table's lines, one blank between numbers and CR LF
// between lines, tested byte for byte at once (sys::digits::fits): six
// numbers of four digits a step, and two before a line's end. Each number
// in them is usual.
constexpr sys::digits::Layout<32> six_fours(" dddd dddd dddd dddd dddd dddd ?");
constexpr sys::digits::Layout<32> six_fours_lined("\r\ndddd dddd dddd dddd dddd dddd ");
constexpr sys::digits::Layout<16> two_fours_ending(" dddd dddd\r\n????");
// Numbers of three digits go seven a step, and the six before a line's end.
constexpr sys::digits::Layout<32> seven_threes(" ddd ddd ddd ddd ddd ddd ddd ???");
constexpr sys::digits::Layout<32> seven_threes_lined("\r\nddd ddd ddd ddd ddd ddd ddd ??");
constexpr sys::digits::Layout<32> six_threes_ending(" ddd ddd ddd ddd ddd ddd\r\n??????");
// Whole lines of 20 numbers of four, three or two digits, from the CR LF
// before them to the blank that ends the last: a line a step.
constexpr sys::digits::Layout<112> line_of_fours(
    "\r\ndddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd_??????????");
constexpr sys::digits::Layout<96> line_of_threes(
    "\r\nddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd ddd_??????????????");
constexpr sys::digits::Layout<64> line_of_twos("\r\ndd dd dd dd dd dd dd dd dd dd dd dd dd dd dd dd dd dd dd dd_??");

// Positions i to `last` (at most max_length) of a table, read in place while
// their numbers are usual; `kept`, they go into `table` (the target's
// into Target), else they are only read. Returns the first position not read, with the file right
// after the last number read.
template <bool kept>
inline std::int32_t ReadUsual(std::int32_t i, std::int32_t last, std::uint16_t* table) {
    namespace digits = sys::digits;
    const unsigned char* p;
    const unsigned char* e;
    if (pending != 0 || !file.window(p, e)) return i;
    auto keep = [&](std::int32_t k, std::uint16_t v) {  // [&]: where nothing is kept, table goes unused
        if constexpr (kept) table[k] = v;
    };
    const std::uint64_t zeros = digits::ones * '0';
    const std::uint32_t zeros4 = static_cast<std::uint32_t>(zeros);
    // Two numbers of four digits at p + at and p + at + 5.
    auto pair = [&](int at) {
        std::uint64_t v = digits::value4x2((digits::load4(p + at) | std::uint64_t{digits::load4(p + at + 5)} << 32) ^ zeros);
        keep(i, static_cast<std::uint16_t>(v >> 16));
        keep(i + 1, static_cast<std::uint16_t>(v >> 48));
    };
    // Six numbers of four digits at p + at + 5 n, n = 0 to 5: the common
    // layout of a table's lines, with one blank between numbers.
    auto six = [&](int at) {
        digits::Six v = digits::six_fours(p + at - 1);
        for (int n = 0; n < 6; ++n) keep(i + n, v.value[n]);
    };
    // Seven (or six) numbers of three digits at p + at + 4 n.
    auto threes = [&](int at, int count) {
        digits::Eight v = digits::eight_threes(p + at - 1);
        for (int n = 0; n < count; ++n) keep(i + n, v.value[n]);
    };
    while (i <= last && e - p >= 18) {  // a gap and the 16 bytes that a number looks at
        // Six or seven a step while 33 bytes are in hand (p below `stop`)
        // and seven positions are left; the widths and where the line breaks
        // tell which layout to test.
        const unsigned char* const stop = e - p > 32 ? e - 32 : p;
        // A whole line a step while its 112 bytes are in hand (p below
        // `lines_stop`) and 20 positions are left: the values of eight
        // positions go into the table at once, so none goes past `last`.
        const unsigned char* const lines_stop = e - p >= 112 ? e - 111 : p;
        for (const std::int32_t i_end = last - 6, lines_end = last - 19; i <= i_end && p < stop;) {
            while (p[0] == '\r' && i <= lines_end && p < lines_stop) {
                if (p[6] == ' ') {
                    if (!digits::fits(p, line_of_fours)) break;
                    if constexpr (kept) {
                        digits::fours_to<8>(p + 2, table + i);
                        digits::fours_to<8>(p + 42, table + i + 8);
                        digits::fours_to<4>(p + 82, table + i + 16);
                    }
                    p += 101;
                } else if (p[5] == ' ') {
                    if (!digits::fits(p, line_of_threes)) break;
                    if constexpr (kept) {
                        digits::threes_to<8>(p + 1, table + i);
                        digits::threes_to<8>(p + 33, table + i + 8);
                        digits::threes_to<4>(p + 65, table + i + 16);
                    }
                    p += 81;
                } else {
                    if (!digits::fits(p, line_of_twos)) break;
                    if constexpr (kept) {
                        for (int n = 0; n < 20; ++n) table[i + n] = static_cast<std::uint16_t>(p[2 + 3 * n] * 10 + p[3 + 3 * n] - 11 * '0');
                    }
                    p += 61;
                }
                i += 20;
            }
            if (i > i_end || p >= stop) break;
            if (p[0] == '\r' ? p[5] == ' ' : p[4] == ' ') {  // three digits
                if (p[0] == '\r') {
                    if (!digits::fits(p, seven_threes_lined)) break;
                    threes(2, 7);
                    i += 7;
                    p += 29;
                } else if (p[24] == '\r') {
                    if (!digits::fits(p, six_threes_ending)) break;
                    threes(1, 6);
                    i += 6;
                    p += 24;
                } else {
                    if (!digits::fits(p, seven_threes)) break;
                    threes(1, 7);
                    i += 7;
                    p += 28;
                }
            } else if (p[0] == '\r') {
                if (!digits::fits(p, six_fours_lined)) break;
                six(2);
                i += 6;
                p += 31;
            } else if (p[10] == '\r') {
                if (!digits::fits(p, two_fours_ending)) break;
                pair(1);
                i += 2;
                p += 10;
            } else {
                if (!digits::fits(p, six_fours)) break;
                six(1);
                i += 6;
                p += 30;
            }
        }
        if (i > last || e - p < 18) break;
        if (i < last) {
            std::uint32_t m = digits::kinds(p, end_mark);
            if (i + 1 < last && (m & three_fours) == three_fours) {
                pair(1);
                keep(i + 2, static_cast<std::uint16_t>(digits::value4(digits::load4(p + 11) ^ zeros)));
                i += 3;
                p += 15;
                continue;
            }
            if (i + 1 < last && (m & three_threes) == three_threes) {
                // Three digits are four with a zero in front.
                std::uint64_t v = digits::value4x2((std::uint64_t{digits::load4(p + 1) ^ zeros4} << 8 & 0xFFFFFFFFu) |
                                                   std::uint64_t{digits::load4(p + 5) ^ zeros4} << 40);
                keep(i, static_cast<std::uint16_t>(v >> 16));
                keep(i + 1, static_cast<std::uint16_t>(v >> 48));
                keep(i + 2, static_cast<std::uint16_t>(digits::value4((digits::load4(p + 9) ^ zeros4) << 8)));
                i += 3;
                p += 12;
                continue;
            }
            if ((m & two_fours_lined) == two_fours_lined) {
                pair(2);
                i += 2;
                p += 11;
                continue;
            }
            if ((m & two_fours) == two_fours) {
                pair(1);
                i += 2;
                p += 10;
                continue;
            }
        }
        if (!UsualGap(p)) break;
        std::int32_t v = UsualNumber(p, digits::load(p));
        if (v < 0) break;
        keep(i, static_cast<std::uint16_t>(v));
        ++i;
    }
    file.advance(p);
    return i;
}

// One move of the answer into its list; false when the answer cannot be held.
bool Record(std::uint16_t* moves, std::uint16_t& count, std::int32_t entry) {
    if (count == max_length) {  // more moves of one kind than any sequence needs
        Reason.test = Test::too_many_moves;
        Reason.k = static_cast<std::uint32_t>(entry);
        return false;
    }
    std::int32_t v = ReadNumberHere();
    if (!Fits(v)) {
        Reason.test = Test::move_too_large;
        Reason.k = static_cast<std::uint32_t>(entry);
        Reason.value = v;
        return false;
    }
    moves[count++] = static_cast<std::uint16_t>(v);
    SkipLine();
    return true;
}

// Two letters that differ only in case are one test.
constexpr bool IsOneOf(unsigned char c, const char* letters) {
    const unsigned char a = static_cast<unsigned char>(letters[0]), b = static_cast<unsigned char>(letters[1]);
    if ((a ^ b) == 0x20) return (c | 0x20) == (a | 0x20);
    return c == a || c == b;
}

// Two usual lines of three or four digits each, a step, in one of four
// shapes: Pair(a, b), where a and b tell that the first and the second line
// has three digits. A letter byte fits as a front letter and is other as a
// back letter; each test is IsOneOf's when both kinds of letter are two
// that differ in case.
constexpr bool case_pairs = (front_letters[0] ^ front_letters[1]) == 0x20 &&
                            (back_letters[0] ^ back_letters[1]) == 0x20 &&
                            (front_letters[0] | 0x20) != (back_letters[0] | 0x20);

// A shape with what the step needs besides the bytes' test: the bit of
// the second line's letter and the length of both lines.
struct alignas(128) PairShape {
    sys::digits::Pattern pattern;
    std::uint32_t second_letter;
    std::uint32_t length;  // 14 to 16 bytes
};

constexpr PairShape Pair(unsigned a, unsigned b) {
    PairShape shape{};
    sys::digits::Pattern& t = shape.pattern;
    // The halves move down by the first line's space and letter and as
    // many digits as it lacks of four: then the first number lies in bytes
    // 0 to 3 and the second from byte 8, as each of the weights asks.
    const unsigned down = 2 - a;
    t.shift[0] = std::uint64_t{8} * down;
    auto line = [&t, down](unsigned at, unsigned digits, unsigned number) {
        auto fixed = [&t](unsigned i, unsigned char c) {
            t.low[i] = c;
            t.other[i] = c;
        };
        t.fold[at] = 0x20;
        t.low[at] = static_cast<unsigned char>(front_letters[0] | 0x20);
        t.other[at] = static_cast<unsigned char>(back_letters[0] | 0x20);
        fixed(at + 1, ' ');
        std::int16_t place = 1;
        for (unsigned i = at + 1 + digits; i > at + 1; --i) {
            fixed(i, '0');
            t.span[i] = 9;
            const unsigned j = i - down;                // where the shift leaves the digit
            const unsigned k = j % 8 + 4 * number;      // and where match_twice gathers it
            t.weight[j % 2 * 8 + j / 2] = place;        // even bytes first
            t.twice[k % 2 * 8 + k / 2] = place;         // the first stretch's
            t.twice[(k + 8) % 2 * 8 + (k + 8) / 2] = place;  // the second's
            place = static_cast<std::int16_t>(place * 10);
        }
        fixed(at + 2 + digits, '\r');
        fixed(at + 3 + digits, '\n');
    };
    for (unsigned i = 16 - a - b; i < 16; ++i) t.span[i] = 255;  // the next line's, not asked for
    line(0, 4 - a, 0);
    line(8 - a, 4 - b, 1);
    shape.second_letter = 1u << (8 - a);
    shape.length = 16 - a - b;
    return shape;
}
// Bytes 5 and 13 pick the shape: byte 5 is a CR when the first line has
// three digits, byte 13 when just one of the two lines has. The test of all
// 16 bytes against the shape picked decides alone, so a pick that is wrong
// for other bytes only sends them the single way.
constexpr PairShape pair_shapes[4] = {Pair(0, 0), Pair(0, 1), Pair(1, 1), Pair(1, 0)};

// Entries from `entry` on, read in place while each is the usual line: a
// move letter, a space, one to five digits worth at most 65535 and CR LF,
// its list not yet full. Such a line records its move and nothing else, as
// the byte rules do. Returns the first entry not read, the file at its start.
// CR LF as two bytes read at once, whatever the processor's byte order.
constexpr std::uint16_t crlf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;

std::int32_t UsualEntries(std::int32_t entry) {
    const unsigned char* p;
    const unsigned char* e;
    if (pending != 0 || !file.window(p, e)) return entry;
    namespace digits = sys::digits;
    const std::int32_t last = MoveCount;
    std::uint16_t* front = FrontMoves;
    std::uint16_t* back = BackMoves;
    unsigned front_count = FrontCount;  // whole registers in the loops
    unsigned back_count = BackCount;
    constexpr std::uint64_t shape = 0xFFFF00000000FF00ull, fixed = 0x0A0D000000002000ull;
    // Two lines a step up to `sure`, where neither list can be full yet.
    const std::int32_t sure =
        std::min<std::int32_t>(last, entry - 1 + max_length - std::max(front_count, back_count));
    // As many pairs as surely have their 16 bytes in hand, then again with what is left.
    for (std::int32_t pairs; case_pairs && (pairs = std::min<std::int32_t>((sure - entry + 1) / 2, (e - p) / 16)) > 0;) {
        std::uint16_t* to_front = front + front_count;
        std::uint16_t* to_back = back + back_count;
        std::int32_t left = pairs;
        // One list or the other by the letter's bit in `other`.
        auto put = [&](std::uint32_t other, std::uint32_t letter, std::uint32_t value) {
            if (other & letter) {
                *to_back++ = static_cast<std::uint16_t>(value);
            } else {
                *to_front++ = static_cast<std::uint16_t>(value);
            }
        };
        // The shape of the last pair is tried first, as lines of one width
        // come in runs; two pairs of it go a step while they come, each shape
        // with its own loop, which holds the pattern in registers.
        auto twice = [&]<unsigned which>() {
            constexpr const PairShape& kind = pair_shapes[which];
            std::int32_t steps = left / 2;  // counted down: the loop's one test
            for (; steps > 0; --steps) {
                digits::Twice m = digits::match_twice(p, p + kind.length, kind.pattern);
                if (m.fits != 0xFFFF) break;
                put(m.other, 1, m.value[0]);
                put(m.other, kind.second_letter, m.value[1]);
                put(m.other_second, 1, m.value[2]);
                put(m.other_second, kind.second_letter, m.value[3]);
                p += std::size_t{2} * kind.length;
            }
            left -= 2 * (left / 2 - steps);
        };
        // Once a pair does not fit the last shape, each pair's shape is
        // picked from its bytes until two pairs in a row have one shape, so
        // that shapes that change at every pair do not try two pairs in vain.
        unsigned which = 0;
        bool picking = false;
        while (left > 0) {
            if (!picking) {
                switch (which) {
                case 0: twice.operator()<0>(); break;
                case 1: twice.operator()<1>(); break;
                case 2: twice.operator()<2>(); break;
                default: twice.operator()<3>(); break;
                }
                if (left == 0) break;
                // The last shape first, and picked anew only when it does not fit.
                picking = digits::match(p, pair_shapes[which].pattern).fits != 0xFFFF;
            }
            if (picking) {
                const unsigned now = 2u * (p[5] == '\r') + (p[13] == '\r');
                picking = now != which;
                which = now;
            }
            const digits::Match m = digits::match(p, pair_shapes[which].pattern);
            if (m.fits != 0xFFFF) break;
            // Four digits at most: each move is worth at most 65535, as the usual line asks.
            put(m.other, 1, m.first);
            put(m.other, pair_shapes[which].second_letter, m.second);
            p += pair_shapes[which].length;
            --left;
        }
        front_count = static_cast<unsigned>(to_front - front);
        back_count = static_cast<unsigned>(to_back - back);
        entry += 2 * (pairs - left);
        if (left > 0) break;
    }
    for (; entry <= last && e - p >= 16; ++entry) {
        // "L 1234" CR LF, the commonest line, is one word.
        std::uint64_t w = digits::load(p);
        std::uint64_t d = digits::above_zero(w >> 16);
        if ((w & shape) == fixed && digits::four(d)) {
            unsigned char c = static_cast<unsigned char>(w);
            std::uint16_t v = static_cast<std::uint16_t>(digits::value4(d));
            if (IsOneOf(c, front_letters)) {
                if (front_count == max_length) break;
                front[front_count++] = v;
                p += 8;
                continue;
            }
            if (IsOneOf(c, back_letters)) {
                if (back_count == max_length) break;
                back[back_count++] = v;
                p += 8;
                continue;
            }
            break;
        }
        unsigned char c = p[0];
        bool to_front = IsOneOf(c, front_letters);
        if ((!to_front && !IsOneOf(c, back_letters)) || p[1] != ' ') break;
        d = digits::above_zero(digits::load(p + 2));
        unsigned count = digits::leading(d);
        std::uint16_t line_end;
        std::memcpy(&line_end, p + 2 + count, sizeof line_end);
        if (count - 1 >= 5 || line_end != crlf) break;
        // Up to four digits, the shorter sequence of one 32-bit word, which cannot pass 65535.
        std::uint64_t v = count <= 4 ? digits::value4(d << (32 - 8 * count)) : digits::value(d, count);
        if (v > 65535) break;
        if (to_front) {
            if (front_count == max_length) break;
            front[front_count++] = static_cast<std::uint16_t>(v);
        } else {
            if (back_count == max_length) break;
            back[back_count++] = static_cast<std::uint16_t>(v);
        }
        p += 4 + count;
    }
    FrontCount = static_cast<std::uint16_t>(front_count);
    BackCount = static_cast<std::uint16_t>(back_count);
    file.advance(p);
    return entry;
}

char Hex(unsigned digit) { return "0123456789ABCDEF"[digit & 15]; }

}  // namespace

void Reset() {
    N = FrontCount = BackCount = BestCount = MoveCount = 0;
    std::fill(std::begin(Target), std::end(Target), 0);
    sys::release(FrontMoves);
    sys::release(BackMoves);
    FrontMoves = BackMoves = nullptr;
    Ok = false;
    (void)file.close();
    pending = 0;
    Reason = {};
    is_open = false;
    score = sys::no_handle;
    Current = &Reason.reading[0];
    Entry = 0;
}

void Stop(int number, std::uint32_t where) {
    char text[] = "Runtime error 000 at 0000:0000.\r\n";
    text[14] = static_cast<char>('0' + number / 100 % 10);
    text[15] = static_cast<char>('0' + number / 10 % 10);
    text[16] = static_cast<char>('0' + number % 10);
    for (int i = 0; i < 4; ++i) {
        text[21 + i] = Hex(where >> (28 - 4 * i));
        text[26 + i] = Hex(where >> (12 - 4 * i));
    }
    (void)sys::write_all(sys::standard_output(), text, sizeof text - 1);
    sys::exit(number);
}

std::int32_t ReadNumber() { return ReadNumberHere(); }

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

void SkipLine() {
    if (pending != 0) return;
    // The rest of the line is looked for in place, a buffer at a time.
    bool noted = false;
    const unsigned char* p;
    const unsigned char* e;
    while (file.window(p, e)) {
        for (; p != e; ++p) {
            unsigned char c = *p;
            if (c == end_mark) {
                file.advance(p);
                return;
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
                return;
            }
            if (c == '\n' && file.lone_lf(p)) {  // read as text, the line's CR LF
                NoteLoneLf(file.offset_of(p));
                if (file.text()) {
                    file.advance(p + 1);
                    return;
                }
            }
        }
        file.advance(p);
    }
    Fail(file.error());
}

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

void ReadData() {
    Open(data_file, Reason.reading[0]);
    Check(at::data_open);
    N = Value(ReadNumberHere(), at::data_length_value);
    SkipLine();
    Check(at::data_length_check);
    // The usual numbers pass every test of a position, so they skip them.
    const std::int32_t last = std::min<std::int32_t>(N, max_length);
    for (std::int32_t i = 1; i <= N; ++i) {  // the starting sequence is checked, and kept only when asked
        i = StartKept ? ReadUsual<true>(i, last, StartKept) : ReadUsual<false>(i, last, nullptr);
        if (i > N) break;
        std::uint16_t v = Value(ReadNumberHere(), at::data_start_value);
        Position(i, at::data_start_position);
        if (StartKept) StartKept[i] = v;
        Check(at::data_start_check);
    }
    for (std::int32_t i = 1; i <= N; ++i) {
        i = ReadUsual<true>(i, last, Target);
        if (i > N) break;
        std::uint16_t v = Value(ReadNumberHere(), at::data_target_value);
        Position(i, at::data_target_position);
        Target[i] = v;
        Check(at::data_target_check);
    }
    Close();
    Check(at::data_close);
}

void ReadReference() {
    Open(reference_file, Reason.reading[1]);
    Check(at::reference_open);
    BestCount = Value(ReadNumberHere(), at::reference_value);
    SkipLine();
    Check(at::reference_check);
    Close();
    Check(at::reference_close);
}

void ReadMoves() {
    std::int32_t count = ReadNumberHere();
    SkipLine();
    FrontCount = 0;
    BackCount = 0;
    // An answer beyond what the tables can hold cannot be right: it is rejected
    // and the rest of it is not read.
    if (Fits(count)) {
        MoveCount = static_cast<std::uint16_t>(count);
    } else {
        Ok = false;
        Reason.test = Test::count_too_large;
        Reason.value = count;
    }
    for (std::int32_t entry = 1; entry <= MoveCount && Ok; ++entry) {
        entry = UsualEntries(entry);
        if (entry > MoveCount) break;
        std::uint64_t at = file.offset();
        Entry = static_cast<std::uint32_t>(entry);
        unsigned char c = ReadChar();
        if (IsOneOf(c, front_letters)) {
            Ok = Record(FrontMoves, FrontCount, entry);
        } else if (IsOneOf(c, back_letters)) {
            Ok = Record(BackMoves, BackCount, entry);
        } else if (Current->idle++ == 0) {  // an entry that records no move
            Current->first_idle = at;
        }
    }
    if (Ok) {
        Ok = AtEnd();
        if (!Ok) {
            Reason.test = Test::left_over;
            Reason.at = file.offset();
        }
    }
}

void ReadAnswer() {
    Open(answer_file, Reason.reading[2]);  // a failure stays pending, so nothing is read
    ReadMoves();
    Close();
    if (Ok) {
        int taken = TakeIoError();
        Ok = taken == 0;
        if (!Ok) {
            Reason.test = Test::unreadable;
            Reason.value = taken;
        }
    }
}

void WriteScore() {
    sys::Error error = sys::create_write(score_file, score);
    Fail(error);
    Check(at::score_create);
    // The line reaches the file when the file is closed, so a full disk shows there.
    const char* text = Ok ? "10\r\n" : "0\r\n";
    Fail(sys::write_all(score, text, std::strlen(text)));
    Fail(sys::close(score));
    Check(at::score_close);
}

int Main() {
    Ok = true;
    FrontMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *FrontMoves));
    if (FrontMoves == nullptr) Stop(error::free_store, at::store_front);
    BackMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *BackMoves));
    if (BackMoves == nullptr) Stop(error::free_store, at::store_back);
    ReadData();
    ReadReference();
    ReadAnswer();
    if (Ok) CheckMoves();
    WriteScore();
    sys::release(FrontMoves);
    FrontMoves = nullptr;
    sys::release(BackMoves);
    BackMoves = nullptr;
    return success;
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
