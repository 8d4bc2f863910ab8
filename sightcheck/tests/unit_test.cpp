#include "sightcheck.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "edge_file.h"
#include "memory_run.h"

#include <optional>
#include <string>
#include <vector>

using namespace sightcheck;

namespace {

struct Reads {
    std::string input;
    std::vector<std::optional<std::int32_t>> expect;  // one read each; none: the read fails
};

class ReadNumber : public testing::TestWithParam<Reads> {};

TEST_P(ReadNumber, GivesEachNumberOrFails) {
    const Reads& r = GetParam();
    reset();
    fin.attach(r.input.data(), r.input.size());
    for (std::size_t i = 0; i < r.expect.size(); ++i) {
        std::int32_t value = -7;  // a failed read must leave this alone
        bool ok = read_number(value);
        EXPECT_EQ(ok, r.expect[i].has_value()) << "read " << i;
        EXPECT_EQ(value, r.expect[i].value_or(-7)) << "read " << i;
    }
}

const std::optional<std::int32_t> fails;

INSTANTIATE_TEST_SUITE_P(Table, ReadNumber, testing::Values(
    Reads{"", {fails, fails}},
    Reads{" \t\n\v\f\r 42  -17 +5", {42, -17, 5, fails}},
    Reads{"2147483647 2147483648 4294967295 4294967296", {2147483647, INT32_MIN, -1, 2147483647}},
    Reads{"-2147483648 -2147483649 -4294967296", {INT32_MIN, 2147483647, INT32_MIN}},
    Reads{"99999999999", {2147483647, 9, fails}},                // the overflowing digit ends the number
    Reads{"42949672960", {2147483647, 0}},                       // the tenth digit overflows
    Reads{"3x 5", {3, fails, fails}},                           // a letter stops every later read
    Reads{"- 5 7", {fails, 5, 7}},                              // the sign is consumed, the blank fails it
    Reads{"-", {fails, fails}},
    Reads{"+-3", {fails, -3}},                                  // the second sign begins the next read
    Reads{"12\r34\r\n5", {1234, 5}},                            // CR bytes vanish
    Reads{"7\x1A" "8", {7, fails}},                              // 0x1A ends the file
    Reads{"\x1A" "8", {fails}},
    Reads{"\xA0" "5", {fails, fails}},                          // bytes from 0x80 are not white space
    Reads{"007 -0", {7, 0}}));

struct Sight {
    const char* name;
    std::vector<std::int32_t> heights;  // a[1] to a[n]
    std::int32_t a1, b1, a2, b2;
    std::int32_t result;
};

class Verdict : public testing::TestWithParam<Sight> {};

TEST_P(Verdict, Decides) {
    const Sight& s = GetParam();
    reset();
    n = static_cast<std::int32_t>(s.heights.size());
    for (std::size_t i = 0; i < s.heights.size(); ++i) a[i + 1] = s.heights[i];
    a1 = s.a1, b1 = s.b1, a2 = s.a2, b2 = s.b2;
    result = 99;
    verdict();
    EXPECT_EQ(result, s.result);
}

INSTANTIATE_TEST_SUITE_P(Table, Verdict, testing::Values(
    Sight{"height_on_segment", {0, 1, 4, 6, 8}, 3, 5, 1, 3, 0},
    Sight{"height_below_segment", {0, 1, 4, 5, 8}, 3, 5, 1, 3, 10},
    Sight{"neighbours", {0, 1, 4, 6, 8}, 1, 2, 4, 5, 0},
    Sight{"neighbours_same_slope", {0, 2, 4, 6, 8}, 1, 2, 4, 5, 10},
    Sight{"falling_pair_rising_reference", {0, 4, 0}, 2, 3, 1, 2, 10},
    Sight{"one_height_above_among_below", {0, 0, 9, 1, 4}, 1, 5, 1, 5, 0},
    Sight{"first_zero", {0, 4, 0}, 0, 2, 0, 0, 0},
    Sight{"equal", {0, 4, 0}, 2, 2, 0, 0, 0},
    Sight{"reversed", {0, 4, 0}, 3, 2, 0, 0, 0},
    Sight{"past_n", {0, 4, 0}, 3, 4, 0, 0, 0},
    Sight{"negative", {0, 4, 0}, -1, 2, 0, 0, 0},
    Sight{"wrapped_products_equal", {0, 1073741824, 5, 9, 9, 9, 5}, 1, 2, 3, 7, 10},
    Sight{"wrapped_products_differ", {0, 1073741823, 5, 9, 9, 9, 5}, 1, 2, 3, 7, 0},
    Sight{"abs_of_min_wraps", {0, INT32_MIN, 0}, 1, 2, 1, 3, 10},  // |min| * 2 wraps to 0
    Sight{"no_reference", {0, -5, 1}, 1, 3, 0, 0, 10}),
    ByName());

TEST(Verdict, EmptyProfileRejectsEveryPair) {
    for (std::int32_t count : {0, 1, -3}) {
        reset();
        n = count;
        a1 = 1, b1 = 2, a2 = b2 = 0;
        verdict();
        EXPECT_EQ(result, 0) << "n = " << count;
    }
}

// Every kind of number, with the blanks before it, placed at each distance
// from the buffer's edge, and ahead of it by more than the 16 bytes that the
// way in place needs: the values, what the reading records and where it
// stops are the same wherever the edge falls. Offsets are from the text's start.
TEST(ReadNumber, AcrossTheBufferEdge) {
    struct Split {
        const char* text;
        std::vector<std::optional<std::int32_t>> values;
        std::uint64_t stop;                    // the offset after the reads
        std::int32_t crs, cut;
        std::uint64_t first_cr, first_cut;     // when there is one
    };
    const std::vector<Split> splits{
        {"1234567 8", {1234567, 8}, 9, 0, 0, 0, 0},
        {"-2147483648 +4294967295 8", {INT32_MIN, -1, 8}, 25, 0, 0, 0, 0},
        {"12345678 123456789 8", {12345678, 123456789, 8}, 20, 0, 0, 0, 0},
        {"4294967296 8", {INT32_MAX, 8}, 12, 0, 1, 0, 9},              // the tenth digit overflows
        {"99999999999 8", {INT32_MAX, 9, 8}, 13, 0, 1, 0, 9},          // the eleventh begins the next number
        {"12\r34567 8", {1234567, 8}, 10, 1, 0, 2, 0},                 // a CR inside vanishes, and is noted
        {"1234567\r\r\n8", {1234567, 8}, 11, 0, 0, 0, 0},              // CRs after a number go with it
        {"1234567\r\r", {1234567, std::nullopt}, 9, 0, 0, 0, 0},
        {"-\r5 8", {-5, 8}, 5, 1, 0, 1, 0},
        {"  \t\r\n\v\f  7\x1A" "8", {7, std::nullopt}, 10, 0, 0, 0, 0},
        {"- 5 8", {std::nullopt, 5, 8}, 5, 0, 0, 0, 0},
        {"3x", {3, std::nullopt}, 1, 0, 0, 0, 0},
    };
    const std::string pad(40, ' ');  // after the text, so that the way in place has room
    for (const Split& s : splits) {
        for (std::size_t before = 0; before <= 24; ++before) {
            const std::uint64_t start = (std::uint64_t{1} << 16) - before;
            for (const std::string& tail : {std::string(), pad}) {
                reset();
                ASSERT_FALSE(fin.open(edge_file(before, s.text + tail).c_str()));
                for (std::size_t i = 0; i < s.values.size(); ++i) {
                    std::int32_t value = -7;
                    EXPECT_EQ(read_number(value), s.values[i].has_value()) << s.text << " " << before << " read " << i;
                    EXPECT_EQ(value, s.values[i].value_or(-7)) << s.text << " " << before << " read " << i;
                }
                if (tail.empty() || s.values.back().has_value()) {
                    EXPECT_EQ(fin.offset() - start, s.stop) << s.text << " " << before;
                }
                const reading& r = why.file[0];
                EXPECT_EQ(r.crs, s.crs) << s.text << " " << before;
                EXPECT_EQ(r.cut, s.cut) << s.text << " " << before;
                if (s.crs != 0) {
                    EXPECT_EQ(r.first_cr - start, s.first_cr) << s.text << " " << before;
                }
                if (s.cut != 0) {
                    EXPECT_EQ(r.first_cut - start, s.first_cut) << s.text << " " << before;
                }
                fin.close();
            }
        }
    }
}

// The heights of the data file, every shape of them, with the buffer's edge
// at each of their first 24 bytes and the file ending right after them or
// 40 blanks later: the same heights and the same records wherever the edge
// falls. The usual ten-digit height is read in place a run at a time, the
// rest by the byte rules from where it starts.
class HeightsEdge : public MemoryRun<reset> {};

TEST_F(HeightsEdge, EveryShapeOfHeightAcrossTheEdge) {
    struct Heights {
        const char* text;
        std::vector<std::int32_t> values;  // a[1] to a[n]
        std::uint64_t stop;                // where the reading ends, from the text's start
        std::int32_t failed, first_failed, crs, cut;
        std::uint64_t first_cr, first_cut;
    };
    const std::vector<Heights> cases{
        {"-2147483648 -2147100000\r\n+2147483647 1234567890\t0000000001",
         {INT32_MIN, -2147100000, INT32_MAX, 1234567890, 1}, 58, 0, 0, 0, 0, 0, 0},
        {"4294967295 4294967296 7", {-1, INT32_MAX, 7}, 23, 0, 0, 0, 1, 0, 20},  // the tenth digit overflows
        {"1234567890\r\r\n5 -1234567890\r6", {1234567890, 5, INT32_MIN}, 28, 0, 0, 1, 1, 26, 27},
        {"12345678901 5", {INT32_MAX, 5}, 13, 0, 0, 0, 1, 0, 10},
        {"5 -17 +3 00 123456789\r\n8", {5, -17, 3, 0, 123456789, 8}, 24, 0, 0, 0, 0, 0, 0},
        {"- 5 +\r7", {0, 5, 7}, 7, 1, 1, 1, 0, 5, 0},
        {"7 x", {7, 0}, 2, 1, 2, 0, 0, 0, 0},
    };
    const std::string pad(40, ' ');
    for (const Heights& c : cases) {
        const std::string head = std::to_string(c.values.size()) + "\r\n";
        for (std::size_t before = 0; before <= 24; ++before) {
            const std::uint64_t start = (std::uint64_t{1} << 16) - before;
            for (const std::string& tail : {std::string(), pad}) {
                const std::string where = std::string(c.text) + " " + std::to_string(before) + (tail.empty() ? "" : " room");
                SetUp();
                place(data_file, head + std::string(start - head.size(), '\n') + c.text + tail);
                ASSERT_EQ(memory.run([] {
                    read();
                    return 0;
                }), 0) << where;
                EXPECT_EQ(std::vector<std::int32_t>(a + 1, a + 1 + c.values.size()), c.values) << where;
                const reading& r = why.file[0];
                EXPECT_EQ(r.stop - start, c.stop) << where;
                EXPECT_EQ(r.failed, c.failed) << where;
                if (c.failed != 0) {
                    EXPECT_EQ(r.first_failed, c.first_failed) << where;
                }
                EXPECT_EQ(r.crs, c.crs) << where;
                if (c.crs != 0) {
                    EXPECT_EQ(r.first_cr - start, c.first_cr) << where;
                }
                EXPECT_EQ(r.cut, c.cut) << where;
                if (c.cut != 0) {
                    EXPECT_EQ(r.first_cut - start, c.first_cut) << where;
                }
            }
        }
    }
}

}  // namespace
