/*
 * Calls the checker's parts one at a time: the command-line splitter, the number reader, the
 * report text and the guard that scores after reading. Most checks are table rows holding an input
 * and what must come out, with a parameterised test run once for each row. The splitter is asked
 * for items by index, while the reader is judged by its value, by IoResult and by the byte it
 * leaves unread, since a later reading goes on from there. The last test opens files by name,
 * through the shared InputFile.
 */
#include "numcheck.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "cases.h"
#include "edge_file.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace numcheck;
using cases::repeat;

namespace {

// Every separator, 1 to 32, in one run.
std::string separators() {
    std::string run;
    // Starts at 1 because a NUL would end the line that Argument gets through c_str().
    for (char c = 1; c <= 32; ++c) run += c;
    return run;
}

struct Split {
    const char* name;
    std::string line;
    std::vector<std::string> items;  // items 1, 2, ...; then one more that must be empty
};

class Splitter : public testing::TestWithParam<Split> {};

// Item 0, the program, is not asked for, so expected[i] is item i + 1. An empty item and no item
// look the same here: both give length 0 and an empty text.
TEST_P(Splitter, GivesEachItem) {
    const Split& s = GetParam();
    std::vector<std::string> expected = s.items;
    expected.push_back("");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Room for the longest item and its NUL, so the length given back and the length of the
        // text must agree.
        char text[max_argument + 1];
        std::size_t length = Argument(s.line.c_str(), static_cast<int>(i + 1), text, sizeof text);
        EXPECT_EQ(length, expected[i].size()) << "item " << i + 1;
        EXPECT_EQ(std::string(text), expected[i]) << "item " << i + 1;
    }
}

// Exactly max_argument characters, so that one character more in a row crosses the limit.
const std::string a4096 = repeat("a", 4096);

// In "quoted_across_4096", 4000 a's leave room for 96 of the 200 quoted b's; the other 104 are
// dropped, the closing quote ends the item, and "cd" becomes the next one. Without quotes, as in
// "cut_at_4096", nothing is dropped: "bcd" becomes an item of its own.
INSTANTIATE_TEST_SUITE_P(Table, Splitter, testing::Values(
    Split{"program_skipped", "numcheck one two three four", {"one", "two", "three", "four"}},
    Split{"only_program", "  numcheck  ", {}},
    Split{"empty_line", "", {}},
    Split{"every_separator", "p" + separators() + "x" + separators() + "y" + separators(), {"x", "y"}},
    Split{"high_bytes_are_text", "p \x80\xFF\x7F", {"\x80\xFF\x7F"}},
    Split{"empty_quotes_skipped", "p \"\" a \"\"\"\" \"\"b \"\"", {"a", "b"}},
    Split{"quoted_program", "\"my dir/numcheck\" a", {"a"}},
    Split{"quoted_with_spaces", "p \"a b\" \"c\td\"e f", {"a b", "c\tde", "f"}},
    Split{"quotes_dropped_inside_item", "p a\"\"b x\"y z\"w", {"ab", "xy zw"}},
    Split{"unclosed_quote_runs_to_end", "p a\"b c  d", {"ab c  d"}},
    Split{"lone_quote_is_an_empty_item", "p \"\"\"", {""}},
    Split{"no_escape_character", "p a\\\"b c\\\" d", {"a\\b c\\", "d"}},
    Split{"item_of_4096", "p " + a4096 + " b", {a4096, "b"}},
    Split{"cut_at_4096", "p " + a4096 + "bcd e", {a4096, "bcd", "e"}},
    Split{"cut_before_a_quote", "p " + a4096 + "\"b c\"", {a4096, "b c"}},
    Split{"two_cuts", "p " + a4096 + a4096 + "z", {a4096, a4096, "z"}},
    // A quoted stretch keeps its whole run to the closing quote in one item;
    // the characters past 4096 are dropped, and the item ends at the quote.
    Split{"quoted_past_4096", "p \"" + a4096 + "bbb\" c", {a4096, "c"}},
    Split{"quoted_across_4096", "p " + repeat("a", 4000) + "\"" + repeat("b", 200) + "\"cd",
          {repeat("a", 4000) + repeat("b", 96), "cd"}},
    Split{"quoted_to_end_past_4096", "p \"" + a4096 + a4096, {a4096}}),
    ByName());

