/*
 * Checks sys::join_arguments against a table of argument lists: a call with a null destination
 * gives the length, a second writes the line, and both must agree.
 */
#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "by_name.h"

namespace {

struct Join {
    const char* name;
    std::vector<const char*> argv;
    // Expected text, with a blank before each argument, the first included: {"p", ""} would give a
    // blank, p, a blank and two quotes.
    std::string line;
};

class JoinArguments : public testing::TestWithParam<Join> {};

TEST_P(JoinArguments, RebuildsTheCommandLine) {
    const Join& j = GetParam();
    int argc = static_cast<int>(j.argv.size());
    std::size_t length = sys::join_arguments(argc, j.argv.data(), nullptr);
    // The 'x' fill means a zero at line[length] can only come from the call.
    std::vector<char> line(length + 1, 'x');
    EXPECT_EQ(sys::join_arguments(argc, j.argv.data(), line.data()), length);
    // Ends the test without a terminator, since std::string below reads up to one.
    ASSERT_EQ(line[length], '\0');
    EXPECT_EQ(std::string(line.data()), j.line);
}

INSTANTIATE_TEST_SUITE_P(Table, JoinArguments, testing::Values(
    Join{"plain", {"/bin/numcheck", "a.txt", "b.txt", "s.txt"}, " /bin/numcheck a.txt b.txt s.txt"},
    Join{"blanks_quoted", {"my numcheck", "a b", "c\td", "\x01"}, " \"my numcheck\" \"a b\" \"c\td\" \"\x01\""},
    Join{"empty_is_quoted", {"p", "", "a", "", "b"}, " p \"\" a \"\" b"},
    Join{"quote_goes_in_as_it_stands", {"p", "a\"b", "c"}, " p a\"b c"},
    Join{"byte_32_and_above_127", {"p", "\x20", "\x7F\xFF"}, " p \" \" \x7F\xFF"},
    Join{"no_arguments_at_all", {}, ""}),
    ByName());

}  // namespace
