// A whole contest through the jury tool: answers apart from the sets, held
// cell by cell to what `jury explain` gives the same answer in a copy of its
// set; the lines, the table, the page and the exit status; bad input.
#include "harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, since opening an ofstream does not create them. Binary
// mode keeps "\r\n" and "\n" as written on each platform, which matters because the sets use both
// and the tables are compared byte for byte.
void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a table or page that was not written
// shows up as a failed comparison in the caller instead of an exception here.
std::string got(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool with `dir` as the case's folder, so relative arguments such as "sets" and "t.csv"
// name files under it. Callers keep one folder for several runs: what one run writes is there for
// the next, and is overwritten by it.
e2e::Outcome jury(const fs::path& dir, std::vector<std::string> args) {
    e2e::Case c;
    c.name = "contest";
    c.args = std::move(args);
    c.dir = dir.string();
    return e2e::run(c);
}

// Cuts at each separator and drops one CR before it, so CR LF and LF tables split alike:
// "a\r\nb\r\n" by '\n' gives "a" and "b". An empty last piece is dropped for lines but kept for
// cells: "ann,1," by ',' gives three fields, the last empty, as a row with no differing test
// needs. Quoting is not understood, so this suits the plain names of generate() and not a name
// with a comma.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find(by, from)) != std::string::npos; from = to + 1) {
        std::string item = text.substr(from, to - from);
        if (!item.empty() && item.back() == '\r') item.pop_back();
        out.push_back(item);
    }
    out.push_back(text.substr(from));
    if (by == '\n' && out.back().empty()) out.pop_back();
    return out;
}

// A random contest for one checker: its sets under sets/, the answers under answers/.
struct Generated {
    std::string checker;
    std::vector<std::string> tests;
    // In the order the table is expected to list its rows; Cells compares row c + 1 with
    // people[c].
    std::vector<std::string> people;
    // The answer file of (contestant, test), or empty where none was given.
    std::map<std::pair<std::string, std::string>, std::string> answers;
};

// The text declares a count and then holds exactly that many entry lines, so the count itself is
// right. Faults come from the entries: about one in ten is a bare "x", and an element is drawn
// from 0 to n + 1, one step outside 1..n at either end. The ten kinds split as 9 for "x", five
// even ones for letters[0] and four odd ones for letters[1].
std::string moves_text(std::mt19937& rng, int n, const char* letters) {
    std::uniform_int_distribution<int> count(0, n), kind(0, 9), element(0, n + 1);
    int declared = count(rng);
    std::string text = std::to_string(declared) + "\r\n";
    for (int k = 0; k < declared; ++k) {
        int what = kind(rng);
        if (what == 9) text += "x\r\n";
        else text += std::string(1, letters[what % 2]) + " " + std::to_string(element(rng)) + "\r\n";
    }
    if (kind(rng) == 0) text += "\r\n";  // something after the last entry
    return text;
}

