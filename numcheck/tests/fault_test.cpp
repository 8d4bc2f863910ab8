// The checker whole on files in memory, run as "numcheck a b s", with one
// operation on one file or stream made to fail: every error number at the
// check that stops on it, and an older s left alone by every stop while
// reading. An exception leaving the reading step still lets the score step
// run before the stop with 255.
#include "numcheck.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "by_name.h"
#include "cases.h"
#include "memory_run.h"

using namespace cases;
using sys::Cause;
using sys::MemorySystem;
using Operation = MemorySystem::Operation;

namespace {

const std::string three = " numcheck a b s";

struct Fault {
    const char* name;
    Operation op;
    std::string file;
    Cause cause;                     // none: nothing fails
    std::string err;                 // standard error, exactly: the report, or nothing
    std::string score = older;       // s as the run leaves it
    std::string line = three;        // the command line
    bool raise = false;              // the operation throws
    std::string a = "7", b = "7";    // the two numbers' files
    sys::Kind output_kind = sys::Kind::disk;
    std::string out = "";            // standard output, exactly
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// The exit status a report gives: the number it shows.
int Status(const std::string& err) { return err.empty() ? 0 : std::stoi(err.substr(13, 4)); }

class Faults : public MemoryRun<numcheck::Reset, Fault> {};

TEST_P(Faults, StopOrScore) {
    const Fault& f = GetParam();
    memory.line = f.line;
    memory.output_kind = f.output_kind;
    place("a", f.a);
    place("b", f.b);
    place("s", older);
    if (f.cause != Cause::none) memory.fail(f.op, f.file, f.cause, 0, f.raise);
    EXPECT_EQ(memory.run(numcheck::main), Status(f.err));
    EXPECT_EQ(memory.error, f.err);
    EXPECT_EQ(left("s"), f.score);
    EXPECT_EQ(memory.output, f.out);
    // The stop left no handler unfinished, which would hold the exception still.
    EXPECT_FALSE(std::current_exception());
}

// With no SCORE the line goes to standard output, and a character device
// gets it at the write.
Fault to_output(const char* name, Operation op, Cause cause, std::string err, sys::Kind kind) {
    Fault f{name, op, MemorySystem::output_name, cause, std::move(err)};
    f.line = " numcheck a b";
    f.output_kind = kind;
    return f;
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, testing::Values(
    Fault{"nothing_fails", Operation::open, "", Cause::none, "", accepted},
    // FIRST: open, read, close.
    Fault{"first_missing", Operation::open, "a", Cause::not_found, "Runtime error   2 at 00010001\n"},
    Fault{"first_denied", Operation::open, "a", Cause::denied, "Runtime error   5 at 00010001\n"},
    Fault{.name = "first_malformed", .op = Operation::open, .cause = Cause::none,
          .err = "Runtime error 106 at 00010002\n", .a = "12abc"},
    Fault{"first_close_other", Operation::close, "a", Cause::other, "Runtime error  31 at 00010003\n"},
    // SECOND, from a file or standard input.
    Fault{"second_path_missing", Operation::open, "b", Cause::path_not_found, "Runtime error   3 at 00020001\n"},
    Fault{"second_in_use", Operation::open, "b", Cause::in_use, "Runtime error  32 at 00020001\n"},
    Fault{"second_read_fault", Operation::read, "b", Cause::read_fault, "Runtime error  30 at 00020002\n"},
    Fault{.name = "no_standard_input", .op = Operation::read, .file = MemorySystem::input_name,
          .cause = Cause::bad_handle, .err = "Runtime error   6 at 00020002\n", .line = " numcheck a"},
    // SCORE: create, write, close. The line goes out at the close.
    Fault{"score_too_many_files", Operation::create, "s", Cause::too_many_files, "Runtime error   4 at 00030001\n"},
    Fault{"score_name_too_long", Operation::create, "s", Cause::name_too_long, "Runtime error 206 at 00030001\n"},
    Fault{"score_write_fault", Operation::write, "s", Cause::write_fault, "Runtime error  29 at 00030003\n", ""},
    Fault{"score_close_disk_full", Operation::close, "s", Cause::disk_full, "Runtime error 112 at 00030003\n",
          accepted},
    to_output("output_of_no_known_kind", Operation::write, Cause::none, "Runtime error 105 at 00030001\n",
              sys::Kind::unknown),
    to_output("device_write_fault", Operation::write, Cause::write_fault, "Runtime error  29 at 00030002\n",
              sys::Kind::character),
    to_output("pipe_write_other", Operation::write, Cause::other, "Runtime error  31 at 00030003\n",
              sys::Kind::pipe),
    // An exception: the score step runs, then the stop. The numbers were never compared.
    Fault{"first_open_throws", Operation::open, "a", Cause::other, "Runtime error 255 at 00040000\n", rejected, three,
          true},
    Fault{"second_read_throws", Operation::read, "b", Cause::other, "Runtime error 255 at 00040000\n", rejected, three,
          true}),
    ByName());

}  // namespace
