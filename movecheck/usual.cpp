// The move checkers' fast ways, an annex to the rules of text.cpp and
// movecheck.cpp: each is asked before a rule's loop how far it vouches, and
// reads up to the place where the rules would have read exactly what it
// read, with the same values, stopping before anything the rules must
// record. The rules go on from there. What the rules would record on the way (an LF
// alone where a line end counts) a fast way hands back for them to note.
//
// The steps look at 64 bytes at once (fast/blocks.h): one bit a byte for each
// kind they tell apart, then the bits alone say where each number and each
// line starts and ends, and whether all of it is as the rules would read it
// without a stop or a note.
//  - UsualNumber: the blanks before a number, and up to nine digits ended by
//    a blank or the end mark, in place.
//  - UsualLineBytes: the rest of a line looked through a step at a time.
//  - UsualNumbers: a table's numbers, any width, any gaps and line ends.
//  - UsualEntries: the answer's lines of a letter and a number, any gaps,
//    CR LF, CR alone, and read as text an LF alone.
#include <cstring>

#include "blanks.h"
#include "blocks.h"
#include "reading.h"

namespace movecheck {
inline namespace MOVECHECK_BUILD {

// The blanks many a step, then a number of up to nine decimal digits (below
// 2^31 whatever they are) ended inside the buffer by a blank or the end
// mark. Anything else (a sign or "$", a longer token, the buffer's edge
// within 16 bytes) is left to the rules, from after the blanks.
bool UsualNumber(std::int32_t& value) {
    if (!fast::on()) return false;
    fast::skip_low(file, end_mark);
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e) && e - p >= 16) {
        namespace digits = fast::digits;
        std::uint64_t d = digits::above_zero(digits::load(p));
        unsigned count = digits::leading(d);
        if (count - 1 < 7) {
            if (p[count] <= 32) {
                file.advance(p + count);
                value = static_cast<std::int32_t>(digits::value(d, count));
                return true;
            }
        } else if (count == 8 && p[8 + (p[8] - 0x30u <= 9)] <= 32) {
            count += p[8] - 0x30u <= 9;
            std::uint64_t v = count == 8 ? digits::value(d)
                                         : (p[0] - 0x30u) * 100000000ull + digits::value(digits::above_zero(digits::load(p + 1)));
            file.advance(p + count);
            value = static_cast<std::int32_t>(v);
            return true;
        }
    }
    return false;
}