// Each roll advances the one generator, so adding, removing or reordering a roll changes
// everything drawn after it. That can cost a later test one of the four kinds of cell it insists
// on. The seed repeats a contest under the same standard library only: the standard fixes
// mt19937's numbers, but not those of the distributions or of shuffle.
Generated generate(const fs::path& dir, const std::string& checker, unsigned seed) {
    std::mt19937 rng(seed);
    Generated g;
    g.checker = checker;
    const bool moves = checker.rfind("movecheck", 0) == 0;
    // numcheck also ends up with "3" here, but its branches use file names without a task number.
    const std::string task = checker == "sightcheck" ? "1" : checker == "movecheck4" ? "4" : "3";
    const char* letters = checker == "movecheck3" ? "PK" : "LR";
    auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int t = 1; t <= 7; ++t) {
        const std::string name = "t" + std::to_string(t);
        g.tests.push_back(name);
        const fs::path set = dir / "sets" / name;
        if (moves) {
            int n = roll(1, 6);
            std::vector<int> target(n), start;
            for (int i = 0; i < n; ++i) target[i] = i + 1;
            std::shuffle(target.begin(), target.end(), rng);
            start = target;
            std::shuffle(start.begin(), start.end(), rng);
            // The target holds 1 to n, so n + 3 is foreign to it: with n = 4 the start gets a 7
            // and loses one of its own elements.
            if (roll(0, 9) == 0) start[0] = n + 3;  // not the target's elements
            std::string dat = std::to_string(n) + "\r\n";
            for (int v : start) dat += std::to_string(v) + " ";
            dat += "\r\n";
            for (int v : target) dat += std::to_string(v) + " ";
            put(set / ("zad" + task + ".dat"), dat + "\r\n");
            // Drawn up to n on purpose: one element can stay where it is, so the fewest count is
            // at most n - 1, and a reference of n is wrong for any order of the elements.
            put(set / ("zad" + task + ".kom"), std::to_string(roll(0, n)) + "\r\n");
        } else if (checker == "sightcheck") {
            int n = roll(1, 7);
            const bool huge = roll(0, 3) == 0;
            std::string dat = std::to_string(n) + "\n";
            // A huge height is a multiple of 2^30 from -2 to 2, plus 0 to 3, so it runs from
            // -2147483648 to 2147483651, past the top of a 32-bit int. The cast has to come before
            // the multiplication for that reason. Other sets hold heights from -2 to 6, where
            // equal heights and ties are common.
            for (int i = 0; i < n; ++i)
                dat += std::to_string(huge ? static_cast<long long>(roll(-2, 2)) * 1073741824LL + roll(0, 3) : roll(-2, 6)) + " ";
            put(set / "zad1.dat", dat + "\n");
            // The max calls keep each range from being empty, which uniform_int_distribution does
            // not allow. With n = 1 they give a = 1 and b = 2, a pair that reaches past the only
            // position.
            int a = roll(1, std::max(1, n - 1)), b = roll(a + 1, std::max(a + 1, n));
            // About one reference in eight gets a new first position from 0 to n + 1, which may
            // lie outside the heights or not be below b.
            if (roll(0, 7) == 0) a = roll(0, n + 1);
            put(set / "zad1.kom", std::to_string(a) + " " + std::to_string(b) + "\n");
        } else {
            put(set / "in.in", "whatever\n");
            // The first test's reference is not a number whatever the seed, so numcheck has a bad
            // set for certain; about one in nine of the others joins it.
            put(set / "ref.ans", t == 1 || roll(0, 8) == 0 ? std::string("x1\n") : std::to_string(roll(-1, 1)) + "\n");
        }
    }
    // di9 stands before di10, so the row order checked later is the natural one, not the plain
    // order of characters, which would put di10 first.
    for (const char* who : {"ann", "bo", "cy", "di9", "di10"}) {
        g.people.push_back(who);
        for (const std::string& t : g.tests) {
            int form = roll(0, 9);
            if (form == 0) continue;  // no answer
            std::string body;
            // The sets must be on disk by now, since solve reads them. Its exit status is not
            // looked at: for a set it cannot solve, the answer is whatever it printed to standard
            // output.
            if (moves && roll(0, 2) == 0) body = jury(dir, {"solve", checker, (dir / "sets" / t).string()}).out;  // optimal
            else if (moves) body = moves_text(rng, 6, letters);
            else if (checker == "sightcheck" && roll(0, 2) == 0) body = got(dir / "sets" / t / "zad1.kom");  // as steep as the reference
            else if (checker == "sightcheck") body = std::to_string(roll(0, 7)) + " " + std::to_string(roll(0, 8)) + "\n";
            else body = roll(0, 8) == 0 ? "nope\n" : std::to_string(roll(-1, 1)) + "\n";
            // Form 1 puts the answer in a folder named for the test; forms 2 to 9 name the file
            // itself for the test. Both layouts therefore occur in one contest.
            fs::path file = form == 1 ? dir / "answers" / who / t / (moves || checker == "sightcheck" ? "zad" + task + ".res" : "a.out")
                                      : dir / "answers" / who / (t + (checker == "numcheck" ? ".out" : ".res"));
            put(file, body);
            g.answers[{who, t}] = file.string();
        }
    }
    return g;
}

// What explain gives the same answer in a copy of its set: the score a table writes, and whether the other side differs.
std::pair<std::string, bool> in_a_copy(const fs::path& dir, const Generated& g, const std::string& who, const std::string& test,
                                       bool sound) {
    // The folder is reused by each call, so it is emptied first: an answer left from the previous
    // cell would otherwise be judged for a contestant who gave none.
    const fs::path copy = dir / "copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy(dir / "sets" / test, copy);
    auto it = g.answers.find({who, test});
    const bool answered = it != g.answers.end();
    std::vector<std::string> args = {"explain"};
    if (sound) args.push_back("--sound");
    e2e::Outcome o;
    if (g.checker == "numcheck") {
        // numcheck is given its files by name, so with no answer there is nothing to explain.
        // Validating the reference still tells a set at fault from a missing answer, and the fault
        // wins, as it does in the table.
        if (!answered) {
            o = jury(dir, {"validate", "numcheck", (copy / "ref.ans").string()});
            return {o.status == 2 ? "fault" : "none", false};
        }
        args.insert(args.end(), {"numcheck", (copy / "ref.ans").string(), it->second});
    } else {
        const std::string task = g.checker == "sightcheck" ? "1" : g.checker == "movecheck4" ? "4" : "3";
        // Whatever the answer was called under answers/, it takes the set's own .res name here.
        if (answered) fs::copy_file(it->second, copy / ("zad" + task + ".res"));
        args.insert(args.end(), {g.checker, copy.string()});
    }
    o = jury(dir, args);
    // The leading newline ties the match to the start of a line.
    const bool differs = o.out.find("\ntask: differs") != std::string::npos;
    // Status 1 covers both a rejected answer and a missing one, so `answered` has to separate "0"
    // from "none". A status of 2 gives "fault" whether or not there was an answer.
    switch (o.status) {
    case 0: return {"10", differs};
    case 1: return {answered ? "0" : "none", differs};
    case 2: return {"fault", differs};
    default: return {"failed", false};
    }
}

