// Built once for each task: TASK names its files, FRONT and BACK are one of
// its move letters each, OTHER is a letter of the other build.
#include "harness.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "cases.h"

using namespace cases;
using e2e::Case;
using e2e::text;

namespace {

const std::string dat = "zad" TASK ".dat";
const std::string kom = "zad" TASK ".kom";
const std::string res = "zad" TASK ".res";
const std::string front = FRONT;
const std::string back = BACK;

// The worked example: target 4 2 1 3 5, three moves.
const std::string example_data = "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n";
const std::string example_answer = "3\r\n" + front + " 2\r\n" + front + " 4\r\n" + back + " 5\r\n";

Case task(std::string name, std::string data, std::string reference, std::string answer, std::optional<std::string> score,
          int status = 0, std::string out = "") {
    return {name, {text(dat, data), text(kom, reference), text(res, answer), text("tmp.txt", older)}, score, status,
            out};
}

Case stop(std::string name, std::vector<e2e::File> files, std::string line) {
    files.push_back(text("tmp.txt", older));
    int number = std::stoi(line.substr(14, 3));
    return {name, files, older, number, line + ".\r\n"};
}

std::string largest_data() {
    std::string data = "10000\r\n";
    for (int v = 1; v <= 10000; ++v) data += std::to_string(v) + "\r\n";
    for (int v = 1; v <= 10000; ++v) data += std::to_string(v) + "\r\n";
    return data;
}

// 9999 back moves of 2 to 10000: the largest answer valid jury files allow.
std::string largest_answer() {
    std::string answer = "9999\r\n";
    for (int v = 2; v <= 10000; ++v) answer += back + " " + std::to_string(v) + "\r\n";
    return answer;
}

class Moves : public testing::TestWithParam<Case> {};
TEST_P(Moves, Run) { e2e::check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Moves, testing::Values(
    task("worked_example", example_data, "3\r\n", example_answer, accepted),
    task("front_in_wrong_order", example_data, "3", "3\r\n" + front + " 4\r\n" + front + " 2\r\n" + back + " 5\r\n", rejected),
    task("more_moves_than_reference", example_data, "2", example_answer, rejected),
    task("letters_of_the_other_task", example_data, "3", "3\r\n" OTHER " 2\r\n" OTHER " 4\r\n" OTHER " 5\r\n", rejected),
    task("lower_and_upper_letters", "3\r\n1 2 3\r\n1 2 3\r\n", "2", "2\r\n" + front + " 1\r\n" + back + " 3\r\n", accepted),
    task("several_numbers_on_first_line", "5 7 7\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n", "3", example_answer, accepted),
    task("short_data_tail_is_zero", "3\r\n1 2 3\r\n1 2", "1", "1\r\n" + back + " 3\r\n", rejected),
    task("no_answer", example_data, "3", "", rejected),
    task("trailing_empty_line", example_data, "3", example_answer + "\r\n", rejected),
    task("malformed_answer", example_data, "3", "3\r\n" + front + " 2x\r\n", rejected),
    task("answer_count_beyond_16_bits", example_data, "3", "70000\r\n", rejected),
    task("largest_accepted", largest_data(), "9999", largest_answer(), accepted),
    Case{"missing_answer", {text(dat, example_data), text(kom, "3"), text("tmp.txt", older)}, rejected},
    Case{"directory_as_answer", {text(dat, example_data), text(kom, "3"), e2e::directory(res)}, rejected},
    stop("missing_data", {text(kom, "3"), text(res, example_answer)}, "Runtime error 002 at 0001:0100"),
    stop("directory_as_data", {e2e::directory(dat), text(kom, "3")}, "Runtime error 005 at 0001:0100"),
    stop("missing_reference", {text(dat, example_data), text(res, example_answer)}, "Runtime error 002 at 0001:0200"),
    stop("length_past_table", {text(dat, "10001\r\n" + repeat("1 ", 20002)), text(kom, "3")},
         "Runtime error 201 at 0001:0104"),
    stop("malformed_data", {text(dat, "3\r\n1 12a 3\r\n"), text(kom, "3")}, "Runtime error 106 at 0001:0105"),
    stop("data_value_past_16_bits", {text(dat, "3\r\n1 2 3\r\n1 70000 3\r\n"), text(kom, "3")},
         "Runtime error 201 at 0001:0106"),
    stop("negative_length", {text(dat, "-1\r\n"), text(kom, "3")}, "Runtime error 201 at 0001:0101"),
    stop("malformed_reference", {text(dat, example_data), text(kom, "$")}, "Runtime error 106 at 0001:0202"),
    stop("lf_line_ends_leave_zeros", {text(dat, "3\n1 2 3\n1 2 3\n"), text(kom, "0"), text(res, "0\r\n")},
         "Runtime error 201 at 0002:0101"),
    stop("every_element_moved", {text(dat, "2\r\n2 1\r\n1 2\r\n"), text(kom, "2"),
                                 text(res, "2\r\n" + front + " 1\r\n" + back + " 2\r\n")},
         "Runtime error 201 at 0002:0101"),
    stop("back_position_borrows", {text(dat, "3\r\n1 2 3\r\n1 2 3\r\n"), text(kom, "6"),
                                   text(res, "6\r\n" + front + " 1\r\n" + back + " 3\r\n\r\n\r\n")},
         "Runtime error 215 at 0002:0106"),
    e2e::program_only(Case{"score_file_is_directory", {text(dat, example_data), text(kom, "3"), text(res, example_answer),
                                     e2e::directory("tmp.txt")}, std::nullopt, 5, "Runtime error 005 at 0001:0300.\r\n"}),
    Case{.name = "score_file_on_full_disk",
         .files = {text(dat, example_data), text(kom, "3"), text(res, example_answer), e2e::link("tmp.txt", "/dev/full")},
         .status = 101, .out = "Runtime error 101 at 0001:0301.\r\n", .linux_only = true, .program_only = true},
    Case{"nothing_read_past_the_entries", {e2e::fifo(dat, example_data), e2e::fifo(kom, "3\r\n"),
                                           e2e::fifo(res, example_answer + "\x1A")}, accepted},
    Case{"nothing_read_past_the_end_test", {text(dat, example_data), text(kom, "1"),
                                            e2e::fifo(res, "1\r\n" + back + " 5\r\nmore")}, rejected}),
    ByName());

// Target 1 2 3 and one back move of 3: the answers below are this one, behind
// or before what a hostile file puts in its way.
const std::string ordered = "3\r\n1 2 3\r\n1 2 3\r\n";
const std::string one_back = "1\r\n" + back + " 3\r\n";

// Faults not staged above. A jury file that cannot be read stops the run and
// the older score file stays; the answer file's faults only reject it. The
// checker's own memory read at offset 0 fails with EIO.
INSTANTIATE_TEST_SUITE_P(Faults, Moves, testing::Values(
    stop("directory_as_reference", {text(dat, example_data), e2e::directory(kom), text(res, example_answer)},
         "Runtime error 005 at 0001:0200"),
    stop("reference_value_past_16_bits", {text(dat, example_data), text(kom, "65536"), text(res, example_answer)},
         "Runtime error 201 at 0001:0201"),
    e2e::linux_only(stop("read_fault_in_data", {e2e::link(dat, "/proc/self/mem"), text(kom, "3")},
                         "Runtime error 161 at 0001:0102")),
    e2e::linux_only(Case{"read_fault_in_answer", {text(dat, ordered), text(kom, "1"),
                                                  e2e::link(res, "/proc/self/mem"), text("tmp.txt", older)}, rejected}),
    // A count of 32 digits is no number: nothing after them is asked for.
    Case{"endless_count_read_no_further", {text(dat, ordered), text(kom, "1"), e2e::fifo(res, repeat("9", 1000)),
                                           text("tmp.txt", older)}, rejected},
    // The data's last number is a token of exactly 32 characters in a pipe
    // held open: its 32nd character ends it, well-formed or not, and nothing
    // after it is asked for.
    Case{"token_of_32_ends_the_data", {e2e::fifo(dat, "3\r\n1 2 3\r\n1 2 " + repeat("0", 31) + "3"), text(kom, "1"),
                                       text(res, one_back), text("tmp.txt", older)}, accepted},
    stop("malformed_token_of_32_ends_the_data", {e2e::fifo(dat, "3\r\n1 2 3\r\n1 2 " + repeat("0", 31) + "x"),
                                                 text(kom, "1"), text(res, one_back)},
         "Runtime error 106 at 0001:0108"),
    // The stop line goes nowhere, and the stop still ends with its number, not by SIGPIPE.
    Case{.name = "stop_into_a_dead_pipe", .files = {text(kom, "3"), text(res, example_answer), text("tmp.txt", older)},
         .score = older, .status = 2, .dead_output = true},
    // Past a file-size limit the write fails, and no SIGXFSZ ends the run. Two
    // bytes of the line go in: a full disk. None of them: any other failure.
    Case{.name = "score_cut_by_a_file_size_limit", .files = {text(dat, ordered), text(kom, "1"), text(res, one_back)},
         .score = "10", .status = 101, .out = "Runtime error 101 at 0001:0301.\r\n", .file_size_limit = 2,
         .linux_only = true, .program_only = true},
    Case{.name = "score_refused_by_a_file_size_limit",
         .files = {text(dat, ordered), text(kom, "1"), text(res, one_back)}, .score = "", .status = 162,
         .out = "Runtime error 162 at 0001:0301.\r\n", .file_size_limit = 0, .linux_only = true, .program_only = true}),
    ByName());

class MovesHuge : public testing::TestWithParam<Case> {};
// A gigabyte input: the expectations of its case, in the memory of a small run.
TEST_P(MovesHuge, ConstantMemory) { e2e::check(GetParam(), 4096); }

INSTANTIATE_TEST_SUITE_P(Faults, MovesHuge, testing::Values(
    // Blanks cross line ends on the way to the count: all of them are read.
    Case{"blanks_before_the_count", {text(dat, ordered), text(kom, "1"),
                                     e2e::filled(res, " \r\n\t", gigabyte / 4, one_back), text("tmp.txt", older)},
         accepted},
    Case{"endless_digits_as_the_count", {text(dat, ordered), text(kom, "1"), e2e::filled(res, "9", gigabyte),
                                         text("tmp.txt", older)}, rejected},
    // The first end mark ends the answer, which is then empty and as short as
    // a reference of no moves: the move behind the marks is never read.
    Case{"end_marks_before_the_answer", {text(dat, ordered), text(kom, "0"),
                                         e2e::filled(res, "\x1A", gigabyte, one_back), text("tmp.txt", older)},
         accepted}),
    ByName());

}  // namespace
