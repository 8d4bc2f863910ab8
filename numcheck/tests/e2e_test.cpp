#include "harness.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "cases.h"

using namespace cases;
using e2e::Case;
using e2e::File;
using e2e::text;

namespace {

const std::vector<std::string> three = {"first.txt", "second.txt", "score.txt"};

// One number each in first.txt and second.txt, the score into score.txt.
Case pair(std::string name, std::string first, std::string second, std::string score) {
    return {.name = name, .files = {text("first.txt", first), text("second.txt", second)}, .score = score,
            .args = three, .score_file = "score.txt"};
}

// A run-time error stop before the score step: an older score file keeps its contents.
Case stop(std::string name, std::vector<File> files, int status, std::string report,
          std::vector<std::string> args = three) {
    files.push_back(text("score.txt", older));
    return {.name = name, .files = files, .score = older, .status = status, .err = report + "\n", .args = args,
            .score_file = "score.txt"};
}

// Standard input and output stand in for the files that are not named.
Case streams(std::string name, std::vector<std::string> args, std::string input, std::string out) {
    return {.name = name, .files = {text("first.txt", "-1"), text("second.txt", "$FFFFFFFFFFFFFFFF")}, .out = out,
            .args = args, .score_file = "score.txt", .input = input};
}

class Numbers : public testing::TestWithParam<Case> {};
TEST_P(Numbers, Run) { e2e::check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Values, Numbers, testing::Values(
    pair("equal_after_blanks", "42", "  42\r\n", accepted),
    pair("different", "42", "43", rejected),
    pair("hex_and_decimal", "0xff", "+0255", accepted),
    pair("all_64_bits_compared", "9223372036854775807", "$7FFFFFFFFFFFFFFE", rejected),
    pair("lowest_both_ways", "-9223372036854775808", "$8000000000000000", accepted),
    pair("end_mark_and_blanks_read_as_zero", "\x1A" "5", " \t\r\n", accepted),
    pair("empty_and_zero", "", "-0", accepted),
    pair("text_after_the_number_ignored", "12 abc", "12\x1A" "99", accepted),
    pair("only_32_characters_read", std::string(32, '0') + "7", "0", accepted)),
    ByName());

INSTANTIATE_TEST_SUITE_P(Streams, Numbers, testing::Values(
    streams("score_to_standard_output", {"first.txt", "second.txt"}, "", accepted),
    streams("second_from_standard_input", {"first.txt"}, " -$1\r\n", accepted),
    streams("both_from_standard_input_in_turn", {}, "7\r\n$7", accepted),
    streams("standard_input_in_turn_differs", {}, "7 8", rejected),
    streams("standard_input_empty", {}, "", accepted),
    Case{.name = "malformed_standard_input", .files = {text("first.txt", "1")}, .status = 106,
         .err = "Runtime error 106 at 00020002\n", .args = {"first.txt"}, .score_file = "score.txt",
         .input = "+-1"},
    Case{.name = "empty_arguments_are_no_arguments",
         .files = {text("first.txt", "3"), text("second.txt", "3")}, .score = accepted,
         .args = {"", "first.txt", "", "second.txt", "", "score.txt", ""}, .score_file = "score.txt"},
    Case{.name = "quoted_name_with_spaces",
         .files = {text("my first file.txt", "3"), text("second.txt", "3")}, .score = accepted,
         .args = {"my first file.txt", "second.txt", "score.txt"}, .score_file = "score.txt"},
    Case{.name = "closed_output_without_score", .files = {text("first.txt", "1"), text("second.txt", "1")},
         .status = 105, .err = "Runtime error 105 at 00030001\n", .args = {"first.txt", "second.txt"},
         .score_file = "score.txt", .close_output = true, .linux_only = true},  // wine always lends a stream
    Case{.name = "closed_output_unused", .files = {text("first.txt", "1"), text("second.txt", "1")},
         .score = accepted, .args = three, .score_file = "score.txt", .close_output = true}),
    ByName());

const std::string dir200 = std::string(200, 'd');
const std::string name259 = dir200 + "/" + std::string(58, 'f');  // a file name as long as one may be

INSTANTIATE_TEST_SUITE_P(Files, Numbers, testing::Values(
    Case{.name = "older_score_replaced",
         .files = {text("first.txt", "1"), text("second.txt", "2"), text("score.txt", older)}, .score = rejected,
         .args = three, .score_file = "score.txt"},
    Case{.name = "score_same_as_first", .files = {text("a.txt", "5"), text("b.txt", "5")}, .score = accepted,
         .args = {"a.txt", "b.txt", "a.txt"}, .score_file = "a.txt"},
    Case{.name = "all_three_the_same", .files = {text("same.txt", "5 and then some more text")}, .score = accepted,
         .args = {"same.txt", "same.txt", "same.txt"}, .score_file = "same.txt"},
    Case{.name = "names_cut_at_259", .files = {text(name259, "8"), text("second.txt", "8")}, .score = accepted,
         .args = {name259 + "ignored", "second.txt", "score.txt"}, .score_file = "score.txt"},
    // Past 4096 characters an item ends and the rest begins the next one.
    Case{.name = "item_cut_at_4096", .files = {text(name259, "8"), text("second.txt", "8")}, .score = accepted,
         .args = {name259 + std::string(4096 - 259, 'x') + "second.txt", "score.txt"}, .score_file = "score.txt"},
    Case{.name = "nothing_read_past_the_token",
         .files = {e2e::fifo("first.txt", "42 "), e2e::fifo("second.txt", std::string(30, '0') + "42")},
         .score = accepted, .args = three, .score_file = "score.txt"}),
    ByName());

INSTANTIATE_TEST_SUITE_P(Stops, Numbers, testing::Values(
    stop("missing_first", {text("second.txt", "1")}, 2, "Runtime error   2 at 00010001"),
    stop("missing_second", {text("first.txt", "1")}, 2, "Runtime error   2 at 00020001"),
    stop("missing_directory", {text("second.txt", "1")}, 3, "Runtime error   3 at 00010001",
         {"nowhere/first.txt", "second.txt", "score.txt"}),
    stop("directory_as_input", {text("first.txt", "1"), e2e::directory("second.txt")}, 5,
         "Runtime error   5 at 00020001"),
    // Linux refuses a name part of more than 255 characters; Windows takes 259.
    e2e::linux_only(stop("name_too_long", {text("second.txt", "1")}, 206, "Runtime error 206 at 00010001",
                         {std::string(300, 'n'), "second.txt", "score.txt"})),
    stop("malformed_first", {text("first.txt", "12abc"), text("second.txt", "12")}, 106,
         "Runtime error 106 at 00010002"),
    stop("malformed_second", {text("first.txt", "1"), text("second.txt", "1.0")}, 106,
         "Runtime error 106 at 00020002"),
    stop("past_the_range", {text("first.txt", "9223372036854775808"), text("second.txt", "1")}, 106,
         "Runtime error 106 at 00010002"),
    stop("seventeen_hex_digits", {text("first.txt", "1"), text("second.txt", "$10000000000000000")}, 106,
         "Runtime error 106 at 00020002"),
    e2e::program_only(stop("score_in_missing_directory", {text("first.txt", "1"), text("second.txt", "1")}, 3,
                           "Runtime error   3 at 00030001", {"first.txt", "second.txt", "nowhere/score.txt"})),
    Case{.name = "directory_as_score", .files = {text("first.txt", "1"), text("second.txt", "1"),
                                                 e2e::directory("score.txt")},
         .status = 5, .err = "Runtime error   5 at 00030001\n", .args = three, .score_file = "score.txt",
         .program_only = true},
    // A device gets the line when it ends, so the write reports the full disk.
    Case{.name = "score_on_full_disk", .files = {text("first.txt", "1"), text("second.txt", "1"),
                                                 e2e::link("score.txt", "/dev/full")},
         .status = 112, .err = "Runtime error 112 at 00030002\n", .args = three, .score_file = "score.txt",
         .linux_only = true, .program_only = true}),
    ByName());

// Faults not staged above: the first file a directory, and a read that fails
// (the checker's own memory at offset 0 gives EIO), each stopping before the
// older score file is touched.
INSTANTIATE_TEST_SUITE_P(Faults, Numbers, testing::Values(
    stop("directory_as_first", {e2e::directory("first.txt"), text("second.txt", "1")}, 5,
         "Runtime error   5 at 00010001"),
    e2e::linux_only(stop("read_fault", {e2e::link("first.txt", "/proc/self/mem"), text("second.txt", "1")}, 30,
                         "Runtime error  30 at 00010002")),
    // The score line into a pipe whose reader has gone: EPIPE is no cause of
    // its own, so 31 at the write-out, and no SIGPIPE. Windows passes its
    // own code through.
    Case{.name = "score_into_a_dead_pipe", .files = {text("first.txt", "1"), text("second.txt", "1")}, .status = 31,
         .err = "Runtime error  31 at 00030003\n", .args = {"first.txt", "second.txt"}, .score_file = "score.txt",
         .dead_output = true, .linux_only = true, .program_only = true},
    // Two bytes of the line go in, then the file-size limit: a full disk, and no SIGXFSZ.
    Case{.name = "score_cut_by_a_file_size_limit", .files = {text("first.txt", "1"), text("second.txt", "1")},
         .score = "10", .status = 112, .err = "Runtime error 112 at 00030003\n", .args = three,
         .score_file = "score.txt", .file_size_limit = 2, .linux_only = true,
         .program_only = true}),
    ByName());

class NumbersHuge : public testing::TestWithParam<Case> {};
// A gigabyte input: the expectations of its case, in the memory of a small run.
TEST_P(NumbersHuge, ConstantMemory) { e2e::check(GetParam(), 4096); }

INSTANTIATE_TEST_SUITE_P(Faults, NumbersHuge, testing::Values(
    Case{.name = "blanks_before_the_number",
         .files = {e2e::filled("first.txt", " \r\n\t", gigabyte / 4, "-42"), text("second.txt", "-42")},
         .score = accepted, .args = three, .score_file = "score.txt"},
    // The number is the token's first 32 characters; the 7 at the end is never reached.
    Case{.name = "endless_zeros_read_as_zero",
         .files = {text("first.txt", "0"), e2e::filled("second.txt", "0", gigabyte, "7"), text("score.txt", older)},
         .score = accepted, .args = three, .score_file = "score.txt"},
    // The first Ctrl-Z ends the file: it reads as 0, and the 5 behind the marks is never reached.
    Case{.name = "end_marks_before_the_number",
         .files = {e2e::filled("first.txt", "\x1A", gigabyte, "5"), text("second.txt", "0"), text("score.txt", older)},
         .score = accepted, .args = three, .score_file = "score.txt"}),
    ByName());


}  // namespace
