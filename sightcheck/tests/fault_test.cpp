// The checker whole on files in memory, with one operation on one file made
// to fail: a score file that cannot be created, written in full or closed
// ends the run with 255 and its reason; a read that fails ends its file.
#include "sightcheck.h"

#include <gtest/gtest.h>

#include <string>

#include "by_name.h"
#include "cases.h"
#include "memory_run.h"

using namespace cases;
using Operation = sys::MemorySystem::Operation;
using sys::Cause;

namespace {

struct Fault {
    const char* name;
    Operation op;
    std::string file;
    Cause cause;        // none: nothing fails
    int status;
    std::string err;    // standard error, exactly
    std::string score;  // tmp.txt as the run leaves it
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class Faults : public MemoryRun<sightcheck::reset, Fault> {};

TEST_P(Faults, ScoreOrFailure) {
    const Fault& f = GetParam();
    place("zad1.dat", "3 0 -5 1");  // the pair 1 3 sees over the middle height
    place("zad1.res", "1 3");
    place("zad1.kom", "1 3");
    place("tmp.txt", older);
    if (f.cause != Cause::none) memory.fail(f.op, f.file, f.cause);
    EXPECT_EQ(memory.run(sightcheck::main), f.status);
    EXPECT_EQ(memory.error, f.err);
    EXPECT_EQ(left("tmp.txt"), f.score);
    EXPECT_EQ(memory.output, "");
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, testing::Values(
    Fault{"nothing_fails", Operation::open, "", Cause::none, 0, "", accepted},
    Fault{"create_denied", Operation::create, "tmp.txt", Cause::denied, 255, "sightcheck: tmp.txt: access denied\n",
          older},
    Fault{"create_too_many_files", Operation::create, "tmp.txt", Cause::too_many_files, 255,
          "sightcheck: tmp.txt: too many open files\n", older},
    Fault{"write_disk_full", Operation::write, "tmp.txt", Cause::disk_full, 255, "sightcheck: tmp.txt: disk full\n", ""},
    Fault{"write_fault", Operation::write, "tmp.txt", Cause::write_fault, 255, "sightcheck: tmp.txt: write fault\n", ""},
    Fault{"close_other", Operation::close, "tmp.txt", Cause::other, 255,
          "sightcheck: tmp.txt: file operation failed\n", accepted},
    Fault{"close_disk_full", Operation::close, "tmp.txt", Cause::disk_full, 255, "sightcheck: tmp.txt: disk full\n",
          accepted},
    // A jury file that cannot be read is empty, as a missing one is: the verdict decides.
    Fault{"data_read_fault", Operation::read, "zad1.dat", Cause::read_fault, 0, "", rejected},
    Fault{"answer_open_denied", Operation::open, "zad1.res", Cause::denied, 0, "", rejected}),
    ByName());

}  // namespace