class Cells : public testing::TestWithParam<std::string> {};

// Each cell is what explain gives that answer in a copy of its set, with and
// without --sound, and the output is the same bytes whatever the workers.
TEST_P(Cells, AreWhatExplainGivesInACopyOfTheSet) {
    e2e::Folder folder;
    const fs::path dir = folder.path();
    const Generated g = generate(dir, GetParam(), 30);
    for (bool sound : {false, true}) {
        std::vector<std::string> args = {"explain", g.checker, "sets", "--answers", "answers", "--table", "t.csv",
                                         "--report", "r.html"};
        if (sound) args.insert(args.begin() + 1, "--sound");
        std::vector<std::string> one = args, three = args;
        one.insert(one.end(), {"--jobs", "1"});
        three.insert(three.end(), {"--jobs", "3"});
        e2e::Outcome o = jury(dir, one);
        // Read before the next run, which writes to the same two names.
        const std::string table = got(dir / "t.csv"), report = got(dir / "r.html");
        e2e::Outcome o3 = jury(dir, three);
        EXPECT_EQ(o3.out, o.out);
        EXPECT_EQ(o3.status, o.status);
        EXPECT_EQ(got(dir / "t.csv"), table);
        EXPECT_EQ(got(dir / "r.html"), report);
        e2e::Outcome all = jury(dir, args);
        EXPECT_EQ(all.out, o.out);
        EXPECT_EQ(got(dir / "t.csv"), table);

        std::vector<std::string> rows = split(table, '\n');
        ASSERT_EQ(rows.size(), g.people.size() + 1) << table;
        std::vector<std::string> header = split(rows[0], ',');
        // The contestant, one column per test, the accepted count and the differing tests. These
        // size checks are assertions because the indexing below relies on them.
        ASSERT_EQ(header.size(), g.tests.size() + 3);
        bool fault = false, failed = false;
        // Fresh for each pass, so all four kinds must turn up both with and without --sound.
        std::set<std::string> kinds;
        for (std::size_t c = 0; c < g.people.size(); ++c) {
            std::vector<std::string> row = split(rows[c + 1], ',');
            ASSERT_EQ(row.size(), g.tests.size() + 3) << rows[c + 1];
            EXPECT_EQ(row[0], g.people[c]);
            std::string differs;
            int accepted = 0;
            for (std::size_t t = 0; t < g.tests.size(); ++t) {
                auto [score, other] = in_a_copy(dir, g, g.people[c], g.tests[t], sound);
                EXPECT_EQ(row[t + 1], score) << g.people[c] << " on " << g.tests[t] << (sound ? " with --sound" : "");
                if (other) differs += (differs.empty() ? "" : " ") + g.tests[t];
                accepted += score == "10";
                kinds.insert(score);
                fault = fault || score == "fault";
                failed = failed || score == "failed";
            }
            EXPECT_EQ(row[g.tests.size() + 1], std::to_string(accepted));
            EXPECT_EQ(row[g.tests.size() + 2], differs) << g.people[c] << (sound ? " with --sound" : "");
        }
        // A failed check outranks a set at fault: 3, then 2, then 0. Rejected and missing answers
        // leave the status at 0.
        EXPECT_EQ(o.status, failed ? 3 : fault ? 2 : 0) << o.out;
        // The contest holds every kind of cell, so the comparison has something to compare.
        for (const char* score : {"10", "0", "none", "fault"}) EXPECT_TRUE(kinds.count(score)) << g.checker << ": no " << score << "\n" << table;
        EXPECT_EQ(split(o.out, '\n').size(), g.people.size() + 1) << o.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Checkers, Cells, testing::Values("sightcheck", "movecheck4", "movecheck3", "numcheck"));

// A contestant whose name a table must quote; Windows names hold no double quote.
const bool windows = e2e::launched();
const std::string who = windows ? "b,'x'" : "b,\"x\"";
const std::string who_in_csv = windows ? "\"b,'x'\"" : "\"b,\"\"x\"\"\"";
const std::string who_in_html = windows ? "b,'x'" : "b,&quot;x&quot;";

// A small contest of task 4 with every kind of cell.
fs::path small_contest(const fs::path& dir) {
    // The longest run of the target that keeps its order in the start has two elements (4 2, or 3
    // 5), so the fewest count is 5 - 2 = 3, the reference of sets 1 and 10.
    const std::string dat = "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n";
    put(dir / "sets/1/zad4.dat", dat);
    put(dir / "sets/1/zad4.kom", "3\r\n");
    put(dir / "sets/2/zad4.dat", dat);
    put(dir / "sets/2/zad4.kom", "5\r\n");  // not below N: at fault
    put(dir / "sets/10/zad4.dat", dat);
    put(dir / "sets/10/zad4.kom", "3\r\n");
    put(dir / "answers/ann/1.res", "3\r\nR 1\r\nR 3\r\nR 5\r\n");      // the fewest, right
    // The moves turn 3 1 4 5 2 into 2 3 1 4 5, then 4 2 3 1 5, and the last leaves that as it is.
    // The target has 1 before 3, so the count is right and the final order is not.
    put(dir / "answers/ann/10.res", "3\r\nL 2\r\nL 4\r\nr 5\r\n");     // the checker accepts, the truth does not
    put(dir / "answers/ann/2.res", "1\r\n");
    // Ends as 2 4 3 1 5, with even the front moves in the wrong order, so checker and truth both
    // reject it.
    put(dir / "answers" / who / "1/zad4.res", "3\r\nL 4\r\nL 2\r\nr 5\r\n");  // the folder form
    fs::create_directories(dir / "answers" / who / "10.res");              // not a file
    fs::create_directories(dir / "answers/notes");                       // no contestant's
    put(dir / "answers/readme.txt", "hi\n");
    return dir;
}

TEST(Contest, LinesTableAndStatus) {
    e2e::Folder folder;
    const fs::path dir = small_contest(folder.path());
    e2e::Outcome o = jury(dir, {"explain", "movecheck4", "sets", "--answers", "answers", "--table", "t.csv"});
    EXPECT_EQ(o.status, 3) << o.out << o.err;
    EXPECT_EQ(o.out,
              std::string("ann: 2 of 3 accepted (1 at fault); the task's truth gives the other verdict on 10\n") +
                  who + ": 0 of 3 accepted (1 at fault, 1 failed); the task's truth agrees\n"
              "3 tests, 2 contestants: 1 set at fault (2)\n");
    EXPECT_NE(o.err.find("answers/notes is no contestant's folder"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("answers/readme.txt is no contestant's folder"), std::string::npos) << o.err;
    EXPECT_EQ(got(dir / "t.csv"),
              std::string("contestant,1,2,10,accepted tests,truth differs on\r\n"
                          "ann,10,fault,10,2,10\r\n") +
                  who_in_csv + ",0,fault,failed,0,\r\n");
    // The .tsv name selects tabs, LF line ends and an unquoted name. With --sound the truth fills
    // the cells, so ann's 10 on test 10 becomes 0 and her accepted count drops from 2 to 1.
    e2e::Outcome tsv = jury(dir, {"explain", "--sound", "movecheck4", "sets", "--answers", "answers", "--table", "t.tsv"});
    EXPECT_EQ(got(dir / "t.tsv"),
              std::string("contestant\t1\t2\t10\taccepted tests\tchecker differs on\n"
                          "ann\t10\tfault\t0\t1\t10\n") +
                  who + "\t0\tfault\tfailed\t0\t\n");
    // Without the stray answer: every check gave a verdict, and one set is at fault.
    fs::remove_all(dir / "answers" / who / "10.res");
    o = jury(dir, {"explain", "movecheck4", "sets", "--answers", "answers"});
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find(who + ": 0 of 3 accepted (1 without an answer, 1 at fault)"), std::string::npos) << o.out;
    // ann's answer to test 2 stays behind without a set, and the status is still 0.
    fs::remove_all(dir / "sets/2");
    o = jury(dir, {"explain", "movecheck4", "sets", "--answers", "answers"});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("2 tests, 2 contestants: no set at fault"), std::string::npos) << o.out;
}

