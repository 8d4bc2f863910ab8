#include "movecheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "by_name.h"
#include "edge_file.h"
#include "memory_run.h"

using namespace movecheck;
using namespace std::string_literals;

namespace {

std::string kept;  // the bytes `file` reads, alive until the next Load

// A fresh state with both tables, reading `input`.
void Load(const std::string& input) {
    Reset();
    kept = input;
    file.attach(kept.data(), kept.size());
    Ok = true;
    FrontMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *FrontMoves));
    BackMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *BackMoves));
}

struct Number {
    std::string input;
    std::vector<std::int32_t> values;  // successive reads
    int error;                         // pending after them
};

class ReadNumberTable : public testing::TestWithParam<Number> {};

TEST_P(ReadNumberTable, Reads) {
    const Number& c = GetParam();
    Load(c.input);
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(ReadNumber(), c.values[i]) << "read " << i;
    EXPECT_EQ(pending, c.error);
}

const std::string zeros32(32, '0');

INSTANTIATE_TEST_SUITE_P(Table, ReadNumberTable, testing::Values(
    Number{"+7 $1F\r\n$1f\t007", {7, 31, 31, 7}, 0},
    Number{"2147483647 -2147483648 -$1 $FFFFFFFF $80000000 -$80000000",
           {2147483647, INT32_MIN, -1, -1, INT32_MIN, INT32_MIN}, 0},
    Number{"\x01\x1F 5\x00" "6"s, {5, 6}, 0},                   // blanks are 0 to 32 but the end mark
    Number{"", {0, 0}, 0},
    Number{"  \r\n ", {0}, 0},
    Number{"4\x1A" "5", {4, 0, 0}, 0},                          // the end mark is never consumed
    Number{zeros32 + "7", {0, 7}, 0},                           // a token is cut after 32 characters
    Number{"2147483648", {0}, 106},
    Number{"-2147483649", {0}, 106},
    Number{"$100000000", {0}, 106},
    Number{"99999999999", {0}, 106},
    Number{"12a", {0}, 106},
    Number{"1.5", {0}, 106},
    Number{"+", {0}, 106},
    Number{"-", {0}, 106},
    Number{"$", {0}, 106},
    Number{"+-1", {0}, 106},
    Number{"$-1", {0}, 106},
    Number{"$1G", {0}, 106},
    Number{"\xB5", {0}, 106},
    Number{"x 5", {0, 0}, 106}));                               // nothing is read while an error is pending

TEST(TextInput, LineEndsAndTheEndMark) {
    Load("ab\ncd\r\nef\rgh\x1Aij");
    SkipLine();  // a lone LF is an ordinary character
    EXPECT_EQ(ReadChar(), 'e');
    SkipLine();  // a CR alone ends a line too
    EXPECT_EQ(ReadChar(), 'g');
    EXPECT_FALSE(AtEnd());
    SkipLine();  // stops before the end mark
    EXPECT_TRUE(AtEnd());
    EXPECT_EQ(ReadChar(), end_mark);  // ReadChar gives the mark raw and consumes it
    EXPECT_FALSE(AtEnd());
    EXPECT_EQ(ReadChar(), 'i');
    EXPECT_EQ(ReadChar(), 'j');
    EXPECT_TRUE(AtEnd());
    EXPECT_EQ(ReadChar(), end_mark);
    EXPECT_EQ(TakeIoError(), 0);
}

TEST(TextInput, PendingErrorMakesEveryOperationInert) {
    Load("x\r\nL 5");
    EXPECT_EQ(ReadNumber(), 0);
    EXPECT_TRUE(AtEnd());
    EXPECT_EQ(ReadChar(), end_mark);
    SkipLine();
    EXPECT_EQ(TakeIoError(), 106);
    EXPECT_EQ(TakeIoError(), 0);
    EXPECT_EQ(ReadChar(), '\r');  // the token went, nothing after it
}

struct Answer {
    const char* name;
    std::string input;
    std::uint16_t count;
    std::vector<std::uint16_t> front, back;
    bool ok;      // after ReadMoves
    int error;    // pending after ReadMoves
};

class ReadMovesTable : public testing::TestWithParam<Answer> {};

