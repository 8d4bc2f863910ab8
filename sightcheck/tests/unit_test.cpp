#include "sightcheck.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "edge_file.h"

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

// A number split by the buffer's edge is read whole, a CR in it vanishing.
TEST(ReadNumber, AcrossTheBufferEdge) {
    struct Split {
        const char* text;
        std::int32_t first, second;
    };
    for (Split s : {Split{"1234567 8", 1234567, 8}, Split{"12\r34567 8", 1234567, 8}, Split{"-1234567 8", -1234567, 8},
                    Split{"4294967296 8", INT32_MAX, 8}, Split{"42949672960", INT32_MAX, 0}}) {
        for (std::size_t before = 0; before <= 12; ++before) {
            ASSERT_FALSE(fin.open(edge_file(before, s.text).c_str()));
            std::int32_t first = 0, second = 0;
            EXPECT_TRUE(read_number(first) && read_number(second)) << s.text << " " << before;
            EXPECT_EQ(first, s.first) << s.text << " " << before;
            EXPECT_EQ(second, s.second) << s.text << " " << before;
            fin.close();
        }
    }
}

}  // namespace