TEST(Contest, ReportHoldsEveryTestRowAndExplanation) {
    e2e::Folder folder;
    const fs::path dir = small_contest(folder.path());
    e2e::Outcome o = jury(dir, {"explain", "movecheck4", "sets", "--answers", "answers", "--report", "r.html"});
    EXPECT_EQ(o.status, 3) << o.err;
    const std::string page = got(dir / "r.html");
    for (const std::string& test : {std::string("id=\"t1\""), std::string("id=\"t2\""), std::string("id=\"t3\""),
                                    std::string("id=\"c1\""), std::string("id=\"c2\""), std::string("class=\"moves\""),
                                    std::string("validation: at fault"),
                                    std::string("the task's truth: the fewest count is 3"), who_in_html})
        EXPECT_NE(page.find(test), std::string::npos) << test;
    EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));  // no address but the SVG namespace
    // Every cell's link leads to an explanation on the page.
    std::regex link("href=#e([0-9]+)>");
    std::size_t links = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_NE(page.find("id=\"e" + (*it)[1].str() + "\""), std::string::npos) << (*it)[0];
    // Three tests by two contestants: the cells at fault, failed or without an answer have an
    // explanation too.
    EXPECT_EQ(links, 6u);
    EXPECT_NE(page.find("class=\"a d\"><a href=#e"), std::string::npos);  // the cell where the truth differs, marked
}

