// The checker whole on files in memory, with one operation on one file made
// to fail: every error number at the check that stops on it, the older score
// file left alone by every stop before the score step, and a failure in the
// answer rejecting it and stopping nothing.
#include "movecheck.h"

#include <gtest/gtest.h>

#include <string>

#include "by_name.h"
#include "cases.h"
#include "memory_run.h"

using namespace movecheck;
using namespace cases;
using Operation = sys::MemorySystem::Operation;
using sys::Cause;

namespace {

// The worked example: target 4 2 1 3 5, three moves; it scores 10.
const std::string example_data = "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n";
const std::string example_answer = "3\r\nL 2\r\nL 4\r\nr 5\r\n";

struct Fault {
    const char* name;
    Operation op;
    std::string file;
    Cause cause = Cause::none;  // none: nothing fails, the files alone decide
    int after = 0;              // successful operations before the failure
    int status = 0;
    std::string out;            // standard output, exactly
    std::string score;          // tmp.txt as the run leaves it; "none" when there is none
    std::string data = example_data, reference = "3\r\n", answer = example_answer;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// A stop: its line, and its number as the exit status.
Fault stop(const char* name, Operation op, std::string file, Cause cause, int after, std::string line,
           std::string score = older) {
    return {name, op, std::move(file), cause, after, std::stoi(line.substr(14, 3)), line + ".\r\n", std::move(score)};
}

// A stop that the files make, with no operation failing.
Fault stop_on(const char* name, std::string data, std::string reference, std::string answer, std::string line) {
    Fault f = stop(name, Operation::open, "", Cause::none, 0, std::move(line));
    f.data = std::move(data);
    f.reference = std::move(reference);
    f.answer = std::move(answer);
    return f;
}

// A failure in the answer: the run ends normally with the score 0.
Fault rejects(const char* name, Operation op, Cause cause, int after = 0) {
    return {name, op, answer_file, cause, after, 0, "", rejected};
}

class Faults : public MemoryRun<Reset, Fault> {};

TEST_P(Faults, StopOrScore) {
    const Fault& f = GetParam();
    place(data_file, f.data);
    place(reference_file, f.reference);
    place(answer_file, f.answer);
    place(score_file, older);
    if (f.cause != Cause::none) memory.fail(f.op, f.file, f.cause, f.after);
    int blocks = memory.blocks();
    EXPECT_EQ(memory.run(Main), f.status);
    EXPECT_EQ(memory.output, f.out);
    EXPECT_EQ(left(score_file), f.score);
    EXPECT_EQ(memory.error, "");
    if (f.status == 0) {
        EXPECT_EQ(memory.blocks(), blocks) << "both move tables go back after the score is written";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, testing::Values(
    Fault{"nothing_fails", Operation::open, "", Cause::none, 0, 0, "", accepted},
    // The two move tables, before any file is opened.
    stop("front_table", Operation::allocate, "", Cause::other, 0, "Runtime error 203 at 0001:0010"),
    stop("back_table", Operation::allocate, "", Cause::other, 1, "Runtime error 203 at 0001:0011"),
    // The data file: open, the read of N, the target's read, close.
    stop("data_missing", Operation::open, data_file, Cause::not_found, 0, "Runtime error 002 at 0001:0100"),
    stop("data_path_missing", Operation::open, data_file, Cause::path_not_found, 0, "Runtime error 003 at 0001:0100"),
    stop("data_name_too_long", Operation::open, data_file, Cause::name_too_long, 0, "Runtime error 003 at 0001:0100"),
    stop("data_denied", Operation::open, data_file, Cause::denied, 0, "Runtime error 005 at 0001:0100"),
    stop("data_read_bad_handle", Operation::read, data_file, Cause::bad_handle, 0, "Runtime error 006 at 0001:0102"),
    stop("data_read_fault", Operation::read, data_file, Cause::read_fault, 0, "Runtime error 161 at 0001:0102"),
    stop("data_read_other", Operation::read, data_file, Cause::other, 0, "Runtime error 162 at 0001:0102"),
    stop("data_close_bad_handle", Operation::close, data_file, Cause::bad_handle, 0, "Runtime error 006 at 0001:0109"),
    // The file ends inside the last number, so its end is asked for by a second read.
    [] {
        Fault f = stop("data_second_read_fault", Operation::read, data_file, Cause::read_fault, 1,
                       "Runtime error 161 at 0001:0108");
        f.data = "5\r\n3 1 4 5 2\r\n4 2 1 3 5";
        return f;
    }(),
    // The reference file: open, read, close.
    stop("reference_too_many_files", Operation::open, reference_file, Cause::too_many_files, 0,
         "Runtime error 004 at 0001:0200"),
    stop("reference_in_use", Operation::open, reference_file, Cause::in_use, 0, "Runtime error 005 at 0001:0200"),
    stop("reference_read_fault", Operation::read, reference_file, Cause::read_fault, 0,
         "Runtime error 161 at 0001:0202"),
    stop("reference_close_other", Operation::close, reference_file, Cause::other, 0, "Runtime error 162 at 0001:0203"),
    // The score file: creating it keeps the older one; writing or closing it
    // may leave it empty or holding the line.
    stop("score_denied", Operation::create, score_file, Cause::denied, 0, "Runtime error 005 at 0001:0300"),
    stop("score_too_many_files", Operation::create, score_file, Cause::too_many_files, 0,
         "Runtime error 004 at 0001:0300"),
    stop("score_path_missing", Operation::create, score_file, Cause::path_not_found, 0,
         "Runtime error 003 at 0001:0300"),
    stop("score_disk_full", Operation::write, score_file, Cause::disk_full, 0, "Runtime error 101 at 0001:0301", ""),
    stop("score_write_fault", Operation::write, score_file, Cause::write_fault, 0, "Runtime error 160 at 0001:0301", ""),
    stop("score_write_other", Operation::write, score_file, Cause::other, 0, "Runtime error 162 at 0001:0301", ""),
    stop("score_close_disk_full", Operation::close, score_file, Cause::disk_full, 0, "Runtime error 101 at 0001:0301",
         accepted),
    stop("score_close_write_fault", Operation::close, score_file, Cause::write_fault, 0,
         "Runtime error 160 at 0001:0301", accepted),
    // What the files alone stop on.
    stop_on("malformed_length", "5x\r\n", "3", "", "Runtime error 106 at 0001:0102"),
    stop_on("malformed_start", "5\r\n3 1 4x 5 2\r\n", "3", "", "Runtime error 106 at 0001:0105"),
    stop_on("malformed_target", "2\r\n1 2\r\n1 $\r\n", "3", "", "Runtime error 106 at 0001:0108"),
    stop_on("malformed_reference", example_data, "+", "", "Runtime error 106 at 0001:0202"),
    stop_on("length_past_16_bits", "65536\r\n", "3", "", "Runtime error 201 at 0001:0101"),
    stop_on("length_past_table", "10001\r\n" + repeat("1 ", 10000), "3", "", "Runtime error 201 at 0001:0104"),
    stop_on("reference_negative", example_data, "-1", "", "Runtime error 201 at 0001:0201"),
    stop_on("every_element_moved", "2\r\n2 1\r\n1 2\r\n", "2", "2\r\nL 1\r\nr 2\r\n", "Runtime error 201 at 0002:0101"),
    stop_on("back_position_borrows", "3\r\n1 2 3\r\n1 2 3\r\n", "6", "6\r\nL 1\r\nr 3\r\n\r\n\r\n",
            "Runtime error 215 at 0002:0106"),
    // The answer: any failure rejects it, and nothing stops.
    rejects("answer_missing", Operation::open, Cause::not_found),
    rejects("answer_denied", Operation::open, Cause::denied),
    rejects("answer_read_fault", Operation::read, Cause::read_fault),
    rejects("answer_read_fault_at_the_end_test", Operation::read, Cause::read_fault, 1),
    rejects("answer_close_other", Operation::close, Cause::other)),
    ByName());

}  // namespace
