// Every path a person gives the jury tool opens whatever its characters,
// on Linux and on Windows (there through the wide-character calls, with the
// arguments read from the wide command line): sets, folders of them,
// answers, feedback folders, result files, pictures, packages and bundles
// named in Polish and Japanese.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using e2e::text;

namespace {

const std::string dir = "\xC5\xBC\xC3\xB3\xC5\x82w/\xE6\x97\xA5\xE6\x9C\xAC";  // żółw/日本
const std::string feedback = "opinia-\xE6\x97\xA5\xE6\x9C\xAC/";               // opinia-日本/
const std::string result = "wynik-\xC5\xBC\xC3\xB3\xC5\x82w.txt";              // wynik-żółw.txt
const std::string picture = "\xE6\x97\xA5\xE6\x9C\xAC.svg";                    // 日本.svg
// Names that Windows' Western code page holds, where the arguments stay as
// the C runtime reads them: folders of sets listed by the file system calls.
const std::string sets = "zbiory-caf\xC3\xA9";                                  // zbiory-café
const std::string set = "caf\xC3\xA9-4";                                         // café-4

std::vector<e2e::File> task4() {
    return {text(dir + "/zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text(dir + "/zad4.kom", "3\r\n"),
            text(dir + "/zad4.res", "3\r\nL 2\r\nL 4\r\nR 5\r\n"), e2e::directory(feedback)};
}

struct Named {
    std::string name;
    std::vector<e2e::File> files;
    std::vector<std::string> args;
    std::string input_file;  // standard input from this file of the case
    int status;
    std::string says;        // in standard output or standard error
    std::string written;     // a file the run writes, and the start of its bytes
    std::string begins;
};

void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

class Names : public testing::TestWithParam<Named> {};

TEST_P(Names, OpenAsTheyAreNamed) {
    const Named& n = GetParam();
    std::vector<std::string> args = n.args;
    // The Windows tool of a build that carries no Linux programs (under wine) writes its own.
    if (e2e::launched() && (args[0] == "package" || args[0] == "bundle")) args.insert(args.begin() + 1, {"--platform", "windows"});
    e2e::Outcome o = e2e::run({.name = n.name, .files = n.files, .args = args, .score_file = n.written,
                               .input_file = n.input_file});
    EXPECT_EQ(o.status, n.status) << o.out << o.err;
    EXPECT_NE((o.out + o.err).find(n.says), std::string::npos) << o.out << o.err;
    if (!n.written.empty()) {
        ASSERT_TRUE(o.score.has_value()) << "nothing written to " << n.written;
        EXPECT_EQ(o.score->substr(0, n.begins.size()), n.begins);
    }
}

std::vector<e2e::File> folder_of_sets() {
    std::vector<e2e::File> files;
    for (const std::string& d : {sets + "/" + set, sets + "/plain"})
        for (const e2e::File& f : task4())
            if (f.kind == e2e::File::text) files.push_back(text(d + f.name.substr(dir.size()), f.content));
    return files;
}

INSTANTIATE_TEST_SUITE_P(Jury, Names, testing::Values(
    Named{"explain", task4(), {"explain", "movecheck4", dir}, "", 0, "verdict: accepted", "", ""},
    Named{"validate", task4(), {"validate", "movecheck4", dir}, "", 0, "sound", "", ""},
    Named{"solve", task4(), {"solve", "--count", "movecheck4", dir}, "", 0, "3\r\n", "", ""},
    Named{"kattis", task4(), {"kattis", "movecheck4", dir + "/zad4.dat", dir + "/zad4.kom", feedback},
          dir + "/zad4.res", 42, "", feedback + "judgemessage.txt", "verdict: accepted\n"},
    Named{"testlib", task4(),
          {"testlib", "movecheck4", dir + "/zad4.dat", dir + "/zad4.res", dir + "/zad4.kom", result}, "", 0,
          "ok passed", result, "ok passed"},
    Named{"testlib_failure_before_the_check", task4(),
          {"testlib", "movecheck5", dir + "/zad4.dat", dir + "/zad4.res", dir + "/zad4.kom", result}, "", 3, "FAIL",
          result, "FAIL "},
    Named{"explain_picture",
          {text(dir + "/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text(dir + "/zad1.kom", "1 3\r\n"), text(dir + "/zad1.res", "1 3\r\n")},
          {"explain", "--svg", picture, "sightcheck", dir}, "", 0, "verdict: accepted", picture, "<svg"},
    Named{"folder_of_sets", folder_of_sets(), {"explain", "movecheck4", sets}, "", 0, "2 tests: 2 accepted", "", ""},
    Named{"package", folder_of_sets(),
          {"package", "kattis", "movecheck4", "--name", "moves", "--sample", sets + "/plain", sets, "-o", dir}, "", 0,
          "kattis package", dir + "/moves/problem.yaml", "name: \"moves\"\n"},
    Named{"bundle", {}, {"bundle", "kattis", "movecheck4", "-o", dir}, "", 0, "", dir + "/build", "#!/bin/sh\n"}));

// A bundle is made from the tool's own program file, wherever it lies: here
// in a folder named in Japanese. Linux runs it from its own link; the case
// needs a copy that runs as it stands, which wine does without a mode bit.
TEST(Names, TheToolsOwnFileWhereverItLies) {
    if (!e2e::launched()) GTEST_SKIP() << "a copy of the Windows program, run under wine";
    std::ifstream in(std::getenv("CHECKER"), std::ios::binary);
    std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(program.empty());
    e2e::Folder folder;
    e2e::Case c{.name = "tool", .files = {text(dir + "/jury.exe", program)},
                .args = {"bundle", "testlib", "movecheck4", "-o", picture + ".exe"}, .score_file = picture + ".exe",
                .dir = folder.path()};
    c.program = folder.path() + "/" + dir + "/jury.exe";
    e2e::Outcome o = e2e::run(c);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    ASSERT_TRUE(o.score.has_value());
    EXPECT_EQ(o.score->substr(0, 2), "MZ");
}

}  // namespace
