// --time bounds a whole check, however it is held: a read that blocks (a
// held pipe, a FIFO no writer opens), a file with no end, and every step
// after the checker's run. At the bound the check ends as the judge's own
// checker failure, its files written; a bound too large to be a time is
// none, and a check within its bound is judged as ever.
#include "harness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

using e2e::text;

namespace {

// An accepted answer to the set.
const std::string answer = "3\r\nL 2\r\nL 4\r\nR 5\r\n";
const std::vector<e2e::File> task4 = {text("zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("zad4.kom", "3\r\n"),
                                      e2e::directory("fb")};
const std::string past = "the check ran past its time";
const std::string kattis_past = "verdict: judge error\nreason: checker failure: " + past + "\n";

// A device with no end, as each build names it.
std::string endless() { return e2e::launched() ? "Z:\\dev\\zero" : "/dev/zero"; }

struct Held {
    std::string name;
    std::vector<std::string> args;  // after the program
    std::vector<e2e::File> files;
    std::string input_file;         // standard input from this file of the case (a held pipe)
    bool lone_fifo = false;         // zad4.dat a FIFO that no writer opens
    int status;
    std::string written;            // the judge's file, and its bytes
    std::string bytes;
    std::string out;                // standard output, exactly
    std::string err;                // standard error's first line; empty: nothing there
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.name; }

class Bound : public testing::TestWithParam<Held> {};

// Ends at the bound, within a margin for a loaded machine and for wine's start.
TEST_P(Bound, EndsAtTheBoundAsTheJudgesCheckerFailure) {
    const Held& h = GetParam();
    if (h.lone_fifo && e2e::launched()) GTEST_SKIP() << "a FIFO is opened by path on Linux alone";
    e2e::Folder folder;
    e2e::Case c{.name = h.name, .files = task4, .args = h.args, .score_file = h.written, .input_file = h.input_file,
                .dir = folder.path()};
    // The case's own files, and the fifo, in place of the set's of that name.
    for (const e2e::File& f : h.files) std::erase_if(c.files, [&](const e2e::File& g) { return g.name == f.name; });
    c.files.insert(c.files.end(), h.files.begin(), h.files.end());
    if (h.lone_fifo) {
        std::erase_if(c.files, [](const e2e::File& g) { return g.name == "zad4.dat"; });
        ASSERT_EQ(mkfifo((folder.path() + "/zad4.dat").c_str(), 0644), 0);
    }
    const auto start = std::chrono::steady_clock::now();
    e2e::Outcome o = e2e::run(c);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.status, h.status) << o.out << o.err;
    EXPECT_GE(took, 1.0);
    EXPECT_LE(took, e2e::launched() ? 6.0 : 2.5);
    EXPECT_EQ(o.out, h.out);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), h.err) << o.err;
    if (!h.written.empty()) {
        ASSERT_TRUE(o.score.has_value()) << h.written << " not written";
        EXPECT_EQ(*o.score, h.bytes);
    }
}

const std::vector<std::string> kattis_args = {"kattis", "--time", "1", "movecheck4", "zad4.dat", "zad4.kom", "fb/"};

INSTANTIATE_TEST_SUITE_P(Jury, Bound, testing::Values(
    Held{"kattis_answer_on_a_held_pipe", kattis_args, {e2e::fifo("held", answer)}, "held", false, 1,
         "fb/judgemessage.txt", kattis_past, "", past},
    Held{"kattis_data_a_fifo_with_no_writer", kattis_args, {text("answer", answer)}, "answer", true, 1,
         "fb/judgemessage.txt", kattis_past, "", past},
    Held{"kattis_data_without_end", {"kattis", "--time", "1", "movecheck4", endless(), "zad4.kom", "fb/"},
         {text("answer", answer)}, "answer", false, 1, "fb/judgemessage.txt", kattis_past, "", past},
    Held{"testlib_output_a_fifo_held", {"testlib", "--time", "1", "movecheck4", "zad4.dat", "out", "zad4.kom", "result"},
         {e2e::fifo("out", answer)}, "", false, 3, "result", "FAIL " + past + "\n", "", "FAIL " + past},
    Held{"testlib_appes_data_a_fifo_with_no_writer",
         {"testlib", "--time", "1", "movecheck4", "zad4.dat", "out", "zad4.kom", "result", "-appes"},
         {text("out", answer)}, "", true, 3, "result",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"fail\">" + past + "</result>\n",
         "", "FAIL " + past},
    Held{"cms_answer_a_fifo_held", {"cms", "--time", "1", "movecheck4", "zad4.dat", "zad4.kom", "out"},
         {e2e::fifo("out", answer)}, "", false, 1, "", "", "", past},
    Held{"sio2_data_without_end", {"sio2", "--time", "1", "movecheck4", endless(), "out", "zad4.kom"},
         {text("out", answer)}, "", false, 2, "", "", "FAIL\n" + past + "\n", ""},
    Held{"explain_data_without_end", {"explain", "--time", "1", "movecheck4", "."},
         {e2e::link("zad4.dat", "/dev/zero"), text("zad4.res", answer)}, "", false, 3, "", "", "",
         "jury: " + past}));

// A bundle, which takes no options, holds the default bound of 8 s the same way.
TEST(Bound, ABundleHoldsTheDefaultBound) {
    e2e::Folder folder;
    e2e::Outcome made = e2e::run({.name = "bundle", .args = {"bundle", "testlib", "movecheck4", "-o", "check.exe"},
                                  .score_file = "check.exe", .dir = folder.path()});
    ASSERT_EQ(made.status, 0) << made.err;
    e2e::Case c{.name = "bundled", .files = task4, .args = {"zad4.dat", "out", "zad4.kom", "result"},
                .score_file = "result", .program = folder.path() + "/check.exe", .dir = folder.path()};
    c.files.push_back(e2e::fifo("out", answer));
    const auto start = std::chrono::steady_clock::now();
    e2e::Outcome o = e2e::run(c);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_GE(took, 8.0);
    EXPECT_LE(took, e2e::launched() ? 13.0 : 9.5);
    ASSERT_TRUE(o.score.has_value());
    EXPECT_EQ(*o.score, "FAIL " + past + "\n");
}

// A bound that is no finite time, or past a day, is refused as the judge's
// checker failure, with its files written and no conversion overflowing
// (which a sanitizer build would report); nothing is judged.
TEST(Bound, NoFiniteTimeIsRefused) {
    for (const char* seconds : {"inf", "nan", "1e16", "1e300", "9223372036854775807"}) {
        e2e::Case c{.name = seconds,
                    .files = task4,
                    .args = {"kattis", "--time", seconds, "movecheck4", "zad4.dat", "zad4.kom", "fb/"},
                    .score_file = "fb/judgemessage.txt",
                    .input_file = "answer"};
        c.files.push_back(text("answer", answer));
        e2e::Outcome o = e2e::run(c);
        EXPECT_EQ(o.status, 1) << seconds << o.err;
        ASSERT_TRUE(o.score.has_value()) << seconds;
        EXPECT_NE(o.score->find("--time takes a number of seconds above 0, at most 86400, not \"" + std::string(seconds) + "\""),
                  std::string::npos)
            << seconds << *o.score;
    }
}

}  // namespace
