#include "harness.h"

#include <gtest/gtest.h>

#include "by_name.h"
#include "cases.h"

using namespace cases;
using e2e::Case;
using e2e::text;

namespace {

// The worked example: heights 0 1 4 6 8, the reference pair 1 3.
Case example(std::string name, std::string res, std::string score, std::string dat = "5\r\n0 1 4 6 8\r\n") {
    return {name, {text("zad1.dat", dat), text("zad1.kom", "1 3\r\n"), text("zad1.res", res)}, score};
}

class Sight : public testing::TestWithParam<Case> {};
TEST_P(Sight, Run) { e2e::check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Sight, testing::Values(
    example("on_segment", "3 5\r\n", rejected),
    example("below_segment", "3 5", accepted, "5\n0 1 4 5 8"),
    example("neighbours", "4\n5\n", accepted, "5 0 1 4 6 8"),
    example("letter_after_first", "3x 5", rejected),
    example("blank_after_sign", "- 5 7", rejected),
    example("text_after_pair_ignored", "3 5 and then anything \x01\xFF", accepted, "5 0 1 4 5 8"),
    example("cr_inside_number", "3 \r5\r", accepted, "5 0 1 4 5 8"),
    example("end_mark_before_second", "3\x1A 5", rejected, "5 0 1 4 5 8"),
    example("short_heights_read_as_zero", "1 2", accepted, "5 0"),
    Case{"missing_reference", {text("zad1.dat", "3 0 -5 1"), text("zad1.res", "1 3")}, accepted},
    Case{"missing_answer", {text("zad1.dat", "3 0 -5 1"), text("zad1.kom", "1 3")}, rejected},
    Case{"missing_data", {text("zad1.res", "1 3"), text("zad1.kom", "1 3")}, rejected},
    Case{"no_files", {}, rejected},
    Case{"directory_as_answer", {text("zad1.dat", "3 0 -5 1"), e2e::directory("zad1.res")}, rejected},
    Case{"older_score_replaced", {text("tmp.txt", older)}, rejected},
    Case{"largest_table", {text("zad1.dat", "5504\n" + repeat("-2147483648 ", 5504)), text("zad1.res", "5503 5504"),
                           text("zad1.kom", "5504 5503")}, accepted},
    Case{"too_many_heights", {text("zad1.dat", "5505"), text("zad1.res", "1 2"), text("tmp.txt", older)},
         older, 255, "", "sightcheck: zad1.dat: more heights than the table of 5504 holds\n"},
    Case{"reference_past_table", {text("zad1.dat", "2 1 2"), text("zad1.res", "1 2"), text("zad1.kom", "1 5505")},
         std::nullopt, 255, "", "sightcheck: zad1.kom: reference position outside 0 to 5504\n"},
    Case{"reference_negative", {text("zad1.dat", "2 1 2"), text("zad1.res", "1 2"), text("zad1.kom", "-1 2")},
         std::nullopt, 255, "", "sightcheck: zad1.kom: reference position outside 0 to 5504\n"},
    e2e::program_only(Case{"score_file_is_directory", {text("zad1.dat", "2 1 2"), e2e::directory("tmp.txt")},
                           std::nullopt, 255, "", "sightcheck: tmp.txt: access denied\n"}),
    Case{.name = "score_file_on_full_disk", .files = {text("zad1.dat", "2 1 2"), e2e::link("tmp.txt", "/dev/full")},
         .status = 255, .err = "sightcheck: tmp.txt: disk full\n", .linux_only = true, .program_only = true},
    Case{"nothing_read_past_the_numbers", {e2e::fifo("zad1.dat", "3 0 -5 1 "), e2e::fifo("zad1.res", "1 3 "),
                                           e2e::fifo("zad1.kom", "1 3 ")}, accepted}),
    ByName());

// The heights 0 -5 1: the pair 1 3 sees over the middle one.
const std::string dip = "3 0 -5 1";

// Faults not staged above. A read that fails ends its file, as a missing file
// is empty, so the verdict still decides; only a jury file beyond the table
// stops the run, and the older score file then stays.
INSTANTIATE_TEST_SUITE_P(Faults, Sight, testing::Values(
    Case{"directory_as_data", {e2e::directory("zad1.dat"), text("zad1.res", "1 3"), text("zad1.kom", "1 3"),
                               text("tmp.txt", older)}, rejected},
    Case{"directory_as_reference", {text("zad1.dat", dip), text("zad1.res", "1 3"), e2e::directory("zad1.kom"),
                                    text("tmp.txt", older)}, accepted},
    // Reading the checker's own memory at offset 0 fails with EIO.
    e2e::linux_only(Case{"read_fault_ends_the_reference", {text("zad1.dat", dip), text("zad1.res", "1 3"),
                                                          e2e::link("zad1.kom", "/proc/self/mem"),
                                                          text("tmp.txt", older)}, accepted}),
    Case{"reference_stop_keeps_older", {text("zad1.dat", dip), text("zad1.res", "1 3"), text("zad1.kom", "1 5505"),
                                        text("tmp.txt", older)}, older, 255, "",
         "sightcheck: zad1.kom: reference position outside 0 to 5504\n"},
    // An overflowing digit ends the number: of a pipe of digits the pair takes
    // twenty and no more is asked for.
    Case{"endless_digits_read_no_further", {text("zad1.dat", dip), text("zad1.kom", "1 3"),
                                            e2e::fifo("zad1.res", repeat("7", 1000))}, rejected},
    // Two bytes of the line go in, then the file-size limit: a full disk, and no SIGXFSZ.
    Case{.name = "score_cut_by_a_file_size_limit",
         .files = {text("zad1.dat", dip), text("zad1.res", "1 3"), text("zad1.kom", "1 3")}, .score = "10",
         .status = 255, .err = "sightcheck: tmp.txt: disk full\n", .file_size_limit = 2, .linux_only = true,
         .program_only = true}),
    ByName());

class SightHuge : public testing::TestWithParam<Case> {};
// A gigabyte input: the expectations of its case, in the memory of a small run.
TEST_P(SightHuge, ConstantMemory) { e2e::check(GetParam(), 4096); }

INSTANTIATE_TEST_SUITE_P(Faults, SightHuge, testing::Values(
    Case{"blanks_before_the_pair", {text("zad1.dat", "3 0 -5 1"), text("zad1.kom", "1 3"),
                                    e2e::filled("zad1.res", " \r\n\t", gigabyte / 4, "1 3")}, accepted},
    // n reads as 2147483647 from its first ten digits and is refused at once.
    Case{"endless_digits_as_the_count", {e2e::filled("zad1.dat", "9", gigabyte), text("zad1.res", "1 3"),
                                         text("tmp.txt", older)}, older, 255, "",
         "sightcheck: zad1.dat: more heights than the table of 5504 holds\n"},
    // The first 0x1A ends the answer: the pair after the marks is never read.
    Case{"end_marks_before_the_pair", {text("zad1.dat", dip), text("zad1.kom", "1 3"),
                                       e2e::filled("zad1.res", "\x1A", gigabyte, "1 3"), text("tmp.txt", older)},
         rejected}),
    ByName());


}  // namespace