TEST(Contest, OneAnswerApartFromItsSet) {
    e2e::Folder folder;
    const fs::path dir = small_contest(folder.path());
    e2e::Outcome o = jury(dir, {"explain", "movecheck4", "sets/1", "--answer", "answers/ann/10.res"});
    // Without --sound the status follows the checker, which accepts this answer, while the "task:
    // differs" line reports the truth. The lower-case r counts as a back move.
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("front moves 2 4; back moves 5"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("task: differs"), std::string::npos) << o.out;
    o = jury(dir, {"explain", "--svg", "m.svg", "movecheck4", "sets/1", "--answer", "answers/ann/1.res"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const std::string svg = got(dir / "m.svg");
    for (const char* part : {"<g class=\"start\">", "<g class=\"target\">", "<g class=\"answer\">", "class=\"kept\"",
                             "class=\"back\"", "the fewest count 3"})
        EXPECT_NE(svg.find(part), std::string::npos) << part << "\n" << svg;
}

// Bad input: a clear error, and nothing written in part.
TEST(Contest, BadInputWritesNothingHalf) {
    e2e::Folder folder;
    const fs::path dir = small_contest(folder.path());
    struct Row {
        std::vector<std::string> args;
        std::string says;
    };
    fs::create_directories(dir / "a-folder");
    // The same test name under two set folders, for the row that expects a clash.
    put(dir / "twice/x/1/zad4.dat", "1\r\n1\r\n1\r\n");
    put(dir / "twice/y/1/zad4.dat", "1\r\n1\r\n1\r\n");
    for (const Row& r : {
             Row{{"explain", "movecheck4", "sets", "--answers", "answers", "--table", "no/such/t.csv"}, "cannot write no/such/t.csv"},
             Row{{"explain", "movecheck4", "sets", "--answers", "answers", "--report", "a-folder"}, "cannot write a-folder"},
             Row{{"explain", "movecheck4", "sets", "--answers", "nowhere", "--table", "t.csv"}, "--answers nowhere: not a folder"},
             Row{{"explain", "movecheck4", "twice/x", "twice/y", "--answers", "answers", "--table", "t.csv"},
                 "two tests named 1: twice/x/1 and twice/y/1"},
             Row{{"explain", "movecheck4", "sets", "--table", "t.csv"}, "--table needs --answers DIR"},
             Row{{"explain", "movecheck4", "sets", "--answers"}, "--answers needs DIR"},
             Row{{"explain", "movecheck4", "sets", "--answers", "answers", "--jobs", "0"}, "--jobs takes a whole number from 1 to 1024"},
             Row{{"explain", "movecheck4", "sets", "--jobs", "2"}, "--jobs spreads a contest's checks"},
             Row{{"explain", "movecheck4", "sets", "--answer", "answers/ann/1.res"}, "--answer judges one answer against one set"},
         }) {
        // The rows share one folder, so anything a row leaves behind also fails the checks of the
        // rows after it.
        e2e::Outcome o = jury(dir, r.args);
        EXPECT_EQ(o.status, 3) << r.says;
        EXPECT_NE(o.err.find(r.says), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir / "t.csv")) << r.says;
        EXPECT_FALSE(fs::exists(dir / "no"));
        EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

}  // namespace