// The buffer takes 259 characters and a NUL, yet the length given is the whole 300, so a caller
// can tell that a name was cut. Item 2 is still "next": a small buffer shortens the copy, not the
// item.
TEST(Splitter, CutsToTheBuffer) {
    const std::string line = "p " + repeat("n", 300) + " next";
    char name[max_name + 1];
    EXPECT_EQ(Argument(line.c_str(), 1, name, sizeof name), 300u);
    EXPECT_EQ(std::string(name), repeat("n", max_name));
    EXPECT_EQ(Argument(line.c_str(), 2, name, sizeof name), 4u);
    EXPECT_EQ(std::string(name), "next");
}

// The line is joined as platform/tests checks; here, the splitter gives the
// arguments back from it, but for the empty ones.
struct Join {
    const char* name;
    std::vector<const char*> argv;
    std::vector<std::string> items;  // what the splitter finds after the program
};

class JoinedLine : public testing::TestWithParam<Join> {};

TEST_P(JoinedLine, SplitsIntoTheArguments) {
    const Join& j = GetParam();
    int argc = static_cast<int>(j.argv.size());
    // The first call, with no buffer, only measures; the added 1 is for the NUL, and keeps the
    // vector from being empty when there are no arguments.
    std::vector<char> line(sys::join_arguments(argc, j.argv.data(), nullptr) + 1);
    sys::join_arguments(argc, j.argv.data(), line.data());
    std::vector<std::string> expected = j.items;
    expected.push_back("");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        char text[max_argument + 1];
        Argument(line.data(), static_cast<int>(i + 1), text, sizeof text);
        EXPECT_EQ(std::string(text), expected[i]) << "item " << i + 1;
    }
}

// A quote inside an argument is not escaped by the join, so in the row with a"b it opens a quoted
// stretch that takes in the blank and the c, giving the single item "ab c".
INSTANTIATE_TEST_SUITE_P(Table, JoinedLine, testing::Values(
    Join{"plain", {"/bin/numcheck", "a.txt", "b.txt", "s.txt"}, {"a.txt", "b.txt", "s.txt"}},
    Join{"blanks_quoted", {"my numcheck", "a b", "c\td", "\x01"}, {"a b", "c\td", "\x01"}},
    Join{"empty_is_no_argument", {"p", "", "a", "", "b"}, {"a", "b"}},
    Join{"quote_goes_in_as_it_stands", {"p", "a\"b", "c"}, {"ab c"}},
    Join{"no_arguments_at_all", {}, {}}),
    ByName());

struct Number {
    std::string input;
    // Compared only when `error` is 0; the rows that must fail just put 0 here.
    std::int64_t value;
    std::uint32_t error = 0;
    int next = sys::Source::end_of_input;  // the byte ReadNumber leaves unread
};

// These rows have no name, so the input, printed with its unprintable bytes escaped, is what
// identifies a failing one.
void PrintTo(const Number& n, std::ostream* os) { *os << testing::PrintToString(n.input); }

class ReadNumberTable : public testing::TestWithParam<Number> {};

TEST_P(ReadNumberTable, ReadsOneToken) {
    const Number& n = GetParam();
    sys::Source file;
    file.attach(n.input.data(), n.input.size());
    // Neither success nor an error used in the tables, so ReadNumber has to set IoResult itself,
    // also when it succeeds.
    IoResult = 12345;
    std::int64_t value = ReadNumber(file);
    EXPECT_EQ(IoResult, n.error);
    if (n.error == 0) {
        EXPECT_EQ(value, n.value);
    }
    EXPECT_EQ(file.peek(), n.next);
}

const std::int64_t min64 = INT64_MIN;