namespace usual {

namespace block = fast::block;
namespace bits = fast::bits;

// The kinds of byte the steps tell apart.
using Digit = block::Digit;
using Blank = block::Kind<block::Range<0, end_mark - 1>, block::Range<end_mark + 1, ' '>>;
using Plus = block::Kind<block::Range<'+'>>;
using Zero = block::Kind<block::Range<'0'>>;
using Cr = block::Kind<block::Range<'\r'>>;
using Lf = block::Kind<block::Range<'\n'>>;
using Mark = block::Kind<block::Range<end_mark>>;
using Text = block::Kind<block::Range<'!', 255>>;
using Front = block::Kind<block::Range<front_letters[0]>, block::Range<front_letters[1]>>;
using Back = block::Kind<block::Range<back_letters[0]>, block::Range<back_letters[1]>>;

// A step reads the 16 bytes before it (a number is read back from its end)
// and 16 after its 64 (a number's value, a CR's LF).
constexpr std::ptrdiff_t behind = 16, ahead = block::size + 16;

constexpr std::uint64_t top = std::uint64_t{1} << 63;

// For each length up to 64, the bits at its multiples: where lines of that length start.
struct Repeats {
    std::uint64_t bits[65];
};
constexpr Repeats make_repeats() {
    Repeats r{};
    for (unsigned length = 1; length <= 64; ++length)
        for (unsigned at = 0; at < 64; at += length) r.bits[length] |= std::uint64_t{1} << at;
    return r;
}
inline constexpr Repeats repeats = make_repeats();

// For each length of line up to 32, the places of the first 24 lines of
// that length from 0: the other way's numbers end at them, past the first's end.
struct LinePlaces {
    alignas(32) std::int32_t at[33][24];
};
constexpr LinePlaces make_line_places() {
    LinePlaces t{};
    for (std::int32_t length = 0; length <= 32; ++length)
        for (std::int32_t k = 0; k < 24; ++k) t.at[length][k] = k * length;
    return t;
}
inline constexpr LinePlaces line_places = make_line_places();

// The ends of runs of at least 4, 5 and 17 digits (the last only looked
// for when there are runs of 5).
struct Runs {
    std::uint64_t four, five, seventeen;
};
inline Runs runs(std::uint64_t d) {
    const std::uint64_t two = d & d << 1, four = two & two << 2, five = four & d << 4;
    if (five == 0) return {four, 0, 0};
    const std::uint64_t nine = five & four << 5;  // from five and four: fewer operations than from eight
    return {four, five, nine & nine << 8};
}

// The first `count` set bits of x (count at most the bits there are).
inline std::uint64_t first(std::uint64_t x, unsigned count) {
    std::uint64_t rest = x;
    for (unsigned k = 0; k < count; ++k) rest &= rest - 1;
    return x & ~rest;
}

// The places of the `count` set bits of x, each plus `offset`, in order,
// into at[0...], four a time: up to three more are written past them (64
// plus `offset` once x is spent). Values are taken eight a time, so a place
// left from an earlier step may stand after them: every place is within a
// step, so its bytes can be read, and what comes of them is not kept.
template <class V>
inline void places(std::uint64_t x, unsigned count, std::int32_t offset, std::int32_t* at) {
    for (unsigned k = 0; k < count; k += 4, at += 4) {
        at[0] = offset + static_cast<std::int32_t>(V::first(x));
        x &= x - 1;
        at[1] = offset + static_cast<std::int32_t>(V::first(x));
        x &= x - 1;
        at[2] = offset + static_cast<std::int32_t>(V::first(x));
        x &= x - 1;
        at[3] = offset + static_cast<std::int32_t>(V::first(x));
        x &= x - 1;
    }
}

// An answer's kinds of byte, 64 bytes from p: digits, the bytes that are
// neither digits nor blanks, CRs, LFs, front and back letters.
template <class V>
struct LineKinds {
    block::Masks<6> operator()(const unsigned char* p) const {
        const auto [d, blank, cr, lf, front, back] = V::template masks<Digit, Blank, Cr, Lf, Front, Back>(p);
        return {d, ~(d | blank), cr, lf, front, back};
    }
};

// Numbers of at most four digits valued eight at a time: the places of
// their ends are kept (from the window's start, which the 16 bytes before
// it allow to read back from) until eight are there, then the eight values
// go into the list at once. What is left goes in at the end. The places
// held move on through the buffer as eight are valued, and back to its
// start only once they are 64 places in.
template <class V>
struct Batch {
    // The first held is a multiple of 8 below 64, so those held end by 63,
    // and a step's go on by up to 32, four places written at a time.
    static constexpr unsigned room = 64 + 32;
    const unsigned char* base;
    std::uint16_t* to;     // where the next value goes
    std::int32_t* ends;    // `room` places, all within a step's bytes
    std::int32_t* front;   // the first held
    unsigned held = 0;     // fewer than 8 between steps