TEST_P(ReadMovesTable, Reads) {
    const Answer& c = GetParam();
    Load(c.input);
    ReadMoves();
    EXPECT_EQ(MoveCount, c.count);
    EXPECT_EQ(std::vector<std::uint16_t>(FrontMoves, FrontMoves + FrontCount), c.front);
    EXPECT_EQ(std::vector<std::uint16_t>(BackMoves, BackMoves + BackCount), c.back);
    EXPECT_EQ(Ok, c.ok);
    EXPECT_EQ(pending, c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadMovesTable, testing::Values(
    Answer{"plain", "2\r\nL 5\r\nr 3\r\n", 2, {5}, {3}, true, 0},
    Answer{"extra_empty_line", "2\r\nL 5\r\nr 3\r\n\r\n", 2, {5}, {3}, false, 0},
    Answer{"blank_after_last_line", "2\r\nL 5\r\nr 3\r\n ", 2, {5}, {3}, false, 0},
    Answer{"end_mark_after_last_line", "2\r\nL 5\r\nr 3\r\n\x1A trailing", 2, {5}, {3}, true, 0},
    Answer{"no_last_line_end", "2\r\nL 5\r\nr 3", 2, {5}, {3}, true, 0},
    Answer{"number_on_next_line", "2\r\nL\r\n5\r\nR 3\r\n", 2, {5}, {3}, true, 0},
    Answer{"text_after_number", "1\r\nl 5 9\r\n", 1, {5}, {}, true, 0},
    Answer{"leading_blank_is_an_entry", "2\r\n L 5\r\n", 2, {5}, {}, true, 0},
    Answer{"other_letter_five_entries", "5\r\nX 5\r\n", 5, {}, {}, true, 0},
    Answer{"other_letter_too_few_entries", "4\r\nX 5\r\n", 4, {}, {}, false, 0},
    Answer{"lf_line_ends", "2\nL 5\nr 3\n", 2, {}, {}, true, 0},
    Answer{"ends_before_entries", "3\r\nL 5\r\n", 3, {5}, {}, true, 0},
    Answer{"empty", "", 0, {}, {}, true, 0},
    Answer{"malformed_count", "abc\r\nL 5\r\n", 0, {}, {}, true, 106},
    Answer{"malformed_move", "2\r\nL 5x\r\nR 3\r\n", 2, {0}, {}, true, 106},
    Answer{"count_beyond_32_bits", "99999999999\r\n", 0, {}, {}, true, 106},
    Answer{"count_beyond_16_bits", "65536\r\nL 5\r\n", 0, {}, {}, false, 0},
    Answer{"negative_count", "-1\r\n", 0, {}, {}, false, 0},
    Answer{"move_beyond_16_bits", "2\r\nL 70000\r\nR 3\r\n", 2, {}, {}, false, 0},
    Answer{"negative_move", "1\r\nR -1\r\n", 1, {}, {}, false, 0},
    Answer{"largest_values", "1\r\nR 65535\r\n", 1, {}, {65535}, true, 0}),
    ByName());

// The full list is found whatever the lines' shape: lines of three or four
// digits go two a step, and the step must not run past the 10000th move of a kind.
TEST(ReadMoves, MoreThanTheTableHoldsOfOneKindIsRejected) {
    for (const std::string move : {"1", "123", "1234"}) {
        for (int others : {0, 1, 2}) {  // moves of the other kind in front, to shift where the list fills
            std::string input = std::to_string(10001 + others) + "\r\n";
            for (int i = 0; i < others; ++i) input += "R " + move + "\r\n";
            for (int i = 0; i < 10000; ++i) input += "L " + move + "\r\n";
            input += "L " + move + "\r\n";
            Load(input);
            ReadMoves();
            EXPECT_FALSE(Ok) << move << " " << others;
            EXPECT_EQ(Reason.test, movecheck::Test::too_many_moves) << move << " " << others;
            EXPECT_EQ(Reason.k, static_cast<std::uint32_t>(10001 + others)) << move << " " << others;
            EXPECT_EQ(FrontCount, 10000) << move << " " << others;
            EXPECT_EQ(BackCount, others) << move << " " << others;

            // 10000 of one kind still fit.
            input.replace(input.size() - (4 + move.size()), 4 + move.size(), "R " + move + "\r\n");
            Load(input);
            ReadMoves();
            EXPECT_TRUE(Ok) << move << " " << others;
            EXPECT_EQ(FrontCount, 10000) << move << " " << others;
            EXPECT_EQ(BackCount, others + 1) << move << " " << others;
        }
    }
}

struct Verdict {
    const char* name;
    std::vector<std::uint16_t> target;
    std::uint16_t best, count;
    std::vector<std::uint16_t> front, back;
    int outcome;  // 10 or 0, or the number of the run-time error stop
};

class CheckMovesTable : public testing::TestWithParam<Verdict> {};

void Judge(const Verdict& c) {
    Load("");
    N = static_cast<std::uint16_t>(c.target.size());
    std::copy(c.target.begin(), c.target.end(), Target + 1);
    BestCount = c.best;
    MoveCount = c.count;
    FrontCount = static_cast<std::uint16_t>(c.front.size());
    BackCount = static_cast<std::uint16_t>(c.back.size());
    std::copy(c.front.begin(), c.front.end(), FrontMoves);
    std::copy(c.back.begin(), c.back.end(), BackMoves);
    CheckMoves();
}

TEST_P(CheckMovesTable, Decides) {
    const Verdict& c = GetParam();
    if (c.outcome == 10 || c.outcome == 0) {
        Judge(c);
        EXPECT_EQ(Ok ? 10 : 0, c.outcome);
    } else {
        EXPECT_EXIT(Judge(c), testing::ExitedWithCode(c.outcome), "");
    }
}

const std::vector<std::uint16_t> t42135{4, 2, 1, 3, 5};

INSTANTIATE_TEST_SUITE_P(Table, CheckMovesTable, testing::Values(
    Verdict{"worked_example", t42135, 3, 3, {2, 4}, {5}, 10},
    Verdict{"front_in_wrong_order", t42135, 3, 3, {4, 2}, {5}, 0},
    Verdict{"count_differs", t42135, 2, 3, {2, 4}, {5}, 0},
    Verdict{"count_differs_before_elements_used", t42135, 2, 3, {0, 60000}, {}, 0},
    Verdict{"no_moves", t42135, 3, 3, {}, {}, 10},
    Verdict{"empty_answer", t42135, 0, 0, {}, {}, 10},
    Verdict{"back_only", {1, 2, 3}, 1, 1, {}, {3}, 10},
    Verdict{"back_marks_the_start", {3, 1, 2}, 1, 1, {}, {3}, 0},
    Verdict{"front_twice", {1, 2, 3}, 2, 2, {1, 1}, {}, 0},
    Verdict{"front_never_met", t42135, 1, 1, {7}, {}, 0},
    Verdict{"entry_without_move_shifts_back", t42135, 3, 3, {4}, {3}, 10},
    Verdict{"shifted_back_without_gap", t42135, 2, 2, {4}, {3}, 0},
    Verdict{"front_and_back", t42135, 2, 2, {4}, {5}, 10},
    Verdict{"element_zero", t42135, 1, 1, {}, {0}, 0},
    Verdict{"element_past_table", t42135, 2, 2, {4}, {10001}, 0},
    Verdict{"all_marked_reaches_zero", {1, 2}, 2, 2, {1}, {2}, 201},
    Verdict{"empty_sequence", {}, 0, 0, {}, {}, 201},
    Verdict{"element_past_table_in_target", {20000, 1}, 0, 0, {}, {}, 201},
    Verdict{"back_position_zero", {1, 2, 3}, 5, 5, {1}, {3}, 201},
    Verdict{"back_borrow", {1, 2, 3}, 6, 6, {1}, {3}, 215},
    Verdict{"front_fails_before_borrow", {1, 2, 3}, 6, 6, {3}, {1}, 0}),
    ByName());

TEST(CheckMoves, WholeTableMarkedStopsAtItsEnd) {
    Verdict c{"all", {}, 10000, 10000, {}, {}, 201};
    for (std::uint16_t v = 1; v <= max_length; ++v) {
        c.target.push_back(v);
        c.back.push_back(v);
    }
    EXPECT_EXIT(Judge(c), testing::ExitedWithCode(201), "");
}

// An element outside 1 to 10000 at each place of lists up to past two steps
// of the marking sixteen at a time (and the eight before it), in either list, beside the smallest and the
// largest that are allowed: the first one is recorded, with its list.
TEST(CheckMoves, FirstUnknownElementInLongLists) {
    for (std::uint16_t length = 1; length <= 41; ++length) {
        for (std::uint16_t wrong : {0, 1, 10000, 10001, 32767, 32768, 42768, 65535}) {
            if (wrong == 1 || wrong == 10000) continue;  // allowed: the lists hold them already
            for (bool back : {false, true}) {
                for (std::uint16_t at = 0; at < length; ++at) {
                    Verdict c{"unknown", {1, 2, 3}, static_cast<std::uint16_t>(2 * length), static_cast<std::uint16_t>(2 * length), {}, {}, 0};
                    for (std::uint16_t i = 0; i < length; ++i) {
                        c.front.push_back(i % 2 == 0 ? 1 : 10000);
                        c.back.push_back(i % 2 == 0 ? 10000 : 1);
                    }
                    (back ? c.back : c.front)[at] = wrong;
                    if (at + 1 < length) (back ? c.back : c.front)[at + 1] = wrong == 0 ? 65535 : 0;  // a later one is not the first
                    Judge(c);
                    const std::string where = std::to_string(length) + " " + std::to_string(wrong) + (back ? " back " : " front ") + std::to_string(at);
                    EXPECT_FALSE(Ok) << where;
                    EXPECT_EQ(Reason.test, movecheck::Test::unknown_element) << where;
                    EXPECT_EQ(Reason.back_list, back) << where;
                    EXPECT_EQ(Reason.k, at + 1u) << where;
                    EXPECT_EQ(Reason.value, wrong) << where;
                }
            }
        }
    }
}

// The scan, which goes eight positions, then sixteen a step, stops at each place of its
// first blocks as it did one at a time: at an unmarked element (the prefix
// is then its place less one) and at an element outside 1 to 10000 (a stop
// with 201); the whole table marked stops at position 10001 (above).
TEST(CheckMoves, ScanStopsAtEachPlaceOfItsBlocks) {
    for (std::uint16_t at = 1; at <= 49; ++at) {
        // Elements 1 to 60; all but the one at `at` are moved to the front.
        Verdict c{"scan", {}, 0, 0, {}, {}, 0};
        for (std::uint16_t v = 1; v <= 60; ++v) c.target.push_back(v);
        for (std::uint16_t v = 60; v >= 1; --v) {
            if (v != at) c.front.push_back(v);
        }
        c.best = c.count = static_cast<std::uint16_t>(c.front.size());
        Judge(c);
        EXPECT_FALSE(Ok) << at;
        EXPECT_EQ(Reason.test, movecheck::Test::prefix) << at;
        EXPECT_EQ(Reason.position, at - 1) << at;
        for (std::uint16_t wrong : {0, 10001, 65535}) {
            Verdict bad = c;
            bad.target[at - 1] = wrong;
            EXPECT_EXIT(Judge(bad), testing::ExitedWithCode(201), "") << at << " " << wrong;
        }
    }
}

// Lists of every length up to past two steps of the comparisons that go a
// word or a block (of eight, or sixteen with AVX2) at a time, and a swapped neighbour at each place in
// either: the first comparison that fails is the one recorded, with its
// position and both values.
TEST(CheckMoves, FirstFailedComparisonInLongLists) {
    for (std::uint16_t length = 1; length <= 41; ++length) {
        // 1 to 2 length + 1: length to 1 moved to the front, length + 1 kept, the rest moved to the back.
        Verdict c{"long", {}, static_cast<std::uint16_t>(2 * length), static_cast<std::uint16_t>(2 * length), {}, {}, 10};
        for (std::uint16_t v = 1; v <= 2 * length + 1; ++v) c.target.push_back(v);
        for (std::uint16_t v = length; v >= 1; --v) c.front.push_back(v);
        for (std::uint16_t v = length + 2; v <= 2 * length + 1; ++v) c.back.push_back(v);
        Judge(c);
        EXPECT_TRUE(Ok) << length;
        for (bool back : {false, true}) {
            for (std::uint16_t k = 1; k < length; ++k) {
                Verdict bad = c;
                std::vector<std::uint16_t>& list = back ? bad.back : bad.front;
                std::swap(list[k - 1], list[k]);
                Judge(bad);
                const std::string where = std::to_string(length) + (back ? " back " : " front ") + std::to_string(k);
                const std::uint16_t position = back ? static_cast<std::uint16_t>(length + 1 + k) : static_cast<std::uint16_t>(length + 1 - k);
                EXPECT_FALSE(Ok) << where;
                EXPECT_EQ(Reason.test, back ? movecheck::Test::back : movecheck::Test::front) << where;
                EXPECT_EQ(Reason.k, k) << where;
                EXPECT_EQ(Reason.position, position) << where;
                EXPECT_EQ(Reason.expected, position) << where;
                EXPECT_EQ(Reason.got, list[k - 1]) << where;
            }
        }
    }
}

// Every kind of token, and the rest of a line, placed at each distance from
// the buffer's edge, and ahead of it by more than the 16 bytes that the way
// in place needs: the values, the error, where a bad token began, the
// skipped text and where the reading stops are the same wherever the edge
// falls. Offsets are from the text's start.
TEST(ReadNumberEdge, AcrossTheBufferEdge) {
    struct Split {
        const char* text;
        std::vector<std::int32_t> values;  // reads, then a SkipLine when `line`
        bool line;
        int error;
        std::uint64_t stop;       // the offset after them
        std::uint64_t bad_token;  // with error 106
        std::uint32_t skipped;
        std::uint64_t first_skipped;
    };
    const std::vector<Split> splits{
        {"123456789 8", {123456789, 8}, false, 0, 11, 0, 0, 0},
        {"12345678 1234567 8", {12345678, 1234567, 8}, false, 0, 18, 0, 0, 0},
        {"+123456789 8", {123456789, 8}, false, 0, 12, 0, 0, 0},
        {"-5 $75BCD15 8", {-5, 123456789, 8}, false, 0, 13, 0, 0, 0},
        {"2147483647 8", {2147483647, 8}, false, 0, 12, 0, 0, 0},
        {"1234567890123 8", {0, 0}, false, 106, 13, 0, 0, 0},
        {"5 12a 8", {5, 0, 0}, false, 106, 5, 2, 0, 0},
        {"12\x1A" "8", {12, 0}, false, 0, 2, 0, 0, 0},
        {"\r\n\t 7\x01" "8", {7, 8}, false, 0, 7, 0, 0, 0},
        {"5 junk \r\n8", {5, 8}, true, 0, 10, 0, 1, 2},   // the text after 5 is skipped and noted
        {"5\r8", {5, 8}, true, 0, 3, 0, 0, 0},
        {"5 \x1A\r\n8", {5, 0}, true, 0, 2, 0, 0, 0},       // SkipLine stops at the end mark
    };
    const std::string pad(40, ' ');
    for (const Split& s : splits) {
        for (std::size_t before = 0; before <= 24; ++before) {
            const std::uint64_t start = (std::uint64_t{1} << 16) - before;
            for (const std::string& tail : {std::string(), pad}) {
                Load("");
                ASSERT_FALSE(file.open(edge_file(before, s.text + tail, '\n').c_str()));
                for (std::size_t i = 0; i < s.values.size(); ++i) {
                    EXPECT_EQ(ReadNumber(), s.values[i]) << s.text << " " << before << " read " << i;
                    if (s.line && i == 0) SkipLine();
                }
                EXPECT_EQ(file.offset() - start, s.stop) << s.text << " " << before;
                EXPECT_EQ(TakeIoError(), s.error) << s.text << " " << before;
                const Reading& r = Reason.reading[0];
                if (s.error == 106) {
                    EXPECT_EQ(r.bad_token - start, s.bad_token) << s.text << " " << before;
                }
                EXPECT_EQ(r.skipped, s.skipped) << s.text << " " << before;
                if (s.skipped != 0) {
                    EXPECT_EQ(r.first_skipped - start, s.first_skipped) << s.text << " " << before;
                }
                file.close();
            }
        }
    }
}

// The numbers of the data file, whatever their shape, with the buffer's edge
// at each of the first 24 bytes of the start sequence or of the target, the
// file ending right after the last number or 40 blanks later: the same
// target, the same stop, and the reading ends at the same place. The usual
// numbers are read in place a run at a time and give way to the byte rules
// at anything else.
class TableEdge : public MemoryRun<Reset> {};

TEST_F(TableEdge, EveryShapeOfNumberAcrossTheEdge) {
    struct Table {
        const char* name;
        std::string list;  // the N numbers, once for the start and once for the target
        std::vector<std::uint16_t> values;
        std::string stop;  // the line of a stop, which comes in the start sequence; empty for none
        std::size_t edges = 0;  // the edge at each of this many first bytes; 0: as the table's size asks
    };
    std::vector<Table> tables{
        {"widths", "1 22 333 4444 55555 65535 0 10000", {1, 22, 333, 4444, 55555, 65535, 0, 10000}, ""},
        {"signs_and_hex", "+9 007 $A -0 00000012 000065535", {9, 7, 10, 0, 12, 65535}, ""},
        {"gaps", "1\r\n2\t\t\t3 \x01\x02" "4\r\n\r\n5\n6", {1, 2, 3, 4, 5, 6}, ""},
        {"above_16_bits", "3 65536 4", {0, 0, 0}, "Runtime error 201 at 0001:0103.\r\n"},
        {"a_letter_inside", "3 4x 5", {0, 0, 0}, "Runtime error 106 at 0001:0105.\r\n"},
        // Runs of four digits, three or two a step, broken by every other shape.
        {"fours", "1234 5678 9012 3456 7890 0000 9999 1000\r\n6553 6554 0001\r\n4321 8765 1234 5678 9012",
         {1234, 5678, 9012, 3456, 7890, 0, 9999, 1000, 6553, 6554, 1, 4321, 8765, 1234, 5678, 9012}, ""},
        {"fours_and_others", "1234 5678 9 1234 5678 65535 1234\t5678 1234  5678 12345 1234 5678\x01" "1234 0 1 22 333 4444",
         {1234, 5678, 9, 1234, 5678, 65535, 1234, 5678, 1234, 5678, 12345, 1234, 5678, 1234, 0, 1, 22, 333, 4444}, ""},
        {"fours_around_a_cut", "1234 5678 12345678901234567890123456789012345 9012 3456", {0, 0, 0, 0, 0}, "Runtime error 106 at 0001:0105.\r\n"},
        {"above_16_bits_in_fours", "1234 5678 65536 9012 3456 7890", {0, 0, 0, 0, 0, 0}, "Runtime error 201 at 0001:0103.\r\n"},
        {"threes", "100 999 123 456 789 000 012 1234 555 666 777\r\n888 999 100 5 1000",
         {100, 999, 123, 456, 789, 0, 12, 1234, 555, 666, 777, 888, 999, 100, 5, 1000}, ""},
        {"sign_in_fours", "1234 5678 +9012 3456 7890 1234", {1234, 5678, 9012, 3456, 7890, 1234}, ""},
    };
    // Lines of 20 numbers of four digits (the layout that goes six a step),
    // whole and with one byte changed at each of 40 places about the first
    // line's end; each changed table is checked against the reading of one
    // number at a time.
    auto lines = [](int count, int first) {
        std::string text;
        std::vector<std::uint16_t> values;
        for (int n = 0; n < count; ++n) {
            if (n != 0) text += n % 20 == 0 ? "\r\n" : " ";
            text += std::to_string(first + n);
            values.push_back(static_cast<std::uint16_t>(first + n));
        }
        return std::pair{text, values};
    };
    // The same for three digits (seven a step), lines that go from three
    // digits to four, and two digits. The second line, whole lines of 20 going a line
    // a step, is changed up to the end of the blank after it.
    for (auto [name, first, from, to] : {std::tuple{"lines_of_fours", 1000, 19 * 5 - 8, 2 * 101},
                                         std::tuple{"lines_of_threes", 100, 19 * 4 - 8, 2 * 81},
                                         std::tuple{"lines_of_threes_and_fours", 980, 19 * 4 - 8, 81 + 101},
                                         std::tuple{"lines_of_twos", 10, 19 * 3 - 8, 2 * 61}}) {
        auto [whole, whole_values] = lines(47, first);
        tables.push_back({name, whole, whole_values, ""});
        // Fewer positions than the text has numbers, about the second line's
        // last: the line goes a step only when all of it is asked for.
        for (std::size_t count : {39u, 40u, 41u}) tables.push_back({name, whole, std::vector<std::uint16_t>(count), "?"});
        for (std::size_t at = static_cast<std::size_t>(from); at <= static_cast<std::size_t>(to); ++at) {
            for (char c : {'\t', '\x1A', '\r', '7', 'x'}) {
                if (whole[at] == c) continue;
                std::string changed = whole;
                changed[at] = c;
                // Past the first line's end the edge changes nothing that a change there meets.
                tables.push_back({name, changed, std::vector<std::uint16_t>(47), "?", at < std::size_t(from) + 40 ? 40u : 4u});
            }
        }
    }
    const std::string pad(40, ' ');
    for (const Table& t : tables) {
        for (bool in_target : {false, true}) {
            // The edge at each byte of the whole lines, and at each of the first 40 of the changed ones.
            const std::size_t edges = t.edges != 0 ? t.edges : t.values.size() <= 40 ? 24 : t.stop.empty() ? t.list.size() : 40;
            for (std::size_t before = 0; before <= edges; ++before) {
                for (const std::string& tail : {std::string(), pad}) {
                    if (t.stop == "?" && !tail.empty()) continue;  // the changed tables once each
                    std::string data = std::to_string(t.values.size()) + "\r\n";
                    if (in_target) data += t.list + "\r\n";
                    data += std::string((std::size_t{1} << 16) - before - data.size(), '\n');
                    data += t.list;
                    if (!in_target) data += "\r\n" + t.list;
                    std::uint64_t end = data.size();
                    Table expected = t;
                    if (t.stop == "?") {  // what the reading of one number at a time makes of it
                        expected.stop.clear();
                        Reset();
                        file.attach(data.data(), data.size());
                        ReadNumber();
                        SkipLine();
                        for (std::size_t k = 0; k < 2 * t.values.size() && expected.stop.empty(); ++k) {
                            const bool target = k >= t.values.size();
                            const std::int32_t v = ReadNumber();
                            if (v < 0 || v > 65535) {
                                expected.stop = target ? "Runtime error 201 at 0001:0106.\r\n" : "Runtime error 201 at 0001:0103.\r\n";
                            } else if (pending != 0) {
                                expected.stop = "Runtime error 106 at 0001:010" + std::string(target ? "8" : "5") + ".\r\n";
                            } else if (target) {
                                expected.values[k - t.values.size()] = static_cast<std::uint16_t>(v);
                            }
                        }
                        end = file.offset();
                        Reset();
                    }
                    SetUp();
                    place(data_file, data + tail);
                    const int status = memory.run([] {
                        ReadData();
                        return 0;
                    });
                    const std::string where = std::string(t.name) + (in_target ? " in the target, " : " in the start, ") +
                                              std::to_string(before) + (tail.empty() ? "" : " with room after");
                    if (!expected.stop.empty()) {
                        EXPECT_EQ(memory.output, expected.stop) << where;
                        EXPECT_NE(status, 0) << where;
                        continue;
                    }
                    ASSERT_EQ(status, 0) << where << ": " << memory.output;
                    EXPECT_EQ(std::vector<std::uint16_t>(Target + 1, Target + 1 + t.values.size()), expected.values) << where;
                    // The scan reads past N, so the positions after it stay as they were.
                    EXPECT_TRUE(std::all_of(Target + 1 + t.values.size(), std::end(Target), [](std::uint16_t v) { return v == 0; }))
                        << where;
                    EXPECT_EQ(Reason.reading[0].stop, end) << where;
                }
            }
        }
    }
}

// Answer lines of every shape, the buffer's edge at each of their first 24
// bytes, the file ending right after them or at an end mark and 40 blanks:
// the moves, the outcome and every record of the reading are the same
// wherever the edge falls. The usual line ("L 1234" CR LF and its kin) is
// read in place, the rest by the byte rules.
TEST(AnswerEdge, EveryShapeOfLineAcrossTheEdge) {
    struct Lines {
        const char* text;  // after the count line
        std::uint16_t count;
        std::vector<std::uint16_t> front, back;
        bool ok;
        int error;
        std::uint32_t idle, skipped;
        std::uint64_t first_idle, first_skipped;  // from the text's start
        std::uint64_t stop;                       // where the reading ends, from the text's start
    };
    const std::vector<Lines> cases{
        {"L 1234\r\nr 5678\r\nL 9\r\nR 65535\r\n", 4, {1234, 9}, {5678, 65535}, true, 0, 0, 0, 0, 0, 30},
        {"L 10000\r\nr 12\r\nl 123\r\nR 0\r\n", 4, {10000, 123}, {12, 0}, true, 0, 0, 0, 0, 0, 27},
        {"L1234\r\nr 5\r\n", 2, {1234}, {5}, true, 0, 0, 0, 0, 0, 12},
        {"L 1234\nr 5\r\n", 1, {1234}, {}, true, 0, 0, 1, 0, 7, 12},  // LF alone: the next line is skipped text
        {"L 1234 x\r\nr 5\r\n", 2, {1234}, {5}, true, 0, 0, 1, 0, 7, 15},
        {"L  1234\r\nL\t77\r\n", 2, {1234, 77}, {}, true, 0, 0, 0, 0, 0, 15},
        {"X 1234\r\nL 5\r\n", 9, {5}, {}, true, 0, 8, 0, 0, 0, 13},  // every byte of the first line an entry
        {"L 12a4\r\nr 5\r\n", 2, {0}, {}, true, 106, 1, 0, 6, 0, 6},
        {"L 65536\r\nr 5\r\n", 2, {}, {}, false, 0, 0, 0, 0, 0, 7},
        {"L 1234\r\r\nr 5\r\n", 4, {1234}, {5}, true, 0, 2, 0, 7, 0, 14},  // the second CR and the LF are entries
        {"L 1234\r\n", 1, {1234}, {}, true, 0, 0, 0, 0, 0, 8},
        {"R 00001234\r\nL 4321\r\n", 2, {4321}, {1234}, true, 0, 0, 0, 0, 0, 20},
        {"L +1234\r\nr $FF\r\n", 2, {1234}, {255}, true, 0, 0, 0, 0, 0, 16},
        // "L 1234" lines two a step, and what breaks a pair of them.
        {"L 1234\r\nr 5678\r\nl 0000\r\nR 9999\r\nL 6553\r\nL 6554\r\nr 1000\r\n", 7,
         {1234, 0, 6553, 6554}, {5678, 9999, 1000}, true, 0, 0, 0, 0, 0, 56},
        {"R 123\r\nL 4567\r\nr 890\r\nl 000\r\nR 5001\r\nL 999\r\nR 10000\r\nL 99\r\nR 100\r\n", 9,
         {4567, 0, 999, 99}, {123, 890, 5001, 10000, 100}, true, 0, 0, 0, 0, 0, 66},
        {"L 123\r\nR 12\r\n3\r\n", 2, {123}, {12}, false, 0, 0, 0, 0, 0, 13},
        {"L 1234\r\nX 5678\r\nL 5\r\n", 10, {1234, 5}, {}, true, 0, 8, 0, 8, 0, 21},
        {"R 1234\r\nL 567\r\nR 8901\r\nL 65535\r\nR 2345\r\nL 6789\r\n", 6,
         {567, 65535, 6789}, {1234, 8901, 2345}, true, 0, 0, 0, 0, 0, 48},
        // Lines of three and four digits two a step in each of the four
        // shapes, with each pair of kinds, and what breaks such a pair.
        {"L 999\r\nR 9001\r\nl 100\r\nr 000\r\nR 1234\r\nL 567\r\nr 5678\r\nl 1234\r\nL 321\r\nl 4321\r\nR 4321\r\nr 321\r\n", 12,
         {999, 100, 567, 1234, 321, 4321}, {9001, 0, 1234, 5678, 4321, 321}, true, 0, 0, 0, 0, 0, 90},
        {"L 999\r\r\nr 5\r\n", 4, {999}, {5}, true, 0, 2, 0, 6, 0, 13},
        {"L 999\r\nX 9001\r\nR 5\r\n", 10, {999}, {5}, true, 0, 8, 0, 7, 0, 20},
        {"L 999\r\nR 12345\r\nl 100\r\n", 3, {999, 100}, {12345}, true, 0, 0, 0, 0, 0, 23},
        {"L 9a9\r\nR 9001\r\n", 2, {0}, {}, true, 106, 1, 0, 5, 0, 5},
        {"L 999\r\nR 9:01\r\n", 2, {999}, {0}, true, 106, 0, 0, 0, 0, 13},
        {"L\t999\r\nR 9001\r\n", 2, {999}, {9001}, true, 0, 0, 0, 0, 0, 15},
        {"R 999\r\nL 1000\r\nR 99\r\nL 1\r\n", 4, {1000, 1}, {999, 99}, true, 0, 0, 0, 0, 0, 26},
        {"L 999\r\nR 999\rL 5\r\n", 3, {999, 5}, {999}, true, 0, 0, 0, 0, 0, 18},
        {"L 1234\r\nR 5678\nL 9012\r\n", 2, {1234}, {5678}, true, 0, 0, 1, 0, 15, 23},
        {"L 1234\r\nR 5678\r\nL 9012\r\n", 2, {1234}, {5678}, false, 0, 0, 0, 0, 0, 16},  // left over
        {"L 1234\r\nR 56a8\r\nL 9012\r\n", 3, {1234}, {0}, true, 106, 1, 0, 14, 0, 14},
        // Four lines of four digits a step, with their letters in any order
        // and case, and what breaks such a step at its later lines.
        {"R 5001\r\nL 4999\r\nr 5002\r\nl 4998\r\nl 4997\r\nL 4996\r\nR 5003\r\nr 5004\r\nL 1000\r\n", 9,
         {4999, 4998, 4997, 4996, 1000}, {5001, 5002, 5003, 5004}, true, 0, 0, 0, 0, 0, 72},
        {"l 1111\r\nL 2222\r\nr 3333\r\nR 4444\r\nR 5555\r\nr 6666\r\nL 7777\r\nl 8888\r\n", 8,
         {1111, 2222, 7777, 8888}, {3333, 4444, 5555, 6666}, true, 0, 0, 0, 0, 0, 64},
        {"R 1234\r\nL 5678\r\nR 9012\r\nL 3456\r\n", 4, {5678, 3456}, {1234, 9012}, true, 0, 0, 0, 0, 0, 32},
        {"L 1234\r\nR 5678\r\nL 9012\r\nR 345\r\nL 6789\r\nR 0000\r\n", 6,
         {1234, 9012, 6789}, {5678, 345, 0}, true, 0, 0, 0, 0, 0, 47},
        {"L 1234\r\nR 5678\r\nX 9012\r\nR 3456\r\n", 11, {1234}, {5678, 3456}, true, 0, 8, 0, 16, 0, 32},
        {"L 1234\r\nR 5678\r\nL 9012\r\nR 3456\nL 5\r\n", 4, {1234, 9012}, {5678, 3456}, true, 0, 0, 1, 0, 31, 36},
        {"L 1234\r\nR 5678\r\nL 90a2\r\nR 3456\r\n", 4, {1234, 0}, {5678}, true, 106, 1, 0, 22, 0, 22},
        {"L 1234\r\nR 5678\r\nL 9012\r\nR 65535\r\nL 1\r\n", 5, {1234, 9012, 1}, {5678, 65535}, true, 0, 0, 0, 0, 0, 38},
        {"L 1234\r\nR 5678\r\nL 9012\r\nR 3456\r\rL 5\r\n", 6, {1234, 9012, 5}, {5678, 3456}, true, 0, 1, 0, 31, 0, 37},
        // Two pairs of each other shape a step, and what breaks such a step.
        {"R 1234\r\nL 567\r\nR 8901\r\nl 234\r\nr 5678\r\nL 901\r\n", 6,
         {567, 234, 901}, {1234, 8901, 5678}, true, 0, 0, 0, 0, 0, 45},
        {"L 123\r\nR 4567\r\nl 890\r\nr 1234\r\nL 567\r\nR 8901\r\n", 6,
         {123, 890, 567}, {4567, 1234, 8901}, true, 0, 0, 0, 0, 0, 45},
        {"L 123\r\nR 456\r\nl 789\r\nr 012\r\nL 345\r\nR 678\r\n", 6,
         {123, 789, 345}, {456, 12, 678}, true, 0, 0, 0, 0, 0, 42},
        {"R 1234\r\nL 567\r\nR 8901\r\nL 2345\r\nR 6789\r\nL 012\r\n", 6,
         {567, 2345, 12}, {1234, 8901, 6789}, true, 0, 0, 0, 0, 0, 46},
        {"L 123\r\nR 456\r\nl 789\r\nX 012\r\n", 10, {123, 789}, {456}, true, 0, 7, 0, 21, 0, 28},
        {"L 123\r\nR 4567\r\nl 890\r\nr 12345\r\nL 6\r\n", 5, {123, 890, 6}, {4567, 12345}, true, 0, 0, 0, 0, 0, 36},
        {"R 1234\r\nL 567\r\nr 8901\r\nL 2b4\r\n", 5, {567, 0}, {1234, 8901}, true, 106, 1, 0, 28, 0, 28},
        // A change of shape, then two pairs of the new one, then two a step again.
        {"R 1234\r\nL 5678\r\nL 123\r\nR 456\r\nl 789\r\nr 012\r\nL 345\r\nR 678\r\nl 901\r\nr 234\r\n", 10,
         {5678, 123, 789, 345, 901}, {1234, 456, 12, 678, 234}, true, 0, 0, 0, 0, 0, 72},
    };
    const std::string room = "\x1A" + std::string(40, ' ');
    for (const Lines& c : cases) {
        const std::string count = std::to_string(c.count) + "\r\n";
        for (std::size_t before = 0; before <= 24; ++before) {
            const std::uint64_t start = (std::uint64_t{1} << 16) - before;
            for (const std::string& tail : {std::string(), room}) {
                const std::string where = std::string(c.text) + " " + std::to_string(before) + (tail.empty() ? "" : " room");
                Load("");
                // The count line ends where the text starts, `before` bytes ahead of the edge.
                ASSERT_FALSE(file.open(edge_file(before + count.size(), count + c.text + tail, '\n').c_str()));
                ReadMoves();
                const Reading& r = Reason.reading[0];
                EXPECT_EQ(MoveCount, c.count) << where;
                EXPECT_EQ(std::vector<std::uint16_t>(FrontMoves, FrontMoves + FrontCount), c.front) << where;
                EXPECT_EQ(std::vector<std::uint16_t>(BackMoves, BackMoves + BackCount), c.back) << where;
                EXPECT_EQ(Ok, c.ok) << where;
                EXPECT_EQ(file.offset() - start, c.stop) << where;
                EXPECT_EQ(TakeIoError(), c.error) << where;
                EXPECT_EQ(r.idle, c.idle) << where;
                if (c.idle != 0) {
                    EXPECT_EQ(r.first_idle - start, c.first_idle) << where;
                }
                EXPECT_EQ(r.skipped, c.skipped) << where;
                if (c.skipped != 0) {
                    EXPECT_EQ(r.first_skipped - start, c.first_skipped) << where;
                }
                file.close();
            }
        }
    }
}

}  // namespace