// Hex digits give the 64 bits as they stand and a minus then negates them, so $FFFFFFFFFFFFFFFF is
// -1 and -$FFFFFFFFFFFFFFFF is 1. Decimals must fit the signed range. 18446744073709551616 is 2 to
// the 64th, which would pass as 0 if the overflow went unnoticed. Leading zeros do not count
// towards the 16 hex digits.
INSTANTIATE_TEST_SUITE_P(Syntax, ReadNumberTable, testing::Values(
    Number{"255", 255}, Number{"+255", 255}, Number{"0255", 255}, Number{"$FF", 255}, Number{"0xff", 255},
    Number{"0XFF", 255}, Number{"$0000000000000000000000000000fF", 255}, Number{"+0x1", 1}, Number{"-0", 0},
    Number{"0", 0}, Number{"-$0", 0}, Number{"$FFFFFFFFFFFFFFFF", -1}, Number{"-$1", -1}, Number{"-0x1", -1},
    Number{"-$FFFFFFFFFFFFFFFF", 1}, Number{"$8000000000000000", min64}, Number{"-$8000000000000000", min64},
    Number{"$7fffffffffffffff", INT64_MAX}, Number{"9223372036854775807", INT64_MAX},
    Number{"-9223372036854775808", min64}, Number{"-0009223372036854775808", min64},
    Number{"9223372036854775808", 0, bad_number}, Number{"-9223372036854775809", 0, bad_number},
    Number{"18446744073709551616", 0, bad_number}, Number{"99999999999999999999", 0, bad_number},
    Number{"$10000000000000000", 0, bad_number}, Number{"0x1FFFFFFFFFFFFFFFF", 0, bad_number},
    Number{"12abc", 0, bad_number}, Number{"1.0", 0, bad_number}, Number{"1e5", 0, bad_number},
    Number{"$", 0, bad_number}, Number{"0x", 0, bad_number}, Number{"-0X", 0, bad_number},
    Number{"+", 0, bad_number}, Number{"-", 0, bad_number}, Number{"--1", 0, bad_number},
    Number{"+-1", 0, bad_number}, Number{"$-1", 0, bad_number}, Number{"0x+1", 0, bad_number},
    Number{"$G", 0, bad_number}, Number{"$1g", 0, bad_number}, Number{"0b1", 0, bad_number},
    Number{"00x1", 0, bad_number}, Number{"x1", 0, bad_number}, Number{"\xB9", 0, bad_number}));

// A sign counts among the 32 characters: "-" and 31 zeros fill the token, and the 5 stays unread.
// A malformed token is still consumed whole, so "12abc 5" stops at the blank. Literals are split
// after an escape such as \x1A because the digits behind it would otherwise be read as part of the
// escape.
INSTANTIATE_TEST_SUITE_P(Reading, ReadNumberTable, testing::Values(
    Number{"", 0}, Number{" \t\r\n", 0}, Number{"\x1A", 0, 0, 0x1A}, Number{"  \x1A" "5", 0, 0, 0x1A},
    Number{"\x01\x02\x1F\x7" "42\x1B", 42, 0, 0x1B},                       // 0 to 32 but 26 is white space
    Number{std::string("\0\0" "42", 4), 42},
    Number{"12 abc", 12, 0, ' '}, Number{"12\x1A" "34", 12, 0, 0x1A}, Number{"-5\r\n", -5, 0, '\r'},
    Number{"12abc 5", 0, bad_number, ' '},
    Number{std::string(32, '0') + "7", 0, 0, '7'},                           // only 32 characters are a token
    Number{std::string(31, '0') + "7 8", 7, 0, ' '},
    Number{"-" + std::string(31, '0') + "5", 0, 0, '5'},
    Number{std::string(29, '0') + "$FF", 0, bad_number},
    // Long runs of blanks are tested many bytes at a time: what ends them
    // anywhere in a run must still be found.
    Number{std::string(200, ' ') + "7", 7}, Number{std::string(130, '\n') + "\x1A" + std::string(100, ' ') + "7", 0, 0, 0x1A},
    Number{std::string(64, '\t') + std::string(63, ' ') + "-9 ", -9, 0, ' '},
    Number{std::string(100, ' ') + "\x80", 0, bad_number}, Number{std::string(127, '\0') + "!", 0, bad_number},
    Number{std::string(64, ' ') + "\x1A" + std::string(63, ' '), 0, 0, 0x1A}, Number{std::string(300, '\x1F'), 0}));