    // The numbers that end at the set bits of `after`, `count` of them, in a step at `from`.
    void add(const unsigned char* from, std::uint64_t after, unsigned count) {
        const std::int32_t offset = static_cast<std::int32_t>(from - base);
        places<V>(after, count, offset, front + held);
        held += count;
        for (; held >= 8; held -= 8, front += 8, to += 8) V::fours(base, front, to);
        // Eight places as they stand (the ones past those held are earlier
        // places, which can still be read).
        if (front >= ends + 64) {
            std::memcpy(ends, front, 8 * sizeof *ends);
            front = ends;
        }
    }
    void end() {
        if (held != 0) {
            std::uint16_t values[8];
            V::fours(base, front, values);
            std::memcpy(to, values, held * sizeof *to);
            to += held;
            held = 0;
        }
    }
};

// A table's digits and blanks, 64 bytes from p.
template <class V>
struct TableKinds {
    block::Masks<2> operator()(const unsigned char* p) const { return V::template masks<Digit, Blank>(p); }
};

// Positions i to `last` of a table while their numbers are usual: a run of
// one to sixteen digits, a "+" before it or none, after a blank (or where
// the reading stands) and before a blank, and worth at most 65535, so it
// passes every test of its position. With `kept` they go into table[i],
// else they are only checked.
template <class V, bool kept>
std::int32_t Numbers(std::int32_t i, std::int32_t last, std::uint16_t* table) {
    const unsigned char* p;
    const unsigned char* e;
    if (pending != 0 || !file.window(p, e) || file.behind() < static_cast<std::size_t>(behind)) return i;
    // The places apart from the batch, so that its other fields stay in registers.
    alignas(32) std::int32_t ends[Batch<V>::room] = {};
    Batch<V> batch{p, kept ? table + i : nullptr, ends, ends};  // no table when the numbers are only checked
    const TableKinds<V> kinds;
    std::int32_t left = last - i + 1;  // positions to read: i is last + 1 - left
    while (left > 0 && e - p >= ahead) {
        const auto [d, blank] = kinds(p);
        // What the rules would read otherwise: a byte of no kind here, a "+"
        // not before a digit or not after a blank, seventeen digits. The
        // kinds that are rare are told only where there are bytes of them.
        std::uint64_t bad = ~(d | blank);
        if (bad != 0) {
            // A "+" is a byte of no kind here, and usual before a digit after a blank.
            const std::uint64_t plus = V::template masks<Plus>(p)[0];
            bad ^= plus & d >> 1 & (blank << 1 | 1);
        }
        const Runs r = runs(d);
        bad |= r.seventeen;
        // A digit other than 0 with four digits after it: the number may pass 9999.
        const std::uint64_t wide = r.five == 0 ? 0 : ~V::template masks<Zero>(p)[0] & r.five >> 4;
        // The byte after each number; a number that reaches the step's end is not whole.
        const std::uint64_t usual = (bad & (0 - bad)) - 1;  // the bytes before the first the rules must read
        std::uint64_t after = ~d & d << 1 & usual;
        if (after == 0) break;
        unsigned count = bits::count(after);
        if (count > static_cast<unsigned>(left)) {
            count = static_cast<unsigned>(left);
            after = first(after, count);
        }
        if ((wide & usual) != 0) {
            // A number worth 10000 or more, so each is valued and may pass
            // 65535. (A longer one that is not is its last four digits.) The
            // test reaches past the numbers taken, into one the step cuts or
            // one past `left`: valued needlessly, they are still valued right.
            if constexpr (kept) batch.end();
            std::uint64_t starts = d & ~(d << 1);
            unsigned taken = 0;
            const unsigned char* stop = p;
            // Two a time, then the last one.
            bool fit = true;  // every value so far
            for (; taken + 2 <= count; taken += 2) {
                const unsigned end = bits::lowest(after), start = bits::lowest(starts);
                after &= after - 1;
                starts &= starts - 1;
                const unsigned end2 = bits::lowest(after), start2 = bits::lowest(starts);
                after &= after - 1;
                starts &= starts - 1;
                const auto [v, v2] = V::before2(p + end, end - start, p + end2, end2 - start2);
                if (v > 65535) {
                    fit = false;
                    break;
                }
                if constexpr (kept) *batch.to++ = static_cast<std::uint16_t>(v);
                stop = p + end;
                if (v2 > 65535) {
                    fit = false;
                    ++taken;
                    break;
                }
                if constexpr (kept) *batch.to++ = static_cast<std::uint16_t>(v2);
                stop = p + end2;
            }
            if (fit && taken + 1 == count) {
                const unsigned end = bits::lowest(after);
                const std::uint64_t v = V::before(p + end, end - bits::lowest(starts));
                if (v <= 65535) {
                    if constexpr (kept) *batch.to++ = static_cast<std::uint16_t>(v);
                    stop = p + end;
                    ++taken;
                }
            }
            left -= static_cast<std::int32_t>(taken);
            p = stop;
            if (taken < count) break;
            continue;
        }
        const unsigned char* const next = p + bits::highest(after);
        if constexpr (kept) batch.add(p, after, count);
        left -= static_cast<std::int32_t>(count);
        p = next;
    }
    if constexpr (kept) batch.end();
    file.advance(p);
    return last + 1 - left;
}

// The answer's entries from `entry` while each is a usual line: a move
// letter, blanks or none, one to sixteen digits worth at most 65535, blanks
// or none and the line's end (CR LF, or a CR with no LF; read as text an LF
// alone too), its list not full. Such a line records its move and nothing
// else, as the rules would read it; read as text, an LF alone is noted.
//
// Two ways, a step each. The general one tells every byte's kind, and from
// the kinds where each line and its number start and end. The other holds a
// step's bytes against those one line before them, when the last line taken
// was of at most four digits: a line whose every byte is the same as the one
// above it or, where that one has a digit, a digit, and whose letter is that
// one's or the other move's, is a usual line too, laid out the same, so each
// number's end follows from the line's length; lines of another layout end
// it, and the general way goes on from there. A step for one shape, kept
// for what it measures: on answers whose lines keep one layout (the
// benchmark's: a letter, a blank, four digits, CR LF) the answer takes 26
// instructions a line against 33 by the general way alone; on answers whose
// numbers change width every few lines it costs up to 5 % more.
//
// Built once for each way of reading (`text`), so that the loop holds no
// flag for it; the counts of what is left to read stand in for the
// positions, so that the loops hold fewer values.
template <class V, bool text>
std::int32_t EntriesFrom(std::int32_t entry, const unsigned char* p, const unsigned char* e, LoneLfs* lfs) {
    static_assert((front_letters[0] ^ back_letters[0]) == (front_letters[1] ^ back_letters[1]),
                  "one byte turns a front letter into the back letter of its case");
    constexpr unsigned char swap = static_cast<unsigned char>(front_letters[0] ^ back_letters[0]);
    unsigned fronts = FrontCount, backs = BackCount;
    std::uint16_t* const front_list = FrontMoves;
    std::uint16_t* const back_list = BackMoves;
    alignas(32) std::int32_t ends[24] = {};  // at most 21 lines a step
    alignas(16) std::uint16_t values[24];
    // The layout of the last line taken, when the other way may follow it;
    // its bits repeated at each line of a step that starts at a line's start.
    struct {
        unsigned length;      // 0 for none
        unsigned number_end;  // the byte after the number, from the line's start
        bool cr_alone;        // the line ends with a CR, no LF after it
        bool lone;            // it ends with an LF alone (read as text)
        std::uint64_t starts, ends;  // each line's first and last byte
    } layout{};
    // Room in both lists (the longer's room: one test) for all the lines of
    // a step (at most 21, a letter, a digit and a CR each) and the eight
    // places past them a split writes.
    std::int32_t remaining = MoveCount - entry + 1;  // entries to read: `entry` is MoveCount + 1 - remaining
    while (remaining > 0 && e - p >= ahead && (fronts > backs ? fronts : backs) <= max_length - 32) {
        const unsigned left = static_cast<unsigned>(remaining);
        if (layout.length != 0) {
            const auto [same, swapped, back] = V::template like<Back, swap>(p, layout.length);
            const std::uint64_t bad = ~(same | (swapped & layout.starts));
            // A line is taken when all its bytes are alike, and one that
            // ends with a CR alone when its next byte is too (it is no LF).
            std::uint64_t lines = layout.ends & ((bad & (0 - bad)) - 1) >> (layout.cr_alone ? 1 : 0);
            if (lines != 0) {
                unsigned count = bits::count(lines);
                if (count > left) {
                    count = left;
                    lines = first(lines, count);
                }
                // Each number valued from the first's end, its place in its line's own.
                const std::int32_t* const at = line_places.at[layout.length];
                for (unsigned k = 0; k < count; k += 8) V::fours(p + layout.number_end, at + k, values + k);
                V::split(values, at, count, back & layout.starts, back_list, front_list, backs, fronts);
                // Read as bytes an LF alone stops the lines before it, so no layout ends with one.
                if (text && layout.lone) lfs->add(count, file.offset_of(p + layout.length - 1));
                remaining -= static_cast<std::int32_t>(count);
                p += bits::highest(lines) + 1;
                // A line unlike the last one in the step: the general way from it.
                if (bad != 0) layout.length = 0;
                continue;
            }
            layout.length = 0;
        }
        const auto [d, other, cr, lf, front, back] = LineKinds<V>{}(p);
        // The last byte of each line's end, the CR of a CR at the step's end not known yet.
        const std::uint64_t lone = lf & ~(cr << 1);
        const std::uint64_t ends_at = (lf | (cr & ~(lf >> 1))) & ~(cr & top);
        const std::uint64_t starts = ends_at << 1 | 1;
        const std::uint64_t numbers = d & ~(d << 1);
        // Odd from each line's start to its number, so that line starts and
        // numbers take turns: one number a line, after its letter.
        const std::uint64_t parity = V::odd(starts | numbers);
        const Runs r = runs(d);
        std::uint64_t bad = (other & ~starts) | (starts & ~(front | back)) | (starts & ~parity) | (numbers & parity) | r.seventeen;
        if constexpr (!text) bad |= lone;  // an ordinary byte, on which the line goes on
        std::uint64_t lines = ends_at & ((bad & (0 - bad)) - 1);
        if (lines == 0) break;
        if (parity >> bits::highest(lines) & 1) {  // the last line has no number before what stops the step
            lines &= ~(std::uint64_t{1} << bits::highest(lines));
            if (lines == 0) break;
        }
        unsigned count = bits::count(lines);
        if (count > left) {
            count = left;
            lines = first(lines, count);
        }
        const unsigned last = bits::highest(lines);
        const std::uint64_t whole = ~std::uint64_t{0} >> (63 - last);  // the lines' bytes
        const std::uint64_t after = ~d & d << 1 & whole;                // the byte after each number, in its line
        // The bytes of the back moves' lines: from each back letter up to the
        // next line's start, as a carry from the letter runs through the
        // bytes that start no line and stops at the next that does. Each
        // move goes into the list its line names.
        const std::uint64_t rest = ~starts;
        const std::uint64_t back_lines = back | (rest & (rest ^ (rest + (back << 1))));
        if ((r.five & whole) != 0) {
            // Five digits and more: each valued alone, and may pass 65535;
            // the lines before the first that does are taken.
            places<V>(after, count, 0, ends);
            std::uint64_t begin = numbers & whole;
            unsigned taken = 0;
            for (; taken < count; ++taken, begin &= begin - 1) {
                const std::uint64_t v = V::before(p + ends[taken], static_cast<unsigned>(ends[taken]) - bits::lowest(begin));
                if (v > 65535) break;
                values[taken] = static_cast<std::uint16_t>(v);
            }
            if (taken < count) {
                count = taken;
                if (count == 0) break;
                lines = first(lines, count);
            }
            V::split(values, ends, count, back_lines, back_list, front_list, backs, fronts);
        } else {
            // Each list's numbers placed and valued apart, eight a time
            // straight into it: no split.
            const std::uint64_t to_back = after & back_lines, to_front = after & ~back_lines;
            const unsigned back_count = bits::count(to_back), front_count = count - back_count;
            places<V>(to_back, back_count, 0, ends);
            for (unsigned k = 0; k < back_count; k += 8) V::fours(p, ends + k, back_list + backs + k);
            places<V>(to_front, front_count, 0, ends);
            for (unsigned k = 0; k < front_count; k += 8) V::fours(p, ends + k, front_list + fronts + k);
            backs += back_count;
            fronts += front_count;
            // The last line's layout, for the other way to follow.
            const std::uint64_t before_last = lines & ~(std::uint64_t{1} << last);
            const unsigned start = before_last == 0 ? 0 : bits::highest(before_last) + 1;
            const unsigned length = last - start + 1;
            if (length <= 32) {
                const unsigned number_end = bits::highest(after) - start;
                const std::uint64_t every = repeats.bits[length];
                layout = {length, number_end, (cr >> last & 1) != 0, (lone >> last & 1) != 0, every, every << (length - 1)};
            }
        }
        if constexpr (text) {
            const std::uint64_t noted = lone & (~std::uint64_t{0} >> (63 - bits::highest(lines)));
            if (noted != 0) lfs->add(bits::count(noted), file.offset_of(p + bits::lowest(noted)));
        }
        remaining -= static_cast<std::int32_t>(count);
        p += bits::highest(lines) + 1;
    }
    FrontCount = static_cast<std::uint16_t>(fronts);
    BackCount = static_cast<std::uint16_t>(backs);
    file.advance(p);
    return MoveCount + 1 - remaining;
}

template <class V>
std::int32_t Entries(std::int32_t entry, LoneLfs* lfs) {
    const unsigned char* p;
    const unsigned char* e;
    if (pending != 0 || !file.window(p, e) || file.behind() < static_cast<std::size_t>(behind)) return entry;
    return file.text() ? EntriesFrom<V, true>(entry, p, e, lfs) : EntriesFrom<V, false>(entry, p, e, lfs);
}

// Bytes of the rest of a line that the rules would pass with nothing to do
// but note an LF alone, from p (the byte before it in the window, and no CR):
// how many, and the LFs among them for the rules to note.
template <class V>
unsigned Quiet(const unsigned char* p, bool noted, LoneLfs* lfs) {
    const auto [cr, lf, mark, high] = V::template masks<Cr, Lf, Mark, Text>(p);
    const std::uint64_t stops = cr | mark | (noted ? 0 : high) | (file.text() ? lf : 0);
    const unsigned quiet = stops == 0 ? block::size : bits::lowest(stops);
    const std::uint64_t alone = lf & bits::below(quiet);
    if (alone != 0) lfs->add(bits::count(alone), file.offset_of(p + bits::lowest(alone)));
    return quiet;
}

// Each step once for each width; fast::block::step picks the one to run.
struct NumbersStep {
    template <class V>
    FAST_STEP static std::int32_t at(std::int32_t i, std::int32_t last, std::uint16_t* table) {
        return table ? Numbers<V, true>(i, last, table) : Numbers<V, false>(i, last, table);
    }
};
struct EntriesStep {
    template <class V>
    FAST_STEP static std::int32_t at(std::int32_t entry, LoneLfs* lfs) {
        return Entries<V>(entry, lfs);
    }
};
struct QuietStep {
    template <class V>
    FAST_STEP static unsigned at(const unsigned char* p, bool noted, LoneLfs* lfs) {
        return Quiet<V>(p, noted, lfs);
    }
};

}  // namespace usual

std::int32_t UsualNumbers(std::int32_t i, std::int32_t last, std::uint16_t* table) {
    return fast::block::step<usual::NumbersStep>(i, i, last, table);
}

std::int32_t UsualEntries(std::int32_t entry, LoneLfs& lfs) { return fast::block::step<usual::EntriesStep>(entry, entry, &lfs); }

// Bytes of the rest of a line from p, the byte before it in the window and
// no CR, that the rules would pass with nothing to do but note an LF alone:
// how many, a step at a time, those LFs for the rules to note.
std::size_t UsualLineBytes(const unsigned char* p, const unsigned char* e, bool noted, LoneLfs& lfs) {
    const unsigned char* const from = p;
    while (e - p >= usual::ahead) {
        const unsigned quiet = fast::block::step<usual::QuietStep>(0u, p, noted, &lfs);
        p += quiet;
        if (quiet != fast::block::size) break;
    }
    return static_cast<std::size_t>(p - from);
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
