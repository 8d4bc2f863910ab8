// Each judge interface as its judge starts it: the tool itself, or (with
// JURY_FORM and JURY_BUNDLES) a bundle made for that judge and checker.
// Exact exit status, output lines and feedback files; nothing written but
// the judge's own files.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "by_name.h"

using e2e::text;

namespace {

struct Row {
    std::string name;
    std::string judge, checker;
    std::vector<e2e::File> files;
    std::vector<std::string> args;          // exactly what the judge passes
    std::vector<std::string> options;       // the tool's own, before the checker (no bundle takes them)
    std::string input_file;                 // the contestant's output on standard input
    int status;
    std::vector<std::string> out;           // standard output's lines; a line ending in '*' is a prefix
    std::vector<std::string> err;           // the first lines of standard error, the same way
    std::string written;                    // a file the judge reads afterwards
    std::vector<std::string> written_lines; // its first lines
    bool sound = false;                     // judged by the task's truth: --sound, or a bundle made with it
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void expect_lines(const std::string& what, const std::string& text, const std::vector<std::string>& expected,
                  bool whole) {
    std::vector<std::string> got = lines_of(text);
    if (whole) {
        EXPECT_EQ(got.size(), expected.size()) << what << ":\n" << text;
    }
    for (std::size_t i = 0; i < expected.size() && i < got.size(); ++i) {
        const std::string& e = expected[i];
        if (!e.empty() && e.back() == '*') {
            EXPECT_EQ(got[i].substr(0, e.size() - 1), e.substr(0, e.size() - 1)) << what;
        } else {
            EXPECT_EQ(got[i], e) << what << " line " << i + 1;
        }
    }
    if (!whole) {
        EXPECT_GE(got.size(), expected.size()) << what << ":\n" << text;
    }
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << what << " holds byte " << int(c);
}

// The program and arguments for the form under test.
e2e::Case invocation(const Row& r) {
    e2e::Case c{.name = r.name, .files = r.files, .args = r.args, .score_file = r.written, .input_file = r.input_file};
    const char* form = std::getenv("JURY_FORM");
    const char* bundles = std::getenv("JURY_BUNDLES");
    if (form == nullptr || bundles == nullptr) {
        c.args.insert(c.args.begin(), r.checker);
        c.args.insert(c.args.begin(), r.options.begin(), r.options.end());
        if (r.sound) c.args.insert(c.args.begin(), "--sound");
        c.args.insert(c.args.begin(), r.judge);
        return c;
    }
    // A Kattis bundle is a validator folder, or the DOMjudge zip unpacked.
    std::string dir = std::string(bundles) + "/" + r.checker + "-" + r.judge + (r.sound ? "-sound" : "");
    c.program = r.judge == "kattis" ? dir + "/run" : dir;
    return c;
}

class Judges : public testing::TestWithParam<Row> {};

TEST_P(Judges, SpeakTheirConvention) {
    const Row& r = GetParam();
    if (!r.options.empty() && std::getenv("JURY_FORM") != nullptr) GTEST_SKIP() << "a bundle takes no options";
    e2e::Case c = invocation(r);
    e2e::Outcome o = e2e::run(c);
    EXPECT_EQ(o.status, r.status) << o.out << o.err;
    expect_lines("standard output", o.out, r.out, true);
    expect_lines("standard error", o.err, r.err, false);
    if (!r.written.empty()) {
        ASSERT_TRUE(o.score.has_value()) << "no " << r.written;
        expect_lines(r.written, *o.score, r.written_lines, false);
    }
    // Nothing is left but what was placed and what the judge reads.
    std::set<std::string> allowed = {r.written};
    for (const e2e::File& f : r.files) {
        allowed.insert(f.name);
        if (f.kind == e2e::File::directory && r.judge == "kattis") {  // the feedback folder is the judge's
            allowed.insert(f.name + "/judgemessage.txt");
            allowed.insert(f.name + "/teammessage.txt");
        }
        std::size_t slash = f.name.find('/');
        if (slash != std::string::npos) allowed.insert(f.name.substr(0, slash));
    }
    for (const std::string& left : o.left) EXPECT_TRUE(allowed.count(left)) << "left behind: " << left;
}

// Task 1 with names a judge might give, blanks in them.
const std::string dat = "in put.dat", kom = "ref erence.kom", res = "out put.res";
std::vector<e2e::File> task1(std::string answer, std::string heights = "5\n0 1 4 5 8\n", std::string reference = "1 3\n") {
    std::vector<e2e::File> files = {text(dat, heights), text(res, answer)};
    if (!reference.empty()) files.push_back(text(kom, reference));
    return files;
}
const std::vector<e2e::File> accepted = task1("3 5");
const std::vector<e2e::File> rejected = task1("3 5", "5\n0 1 4 6 8\n");
const std::vector<e2e::File> jury_fault = task1("3 5", "5\n0 1 4 5 8\n", "");
const std::vector<e2e::File> jury_warning = task1("3 5", "5\n0 1 4 5 8\n", "1 3 and a note\n");
// numcheck: the reference 42, an answer that is no number, an answer that cannot be opened.
const std::vector<e2e::File> no_number = {text("ref.txt", "42"), text("ans.txt", "abc")};
const std::vector<e2e::File> unopenable = {text("ref.txt", "42"), e2e::directory("ans.txt")};
// A gigabyte of blanks before the pair.
const std::vector<e2e::File> flood = {text(dat, "5\n0 1 4 5 8\n"), text(kom, "1 3"),
                                      e2e::filled(res, " \r\n\t", (std::size_t{1} << 30) / 4, "3 5")};

Row kattis(std::string name, std::string checker, std::vector<e2e::File> files, int status,
           std::vector<std::string> message, std::vector<std::string> args = {}) {
    files.push_back(e2e::directory("feedback"));
    bool numbers = checker == "numcheck";
    if (args.empty()) args = {numbers ? "ref.txt" : dat, numbers ? "ref.txt" : kom, "feedback/"};
    return {name, "kattis", checker, files, args, {}, numbers ? "ans.txt" : res, status, {}, {}, "feedback/judgemessage.txt",
            message};
}

INSTANTIATE_TEST_SUITE_P(Kattis, Judges, testing::Values(
    kattis("accepted", "sightcheck", accepted, 42, {"verdict: accepted", "reason: passed: *"}),
    kattis("rejected", "sightcheck", rejected, 43, {"verdict: wrong answer", "reason: sight: position 4*"}),
    kattis("jury_fault", "sightcheck", jury_fault, 1,
           {"verdict: judge error", "reason: the jury's files are at fault: ref erence.kom: missing*"}),
    kattis("jury_warning", "sightcheck", jury_warning, 42,
           {"verdict: accepted", "reason: passed: *", "zad1.dat: *", "zad1.res: *", "zad1.kom: *",
            "warning: ref erence.kom: byte 4 (line 1, column 5): text after the last number read*"}),
    kattis("contestant_stop", "numcheck", no_number, 43,
           {"verdict: wrong answer", "reason: the answer holds no number: Runtime error 106 at 00020002*"}),
    kattis("older_feedback_replaced", "sightcheck",
           {text(dat, "5\n0 1 4 5 8\n"), text(kom, "1 3"), text(res, "3 5"),
            text("feedback/judgemessage.txt", "an older message, longer than the new one\nand more\n")},
           42, {"verdict: accepted", "reason: passed: *"}),
    Row{"team_message", "kattis", "sightcheck", {text(dat, "5 0 1 4 6 8"), text(kom, "1 3"), text(res, "3 5"),
                                                 e2e::directory("fb")},
        {dat, kom, "fb"}, {"--team-message"}, res, 43, {}, {}, "fb/teammessage.txt", {"sight: position 4*"}},
    Row{"no_feedback_folder", "kattis", "sightcheck", accepted, {dat, kom, "missing/"}, {}, res, 1, {},
        {"jury kattis: cannot write judgemessage.txt in missing/"}}),
    ByName());

// The file-based judges: the contestant's output is a file of its own.
Row judged(std::string judge, std::string name, std::string checker, std::vector<e2e::File> files, int status,
           std::vector<std::string> out, std::vector<std::string> err) {
    bool numbers = checker == "numcheck";
    std::string in = numbers ? "ref.txt" : dat, ref = numbers ? "ref.txt" : kom, ans = numbers ? "ans.txt" : res;
    std::vector<std::string> args = judge == "cms" ? std::vector<std::string>{in, ref, ans}
                                    : judge == "sio2" ? std::vector<std::string>{in, ans, ref}
                                                      : std::vector<std::string>{in, ans, ref};
    return {name, judge, checker, files, args, {}, "", status, out, err};
}

INSTANTIATE_TEST_SUITE_P(Cms, Judges, testing::Values(
    judged("cms", "accepted", "sightcheck", accepted, 0, {"1.0"}, {"translate:success", "ADMIN_MESSAGE: passed: *"}),
    judged("cms", "rejected", "sightcheck", rejected, 0, {"0.0"}, {"translate:wrong", "ADMIN_MESSAGE: sight: *"}),
    judged("cms", "jury_fault", "sightcheck", jury_fault, 1, {}, {"the jury's files are at fault: ref erence.kom: missing*"}),
    judged("cms", "jury_warning", "sightcheck", jury_warning, 0, {"1.0"}, {"translate:success", "ADMIN_MESSAGE: passed: *"}),
    judged("cms", "contestant_stop", "numcheck", no_number, 0, {"0.0"},
           {"translate:wrong", "ADMIN_MESSAGE: the answer holds no number*"}),
    judged("cms", "checker_failure", "numcheck", unopenable, 1, {},
           {"checker failure: Runtime error   5 at 00020001 (exit status 5)", "ADMIN_MESSAGE: FIRST (ref.txt): 42"}),
    Row{"contestant_reason", "cms", "sightcheck", rejected, {dat, kom, res}, {"--contestant-reason"}, "", 0, {"0.0"},
        {"sight: position 4*"}}),
    ByName());

INSTANTIATE_TEST_SUITE_P(Sio2, Judges, testing::Values(
    judged("sio2", "accepted", "sightcheck", accepted, 0, {"OK", "", "100"}, {}),
    judged("sio2", "rejected", "sightcheck", rejected, 0, {"WRONG", "sight: position 4*", "0"}, {}),
    judged("sio2", "jury_fault", "sightcheck", jury_fault, 2, {"FAIL", "the jury's files are at fault: *"}, {}),
    judged("sio2", "jury_warning", "sightcheck", jury_warning, 0, {"OK", "", "100"}, {}),
    judged("sio2", "contestant_stop", "numcheck", no_number, 0, {"WRONG", "the answer holds no number*", "0"}, {}),
    judged("sio2", "checker_failure", "numcheck", unopenable, 2, {"FAIL", "checker failure: Runtime error   5*"}, {})),
    ByName());

Row testlib(std::string name, std::string checker, std::vector<e2e::File> files, int status, std::string err,
            std::string xml) {
    Row r = judged("testlib", name, checker, files, status, {}, {err});
    r.args.insert(r.args.begin(), {"--testset", "tests", "--group", "g1"});
    r.args.insert(r.args.end(), {"result.xml", "-appes"});
    r.written = "result.xml";
    r.written_lines = {xml};
    return r;
}

INSTANTIATE_TEST_SUITE_P(Testlib, Judges, testing::Values(
    testlib("accepted", "sightcheck", accepted, 0, "ok passed: *",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"accepted\">passed: *"),
    testlib("rejected", "sightcheck", rejected, 1, "wrong answer sight: *",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"wrong-answer\">sight: *"),
    testlib("jury_fault", "sightcheck", jury_fault, 3, "FAIL the jury's files are at fault: *",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"fail\">the jury&apos;s files*"),
    testlib("jury_warning", "sightcheck", jury_warning, 0, "ok passed: *", "<?xml*"),
    testlib("contestant_stop", "numcheck", no_number, 1, "wrong answer the answer holds no number*",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"wrong-answer\">the answer holds no number*"),
    testlib("checker_failure", "numcheck", unopenable, 3, "FAIL checker failure: *",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"fail\">checker failure: *"),
    Row{"plain_result_file", "testlib", "sightcheck", accepted, {dat, res, kom, "result.txt"}, {}, "", 0, {}, {"ok passed: *"},
        "result.txt", {"ok passed: *"}}),
    ByName());

INSTANTIATE_TEST_SUITE_P(Ejudge, Judges, testing::Values(
    judged("ejudge", "accepted", "sightcheck", accepted, 0, {}, {"passed: *"}),
    judged("ejudge", "rejected", "sightcheck", rejected, 5, {}, {"sight: *"}),
    judged("ejudge", "jury_fault", "sightcheck", jury_fault, 6, {}, {"the jury's files are at fault: *"}),
    judged("ejudge", "jury_warning", "sightcheck", jury_warning, 0, {}, {"passed: *"}),
    judged("ejudge", "contestant_stop", "numcheck", no_number, 5, {}, {"the answer holds no number*"}),
    judged("ejudge", "checker_failure", "numcheck", unopenable, 6, {}, {"checker failure: *"}),
    Row{"no_reference", "ejudge", "sightcheck", accepted, {dat, res}, {}, "", 6, {}, {"jury ejudge: needs input output correct*"}}),
    ByName());

INSTANTIATE_TEST_SUITE_P(Dmoj, Judges, testing::Values(
    judged("dmoj", "accepted", "sightcheck", accepted, 0, {"passed: *"}, {}),
    judged("dmoj", "rejected", "sightcheck", rejected, 1, {"sight: *"}, {}),
    judged("dmoj", "jury_fault", "sightcheck", jury_fault, 2, {"the jury's files are at fault: *"}, {}),
    judged("dmoj", "jury_warning", "sightcheck", jury_warning, 0, {"passed: *"}, {}),
    judged("dmoj", "contestant_stop", "numcheck", no_number, 1, {"the answer holds no number*"}, {}),
    judged("dmoj", "checker_failure", "numcheck", unopenable, 2, {"checker failure: *"}, {}),
    judged("dmoj", "moves_rejected", "movecheck4",
           {text("in put.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("ref erence.kom", "3"),
            text("out put.res", "3\r\nL 4\r\nL 2\r\nr 5\r\n")}, 1, {"front: front move 1 is the element 4*"}, {})),
    ByName());

// The move checkers with the line ends a judge hands over today: LF alone
// in the contestant's output, in the jury's files or in both, against the
// same files with CR LF. A judge reads them all as the contest's system
// wrote them, so each answer gets the verdict its CR LF form gets: the right
// one is accepted, a wrong one and the right one with its front moves
// swapped are rejected.
struct Line {
    const char* name;
    bool lf_jury, lf_answer;
    const char* answer;  // lines ended by LF; the row's line ends replace them
    bool accepted;
};
const Line line_rows[] = {
    {"crlf_right", false, false, "3\nL 2\nL 4\nR 5\n", true},
    {"crlf_wrong", false, false, "3\nR 1\nR 1\nR 1\n", false},
    {"crlf_swapped", false, false, "3\nL 4\nL 2\nR 5\n", false},
    {"lf_right", true, true, "3\nL 2\nL 4\nR 5\n", true},
    {"lf_wrong", true, true, "3\nR 1\nR 1\nR 1\n", false},
    {"lf_swapped", true, true, "3\nl 4\nl 2\nr 5\n", false},
    {"lf_answer_wrong", false, true, "3\nR 1\nR 1\nR 1\n", false},
    {"lf_jury_right", true, false, "3\nl 2\nL 4\nr 5\n", true},
};

std::string ended(std::string text, bool lf) {
    if (lf) return text;
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The first lines a judge gives for a verdict; for kattis, of judgemessage.txt.
Row line_row(const std::string& judge, const Line& l) {
    std::vector<e2e::File> files = {text(dat, ended("5\n3 1 4 5 2\n4 2 1 3 5\n", l.lf_jury)),
                                    text(kom, ended("3\n", l.lf_jury)), text(res, ended(l.answer, l.lf_answer))};
    if (judge == "kattis") {
        return kattis(l.name, "movecheck4", files, l.accepted ? 42 : 43,
                      {l.accepted ? "verdict: accepted" : "verdict: wrong answer", l.accepted ? "reason: passed: *" : "reason: *"});
    }
    if (judge == "testlib") {
        Row r = judged("testlib", l.name, "movecheck4", files, l.accepted ? 0 : 1, {}, {l.accepted ? "ok passed: *" : "wrong answer *"});
        return r;
    }
    int wrong = judge == "ejudge" ? 5 : judge == "dmoj" ? 1 : 0;
    std::vector<std::string> out, err;
    if (judge == "cms") {
        out = {l.accepted ? "1.0" : "0.0"};
        err = {l.accepted ? "translate:success" : "translate:wrong"};
    } else if (judge == "sio2") {
        out = l.accepted ? std::vector<std::string>{"OK", "", "100"} : std::vector<std::string>{"WRONG", "*", "0"};
    } else if (judge == "ejudge") {
        err = {l.accepted ? "passed: *" : "*"};
    } else {
        out = {l.accepted ? "passed: *" : "*"};
    }
    return judged(judge, l.name, "movecheck4", files, l.accepted ? 0 : wrong, out, err);
}

std::vector<Row> line_table(const std::string& judge) {
    std::vector<Row> rows;
    for (const Line& l : line_rows) rows.push_back(line_row(judge, l));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(KattisLines, Judges, testing::ValuesIn(line_table("kattis")), ByName());
INSTANTIATE_TEST_SUITE_P(CmsLines, Judges, testing::ValuesIn(line_table("cms")), ByName());
INSTANTIATE_TEST_SUITE_P(Sio2Lines, Judges, testing::ValuesIn(line_table("sio2")), ByName());
INSTANTIATE_TEST_SUITE_P(TestlibLines, Judges, testing::ValuesIn(line_table("testlib")), ByName());
INSTANTIATE_TEST_SUITE_P(EjudgeLines, Judges, testing::ValuesIn(line_table("ejudge")), ByName());
INSTANTIATE_TEST_SUITE_P(DmojLines, Judges, testing::ValuesIn(line_table("dmoj")), ByName());

// --bytes reads as the checker's own program does: an answer whose lines end
// with LF alone is one line skipped after its count, and the wrong answer
// gets the accept it got before the translation; the judge's message says
// why. The right answer with CR LF is read the same either way.
INSTANTIATE_TEST_SUITE_P(KattisBytes, Judges, testing::Values(
    [] {
        Row r = line_row("kattis", line_rows[6]);
        r.name = "lf_answer_as_bytes";
        r.options = {"--bytes"};
        r.status = 42;
        r.written_lines = {"verdict: accepted", "reason: passed: *", "zad4.dat: *", "zad4.kom: *",
                           "zad4.res: 3 moves declared; front moves none; back moves none; 3 entries record no move*"};
        return r;
    }(),
    [] {
        Row r = line_row("kattis", line_rows[0]);
        r.name = "crlf_as_bytes";
        r.options = {"--bytes"};
        return r;
    }()),
    ByName());

// The judge's message says when an answer's line ends were read as CR LF.
TEST(Kattis, SaysWhenTheAnswersLinesWereTranslated) {
    if (std::getenv("JURY_FORM") != nullptr && std::string(std::getenv("JURY_FORM")) != "exe")
        GTEST_SKIP() << "the same message from every form";
    for (bool lf : {true, false}) {
        Row r = line_row("kattis", line_rows[lf ? 3 : 0]);
        e2e::Outcome o = e2e::run(invocation(r));
        EXPECT_EQ(o.status, 42) << o.err;
        ASSERT_TRUE(o.score.has_value());
        EXPECT_EQ(o.score->find("line ends of LF alone, read as CR LF") != std::string::npos, lf) << *o.score;
    }
}

// A failure before any check can run (an unknown checker or option, too few
// arguments) is a checker failure where each judge reads one, its files
// written anew where the arguments tell them: an older message never stands.
TEST(Judges, AFailureBeforeTheCheckIsACheckerFailureWrittenAnew) {
    if (std::getenv("JURY_FORM") != nullptr) GTEST_SKIP() << "a bundle knows its checker";
    const std::string older = "verdict: accepted\nreason: an older run\n";
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string written;                 // the file that must be written anew, or none
        std::string first_line;              // its first line, or standard output's
        std::string err;                     // the start of standard error
    } cases[] = {
        {"kattis_unknown_checker", {"kattis", "nosuch", "in", "ans", "fb/"}, 1, "fb/judgemessage.txt", "verdict: judge error",
         "jury kattis: no checker named nosuch"},
        {"kattis_misspelt_checker", {"kattis", "movechek4", "in", "ans", "fb/"}, 1, "fb/judgemessage.txt",
         "verdict: judge error", "jury kattis: no checker named movechek4 (did you mean movecheck4?)"},
        {"kattis_no_checker", {"kattis", "in", "ans", "fb/"}, 1, "fb/judgemessage.txt", "verdict: judge error",
         "jury kattis: no checker named in"},
        {"kattis_option_last", {"kattis", "sightcheck", "in", "ans", "fb/", "--time", "0"}, 1, "fb/judgemessage.txt",
         "verdict: judge error", "jury kattis: --time takes a number of seconds above 0"},
        {"kattis_unknown_option", {"kattis", "--no-such", "sightcheck", "in", "ans", "fb/"}, 1, "fb/judgemessage.txt",
         "verdict: judge error", "jury kattis: unknown option --no-such"},
        {"kattis_too_few", {"kattis", "sightcheck", "in", "fb/"}, 1, "fb/judgemessage.txt", "verdict: judge error",
         "jury kattis: needs input answer feedback_dir/"},
        {"testlib_xml", {"testlib", "nosuch", "in", "out", "ans", "result.xml", "-appes"}, 3, "result.xml",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"fail\">jury testlib: no checker named*",
         "FAIL jury testlib: no checker named nosuch"},
        {"testlib_plain", {"testlib", "nosuch", "--testset", "t", "in", "out", "ans", "result.txt"}, 3, "result.txt",
         "FAIL jury testlib: no checker named*", "FAIL jury testlib"},
        // A value missing: the checker's name is no number of seconds, and the result file is still found.
        {"testlib_missing_value", {"testlib", "--time", "movecheck4", "in", "out", "ans", "result.txt"}, 3, "result.txt",
         "FAIL jury testlib: --time takes a number of seconds above 0*", "FAIL jury testlib: --time"},
        {"testlib_missing_value_last", {"testlib", "movecheck4", "in", "out", "ans", "result.txt", "-appes", "--time"}, 3,
         "result.txt", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"fail\">jury testlib: --time needs*",
         "FAIL jury testlib: --time needs SECONDS"},
        {"testlib_option_of_another_judge", {"testlib", "--team-message", "sightcheck", "in", "out", "ans", "result.txt"}, 3,
         "result.txt", "FAIL jury testlib: --team-message is not an option of testlib (it is one of kattis)*", "FAIL jury"},
        {"sio2", {"sio2", "nosuch", "in", "out", "ans"}, 2, "", "FAIL", ""},
        {"dmoj", {"dmoj", "--time", "x", "sightcheck", "in", "out", "ans"}, 2, "", "jury dmoj: --time takes a number*", ""},
        {"cms", {"cms", "nosuch", "in", "ans", "out"}, 1, "", "", "jury cms: no checker named nosuch"},
        {"ejudge", {"ejudge", "sightcheck", "in", "out"}, 6, "", "", "jury ejudge: needs input output correct"},
    };
    for (const Case& c : cases) {
        std::vector<e2e::File> files = {e2e::directory("fb"), text("fb/judgemessage.txt", older), text("result.xml", older),
                                        text("result.txt", older)};
        e2e::Outcome o = e2e::run({.name = c.name, .files = files, .args = c.args, .score_file = c.written.empty() ? "x" : c.written});
        EXPECT_EQ(o.status, c.status) << c.name << o.out << o.err;
        EXPECT_EQ(o.err.substr(0, c.err.size()), c.err) << c.name;
        std::string shown = c.written.empty() ? o.out : o.score.value_or("");
        std::vector<std::string> first = {c.first_line};
        if (!c.first_line.empty()) expect_lines(c.name, shown, first, false);
        if (!c.written.empty()) {
            EXPECT_EQ(shown.find("an older run"), std::string::npos) << c.name;
        }
    }
}

// The contest's checker and the task's truth on sets where they part, with
// and without --sound (through the bundles made with it), and where they agree.
const std::string start_213 = "3\r\n2 1 3\r\n1 2 3\r\n";
std::vector<e2e::File> moves(std::string data, std::string best, std::string answer) {
    return {text(dat, data), text(kom, best), text(res, answer)};
}
// Moving 3 to the back of 2 1 3 leaves 2 1 3, though the target's ends fit.
const std::vector<e2e::File> false_accept = moves(start_213, "1", "1\r\nR 3\r\n");
const std::vector<e2e::File> optimal = moves(start_213, "1", "1\r\nL 1\r\n");
// 3 2 1 takes two moves to 1 2 3; only an answer that misses it matches 1.
const std::vector<e2e::File> best_too_low = moves("3\r\n3 2 1\r\n1 2 3\r\n", "1", "1\r\nR 3\r\n");
// 1073741824 * 4 wraps to 0, as flat as the reference in 32 bits.
const std::vector<e2e::File> wrap_accepts = task1("1 2", "7 0 1073741824 5 1 1 1 5", "3 7");
// (2147483647 + 2147483648) * 1 wraps to -1, not above 0: blocked in 32 bits only.
const std::vector<e2e::File> wrap_rejects =
    task1("1 3", "6\n-2147483648 -2147483648 2147483647 -2147483648 -1 2147483647\n", "4 6");

Row sound(Row r) {
    r.sound = true;
    r.name += "_sound";
    return r;
}

const char* const by_truth = "judged by the task's truth (--sound), not as the contest's checker judged";

INSTANTIATE_TEST_SUITE_P(DmojTruth, Judges, testing::Values(
    judged("dmoj", "false_accept", "movecheck4", false_accept, 0, {"passed: *"}, {}),
    sound(judged("dmoj", "false_accept", "movecheck4", false_accept, 1,
                 {"replay: the 1 move replayed on the start gives 2 1 3, which first differs from the target at position 1*"},
                 {by_truth})),
    sound(judged("dmoj", "optimal", "movecheck4", optimal, 0, {"passed: *"},
                 {by_truth, "zad4.dat: N = 3; start 2 1 3; target 1 2 3", "zad4.kom: *", "zad4.res: *",
                  "task: agrees: the contest's checker accepts: passed: *"})),
    sound(judged("dmoj", "false_accept_task3", "movecheck3", moves(start_213, "1", "1\r\nk 3\r\n"), 1, {"replay: *"},
                 {by_truth})),
    // Without --sound the checker's verdict stands, and the jury's message tells the fault.
    judged("dmoj", "best_too_low", "movecheck4", best_too_low, 0, {"passed: *"},
           {"zad4.dat: *", "zad4.kom: *", "zad4.res: *",
            "warning: ref erence.kom: the reference count 1 is below the fewest, 2: only answers that miss the target "
            "can match it"}),
    sound(judged("dmoj", "best_too_low", "movecheck4", best_too_low, 2,
                 {"the jury's files are at fault: ref erence.kom: the reference count 1 is below the fewest, 2*"},
                 {by_truth})),
    judged("dmoj", "wrap_accepts", "sightcheck", wrap_accepts, 0, {"passed: *"}, {}),
    sound(judged("dmoj", "wrap_accepts", "sightcheck", wrap_accepts, 1, {"slope: |a[b1] - a[a1]| * (b2 - a2) = 4294967296 differs*"}, {by_truth})),
    judged("dmoj", "wrap_rejects", "sightcheck", wrap_rejects, 1, {"sight: *"}, {}),
    sound(judged("dmoj", "wrap_rejects", "sightcheck", wrap_rejects, 0, {"passed: *"}, {by_truth})),
    sound(judged("dmoj", "numbers_unchanged", "numcheck", {text("ref.txt", "42"), text("ans.txt", "42")}, 0,
                 {"equal: both hold 42"}, {by_truth}))),
    ByName());

INSTANTIATE_TEST_SUITE_P(KattisTruth, Judges, testing::Values(
    kattis("false_accept", "movecheck4", false_accept, 42, {"verdict: accepted", "reason: passed: *"}),
    sound(kattis("false_accept", "movecheck4", false_accept, 43,
                 {"verdict: wrong answer", "reason: replay: *", by_truth, "zad4.dat: N = 3; start 2 1 3; target 1 2 3"})),
    sound(kattis("best_too_high", "movecheck4", moves(start_213, "2", "1\r\nL 1\r\n"), 1,
                 {"verdict: judge error",
                  "reason: the jury's files are at fault: ref erence.kom: the reference count 2 is above the fewest, 1: "
                  "an optimal answer would be rejected"})),
    sound(kattis("wrap_rejects", "sightcheck", wrap_rejects, 42, {"verdict: accepted", "reason: passed: *"}))),
    ByName());

// An excerpt of the answer on standard input, read again from the file
// where the judge hands one over: the same within its first 64 KiB as when
// it is kept as read, and past them "(not kept)", as for a pipe.
std::vector<e2e::File> bad_token_after(std::size_t blanks) {
    return moves(start_213, "1", "1\r\nL" + std::string(blanks, ' ') + "1x\r\n");
}

INSTANTIATE_TEST_SUITE_P(KattisExcerpts, Judges, testing::Values(
    kattis("excerpt_at_the_start", "movecheck4", bad_token_after(0), 43,
           {"verdict: wrong answer", "reason: unreadable: a token that is not a number at byte 4: \"1x\\r\\n\""}),
    kattis("excerpt_near_the_kept_end", "movecheck4", bad_token_after(65000), 43,
           {"verdict: wrong answer", "reason: unreadable: a token that is not a number at byte 65004: \"1x\\r\\n\""}),
    kattis("excerpt_past_the_kept_end", "movecheck4", bad_token_after(70000), 43,
           {"verdict: wrong answer", "reason: unreadable: a token that is not a number at byte 70004: (not kept)"})),
    ByName());

// The solution made from the truth (`jury solve --source`), compiled: the
// data file on standard input, an optimal answer on standard output.
TEST(Solver, WritesAnOptimalAnswerToTheDataFile) {
    const char* form = std::getenv("JURY_FORM");
    if (form == nullptr || std::string(form) != "source") GTEST_SKIP() << "compiled with the single-file sources";
    struct Case {
        const char* checker;
        std::string data;
        int status;
        std::string out;
    };
    for (const Case& k : {Case{"movecheck4", start_213, 0, "1\r\nL 1\r\n"},
                          Case{"movecheck4", "4\n2 1 4 3\n1 2 3 4\n", 0, "2\r\nL 1\r\nR 4\r\n"},  // read as text
                          Case{"movecheck3", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n", 0, "3\r\nK 1\r\nK 3\r\nK 5\r\n"},
                          Case{"movecheck4", "3\r\n1 2 3\r\n1 2 3\r\n", 0, "0\r\n"},
                          Case{"movecheck4", "3\r\n1 2 4\r\n1 2 3\r\n", 2, ""}}) {
        e2e::Case c{.name = "solver", .files = {text("input.txt", k.data)}, .input_file = "input.txt",
                    .program = std::string(std::getenv("JURY_BUNDLES")) + "/" + k.checker + "-solver"};
        e2e::Outcome o = e2e::run(c);
        EXPECT_EQ(o.status, k.status) << k.data << o.err;
        EXPECT_EQ(o.out, k.out) << k.data;
        if (k.status != 0) {
            EXPECT_NE(o.err.find("the start is not the target's elements"), std::string::npos) << o.err;
        }
    }
}

// A gigabyte of the contestant's output on standard input: the verdict a
// small answer gets, in the memory of a small run.
// The exe bundles here are copies of the Debug tool, which reads too slowly
// for the default bound: the tool form runs that program with a longer one.
TEST(Kattis, GigabyteOnStandardInputInBoundedMemory) {
    const char* form = std::getenv("JURY_FORM");
    if (form != nullptr && std::string(form) != "source") GTEST_SKIP() << "the same program as the tool form";
    Row r = kattis("flood", "sightcheck", flood, 42, {"verdict: accepted"});
    r.options = {"--time", "600"};
    e2e::Case c = invocation(r);
    e2e::Outcome o = e2e::run(c);
    EXPECT_EQ(o.status, 42) << o.err;
    // A few MiB, whatever the input: a dynamically linked bundle maps more of its libraries.
    if (e2e::alone()) {
        EXPECT_LT(o.peak_kib, 32768);
    }
}

// A check past its bound is a checker failure, never a verdict.
TEST(Kattis, PastItsTimeIsACheckerFailure) {
    if (std::getenv("JURY_FORM") != nullptr) GTEST_SKIP() << "a bundle takes no options";
    std::vector<e2e::File> files = {text(dat, "5\n0 1 4 5 8\n"), text(kom, "1 3"),
                                    e2e::filled(res, " ", std::size_t{1} << 28, "3 5")};
    Row r = kattis("past_its_time", "sightcheck", files, 1,
                   {"verdict: judge error", "reason: checker failure: the check ran past its time"});
    r.options = {"--time", "0.001"};
    e2e::Outcome o = e2e::run(invocation(r));
    EXPECT_EQ(o.status, 1);
    ASSERT_TRUE(o.score.has_value());
    expect_lines("judgemessage.txt", *o.score, r.written_lines, false);
}

}  // namespace