// Standard input is read in turn: the second reading starts where the first stopped.
TEST(ReadNumberTable, SecondReadingGoesOnFromTheFirst) {
    // The first reading stops at the newline, the second skips it and takes -$7, and the third
    // finds only a blank, which counts as 0 and not as an error.
    const std::string input = " 7\n-$7 ";
    sys::Source file;
    file.attach(input.data(), input.size());
    EXPECT_EQ(ReadNumber(file), 7);
    EXPECT_EQ(ReadNumber(file), -7);
    EXPECT_EQ(ReadNumber(file), 0);
    EXPECT_EQ(IoResult, 0u);
}

struct Report {
    std::uint32_t number, location;
    const char* text;
};

class ReportTable : public testing::TestWithParam<Report> {};

TEST_P(ReportTable, LaysOutNumberAndLocation) {
    char text[report_size];
    // Filled with x so that the closing NUL has to come from ReportText; a zeroed buffer would
    // hide its absence.
    std::memset(text, 'x', sizeof text);
    ReportText(GetParam().number, GetParam().location, text);
    EXPECT_STREQ(text, GetParam().text);
}

// The number is set right in four places, 2 giving three blanks and a digit, and a longer one
// pushes the rest along instead of being cut. The location is always eight upper-case hex digits.
// The fault tests take the exit status from those four places.
INSTANTIATE_TEST_SUITE_P(Table, ReportTable, testing::Values(
    Report{2, first_checks + open_check, "Runtime error   2 at 00010001"},
    Report{106, 0xABCDEF09, "Runtime error 106 at ABCDEF09"},
    Report{31, 0, "Runtime error  31 at 00000000"},
    Report{1234, 0xFFFFFFFF, "Runtime error1234 at FFFFFFFF"},
    Report{123456, 0x10, "Runtime error123456 at 00000010"},
    Report{4294967295u, 0x00030003, "Runtime error4294967295 at 00030003"}));

// Globals because Guarded takes plain function pointers, which carry no state of their own; each
// test sets both to 0 first.
int reads, scores;
void Throwing() {
    // Counted before the throw, so that Scoring can see that the reading step was entered.
    ++reads;
    throw std::runtime_error("left the reading step");
}
void Returning() { ++reads; }
void Scoring() {
    EXPECT_EQ(reads, 1) << "the score step comes after the reading step";
    ++scores;
}

// The exception must come out with its type unchanged, and the score step must have run exactly
// once by then.
TEST(Guarded, ScoresAfterAnExceptionAndPassesItOn) {
    reads = scores = 0;
    EXPECT_THROW(Guarded(Throwing, Scoring), std::runtime_error);
    EXPECT_EQ(scores, 1);
}

// The ordinary path must not score a second time on the way out.
TEST(Guarded, ScoresOnceAfterReading) {
    reads = scores = 0;
    Guarded(Returning, Scoring);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(scores, 1);
}

// A token split by the buffer's edge, after blanks that fill a buffer or not, is read whole.
TEST(ReadNumberEdge, AcrossTheBufferEdge) {
    struct Edge {
        const char* text;
        std::int64_t first;
    };
    // All three tokens spell 1234567 or its negative, 12D687 being its hex form, so the edge can
    // fall among decimal digits, after a sign or inside a prefix.
    for (Edge s : {Edge{"1234567 8", 1234567}, Edge{"-$12D687 8", -1234567}, Edge{"0x12d687 8", 1234567}}) {
        for (std::size_t before = 0; before <= 40; ++before) {
            // An assertion, not an expectation: if the open fails, the test ends here instead of
            // reading from a file that is not open.
            ASSERT_FALSE(InputFile.open(edge_file(before, s.text, '\t').c_str()));
            EXPECT_EQ(ReadNumber(InputFile), s.first) << s.text << " " << before;
            EXPECT_EQ(IoResult, 0u);
            // Reading the 8 proves that the first token ended where it should and that nothing was
            // lost or read twice at the edge.
            EXPECT_EQ(ReadNumber(InputFile), 8) << s.text << " " << before;
            // InputFile is shared by every round, so it is closed before the next one opens it
            // again.
            InputFile.close();
        }
    }
}

}  // namespace
