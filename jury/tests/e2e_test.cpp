// The jury tool as a person runs it: `explain` and `validate` on real task
// file sets, checked for the exit status, the kind of reason and its key
// values (not the whole wording), and output a terminal shows as it is.
#include "harness.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "by_name.h"

using e2e::text;

namespace {

// One case of the Jury test: the files placed for the run, the command line, the exit status
// wanted and the fragments looked for in standard output. The fragments are searched one by one,
// so their order in the list does not matter. An empty list leaves just the status and the rule on
// printable lines to be checked.
struct Told {
    std::string name;
    std::vector<e2e::File> files;
    std::vector<std::string> args;
    // For explain and validate, 0 means accepted or sound (warnings included), 1 rejected, 2 the
    // jury's own files at fault, and 3 that no verdict was reached, as with a bad command line.
    // Rows that run the testlib command expect testlib's own codes instead, where 3 is a jury
    // failure.
    int status;
    std::vector<std::string> says;  // each must appear in standard output
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message; without it a struct is shown as raw bytes.
void PrintTo(const Told& t, std::ostream* os) { *os << t.name; }

// Holds no state. It exists so that one test body can serve several tables: each
// INSTANTIATE_TEST_SUITE_P on Jury below runs Tells once for each of its rows.
class Jury : public testing::TestWithParam<Told> {};

// Runs the tool once per row, checks the status and the fragments, then goes over the whole output
// line by line. A row thus also proves that bytes taken from a broken input file reach the
// terminal only in escaped form.
TEST_P(Jury, Tells) {
    const Told& t = GetParam();
    e2e::Outcome o = e2e::run({.name = t.name, .files = t.files, .args = t.args});
    // Both streams are added to the message, since a wrong status is most often explained by what
    // the tool wrote to standard error.
    EXPECT_EQ(o.status, t.status) << o.out << o.err;
    for (const std::string& s : t.says) EXPECT_NE(o.out.find(s), std::string::npos) << "no \"" << s << "\" in\n" << o.out;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 1000u);
        // The unsigned type matters: where plain char is signed, a byte such as 0xFF would be
        // shown as -1 and not as 255. getline removes the LF alone, so a CR or a tab in the output
        // fails here too. That is why the output of solve, which has CR LF line ends, is compared
        // in a test of its own.
        for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "byte " << int(c) << " in " << e2e::printable(line);
    }
}

// The "." is the folder the run starts in, where the row's files lie, so the expected messages
// name them as ./zad1.dat and the like. These two helpers suit the checkers that find a set by its
// file names; numcheck takes file names and has its own argument lists further down.
std::vector<std::string> explain(const char* checker) { return {"explain", checker, "."}; }
std::vector<std::string> validate(const char* checker) { return {"validate", checker, "."}; }

// Task 1: the worked example's heights and reference pair, and an answer.
std::vector<e2e::File> task1(std::string res, std::string dat = "5\n0 1 4 6 8\n", std::string kom = "1 3\n") {
    // The answer is the first parameter and the data and reference have defaults, so a row can
    // vary the answer alone. With those defaults the reference pair 1 3 joins heights 0 and 4, a
    // rise of 4 over 2 positions.
    return {text("zad1.dat", dat), text("zad1.kom", kom), text("zad1.res", res)};
}

// Two products are compared for the slope, each rise times the other pair's distance: answer 1 2
// gives |1 - 0| * 2 = 2, the reference |4 - 0| * 1 = 4, so they differ. For the sight of 3 5 over
// position 4, (8 - 4) * 1 = 4 must exceed (6 - 4) * 2 = 4 and does not; with height 5 the right
// side is 2 and the pair passes. In slope_wrapped, 1073741823 * 4 = 4294967292, which is -4 in 32
// bits. A missing or broken answer counts against the contestant, hence status 1.
INSTANTIATE_TEST_SUITE_P(Sight, Jury, testing::Values(
    Told{"passed", task1("3 5", "5 0 1 4 5 8"), explain("sightcheck"), 0,
         {"zad1.dat: n = 5; heights 0 1 4 5 8", "zad1.res: a1 = 3, b1 = 5", "verdict: accepted", "reason: passed:"}},
    Told{"sight", task1("3 5"), explain("sightcheck"), 1,
         {"verdict: rejected", "reason: sight:", "position 4 (height 6)", "4 is not greater than 4", "1 of 1 positions"}},
    Told{"sight_counts_every_blocking_position", task1("1 4", "5 0 10 10 3 4", "4 5"), explain("sightcheck"), 1,
         {"reason: sight:", "position 2 (height 10)", "2 of 2 positions"}},
    Told{"range", task1("0 2"), explain("sightcheck"), 1, {"reason: range:", "a1 = 0, b1 = 2", "n = 5"}},
    Told{"slope", task1("1 2"), explain("sightcheck"), 1, {"reason: slope:", "= 2 differs", "= 4"}},
    Told{"slope_wrapped", task1("6 7", "7 0 0 0 0 4 0 1073741823", "1 5"), explain("sightcheck"), 1,
         {"reason: slope:", "= -4 differs", "= 4", "wrapped at 32 bits", "4294967292"}},
    Told{"missing_answer", {text("zad1.dat", "5 0 1 4 6 8"), text("zad1.kom", "1 3")}, explain("sightcheck"), 1,
         {"the file is missing", "reason: range:"}},
    Told{"answer_stops_at_a_letter", task1("3x 5"), explain("sightcheck"), 1,
         {"no second number at byte 1: \"x 5\"", "reason: range:"}},
    Told{"answer_bytes_escaped", task1("3\x01\xFF"), explain("sightcheck"), 1, {"\"\\x01\\xFF\""}}),
    ByName());

INSTANTIATE_TEST_SUITE_P(SightJury, Jury, testing::Values(
    Told{"missing_reference", {text("zad1.dat", "5 0 1 4 6 8"), text("zad1.res", "3 5")}, explain("sightcheck"), 2,
         {"fault: ./zad1.kom: missing", "reason: jury:"}},
    Told{"missing_data", {text("zad1.kom", "1 3"), text("zad1.res", "3 5")}, validate("sightcheck"), 2,
         {"fault: ./zad1.dat: missing"}},
    Told{"empty_data", task1("3 5", ""), validate("sightcheck"), 2, {"no number where n is read"}},
    Told{"n_zero", task1("3 5", "0"), validate("sightcheck"), 2,
         {"n = 0 is outside 1..5504", "the reference pair a2 = 1, b2 = 3 is not within 1 <= a2 < b2 <= n = 0"}},
    Told{"n_past_table", task1("3 5", "5505 1 2"), validate("sightcheck"), 2, {"n = 5505 is outside 1..5504"}},
    // No height is read past the table: what was read is told without one.
    Told{"n_past_table_explained", task1("3 5", "5505 1 2"), explain("sightcheck"), 2, {"n = 5505 is outside 1..5504"}},
    Told{"n_far_past_table_explained", task1("3 5", "2147483647 1 2"), explain("sightcheck"), 2,
         {"n = 2147483647 is outside 1..5504"}},
    Told{"n_far_past_table_judged", task1("3 5", "383\r541 1 2"), {"testlib", "sightcheck", "zad1.dat", "zad1.res", "zad1.kom"},
         3, {}},
    Told{"fewer_heights", task1("3 5", "5\n0 1 4"), validate("sightcheck"), 2,
         {"byte 7 (line 2, column 6)", "holds only 3 of the n = 5 heights"}},
    Told{"malformed_height", task1("3 5", "5\n0 1 x 5 8"), validate("sightcheck"), 2, {"holds only 2 of the n = 5"}},
    Told{"reference_past_table", task1("3 5", "5 0 1 4 6 8", "1 6000"), validate("sightcheck"), 2,
         {"outside the table's positions 0..5504"}},
    Told{"reference_reversed", task1("3 5", "5 0 1 4 6 8", "3 1"), validate("sightcheck"), 2,
         {"a2 = 3, b2 = 1 is not within 1 <= a2 < b2 <= n = 5"}},
    Told{"reference_blocked", task1("1 2", "5 0 1 4 6 8", "3 5"), explain("sightcheck"), 2,
         {"fails the sight condition itself", "position 4"}},
    Told{"empty_reference", task1("3 5", "5 0 1 4 6 8", ""), validate("sightcheck"), 2, {"holds no reference pair"}},
    Told{"cr_inside_a_number", task1("1 2", "1\r5\n1 4 9 16 25 36 49 64 81 100 121 144 169 196 225", "1 2"),
         validate("sightcheck"), 0, {"warning: ./zad1.dat: byte 1", "a CR byte inside a number", "sound"}},
    Told{"overflow_and_text_after", task1("1 2", "2 99999999999 5", "1 2"), validate("sightcheck"), 0,
         {"byte 11", "overflows 32 bits", "text after the last number read", "\"5\"", "sound"}}),
    ByName());

const std::string example_data = "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n";
// Three entries: 2 and then 4 to the front, 5 to the back. It fits the contest checker's
// conditions for example_data but does not really produce the target, which the Truth table below
// makes use of. Its length is 3 + 3 * 5 = 18 bytes, the offset expected in the row named end.
const std::string example_answer = "3\r\nL 2\r\nL 4\r\nr 5\r\n";

std::vector<e2e::File> task4(std::string res, std::string kom = "3\r\n", std::string dat = example_data) {
    // The parameters run answer, reference, data, from the one that varies most to the one that
    // varies least. All three are strings, so the compiler will not notice two of them swapped.
    return {text("zad4.dat", dat), text("zad4.kom", kom), text("zad4.res", res)};
}

// The checker compares moved elements with the ends of the target. Of two front moves the later
// one ends up outermost, so front move 1 belongs at position 2: with L 4 before L 2 it is 4, where
// the target 4 2 1 3 5 holds 2. A single back move belongs at the last position, so R 2 against
// the target 1 2 3 fails at position 3. Each row is built to stop at one kind of reason, and the
// lower-case letters in the answers are accepted like the capitals.
INSTANTIATE_TEST_SUITE_P(Moves, Jury, testing::Values(
    Told{"passed", task4(example_answer), explain("movecheck4"), 0,
         {"zad4.dat: N = 5; target 4 2 1 3 5", "zad4.kom: best count 3", "front moves 2 4; back moves 5",
          "reason: passed:"}},
    Told{"passed_task3", {text("zad3.dat", example_data), text("zad3.kom", "3"), text("zad3.res", "3\r\np 2\r\nP 4\r\nK 5\r\n")},
         explain("movecheck3"), 0, {"reason: passed:"}},
    Told{"front", task4("3\r\nL 4\r\nL 2\r\nr 5\r\n"), explain("movecheck4"), 1,
         {"reason: front:", "front move 1 is the element 4", "position 2 of the target holds 2"}},
    Told{"count", task4(example_answer, "2"), explain("movecheck4"), 1, {"reason: count:", "declares 3 moves, the reference 2"}},
    Told{"prefix", task4("1\r\nr 3\r\n", "1", "3\r\n1 2 3\r\n3 1 2\r\n"), explain("movecheck4"), 1,
         {"reason: prefix:", "the first 1 positions", "0 front moves"}},
    Told{"back", task4("1\r\nr 2\r\n", "1", "3\r\n3 1 2\r\n1 2 3\r\n"), explain("movecheck4"), 1,
         {"reason: back:", "back move 1 is the element 2, but position 3 of the target holds 3"}},
    Told{"element", task4("1\r\nr 0\r\n", "1"), explain("movecheck4"), 1, {"reason: element:", "back move 1 names the element 0"}},
    Told{"end", task4(example_answer + "\r\n"), explain("movecheck4"), 1,
         {"reason: end:", "the last of the 3 entries at byte 18: \"\\r\\n\""}},
    Told{"malformed_move", task4("3\r\nL 2x\r\n"), explain("movecheck4"), 1,
         {"reason: unreadable:", "not a number at byte 5: \"2x\\r\\n\""}},
    Told{"count_past_16_bits", task4("70000\r\n"), explain("movecheck4"), 1, {"reason: limit:", "70000"}},
    Told{"entries_without_moves", task4("3\r\nX 5\r\n"), explain("movecheck4"), 1,
         {"3 entries record no move (the first at byte 3: \"X 5", "reason: end:"}},
    Told{"missing_answer", {text("zad4.dat", example_data), text("zad4.kom", "3")}, explain("movecheck4"), 1,
         {"reason: unreadable: the answer file is missing or cannot be opened"}}),
    ByName());

// The strict reading reports Pascal's run-time errors: 2 for a file not found, 106 for a malformed
// number, 201 for an index outside its range, here a length of 10001 where the table ends at
// 10000. In lf_line_ends, skipping the rest of N's line swallows both sequences, so the target's
// positions hold 0. The byte 0x1A ends a text file, so the 3 behind it in blank_reference is not
// read. In token_cut, 31 zeros and "12" make 33 characters: the first 32 read as 1, the leftover 2
// is the next number, and the target is 1 2 3.
INSTANTIATE_TEST_SUITE_P(MovesJury, Jury, testing::Values(
    Told{"missing_data", {text("zad4.kom", "3"), text("zad4.res", example_answer)}, explain("movecheck4"), 2,
         {"fault: ./zad4.dat: the strict reading stops with run-time error 2"}},
    Told{"malformed_data", task4(example_answer, "3", "3\r\n1 12a 3\r\n"), validate("movecheck4"), 2,
         {"./zad4.dat: byte 5 (line 2, column 3): the strict reading stops with run-time error 106", "\"12a"}},
    Told{"length_past_table", task4(example_answer, "3", "10001\r\n1 2\r\n"), validate("movecheck4"), 2,
         {"run-time error 201"}},
    // What was read is told from the table alone, never past it.
    Told{"length_past_table_explained", task4(example_answer, "3", "10001\r\n1 2\r\n"), explain("movecheck4"), 2,
         {"run-time error 201"}},
    Told{"length_past_table_explained_soundly", task4(example_answer, "3", "10001\r\n1 2\r\n"),
         {"explain", "--sound", "movecheck4", "."}, 2, {"run-time error 201"}},
    Told{"length_far_past_table_judged", task4(example_answer, "3", "40000\r\n1 2P\r\n"),
         {"testlib", "movecheck4", "zad4.dat", "zad4.res", "zad4.kom"}, 3, {}},
    Told{"malformed_reference", task4(example_answer, "$"), validate("movecheck4"), 2,
         {"./zad4.kom: byte 0", "run-time error 106"}},
    Told{"lf_line_ends", task4(example_answer, "1", "3\n1 2 3\n1 2 3\n"), validate("movecheck4"), 2,
         {"position 1 of the target holds 0", "text after N on its line is skipped", "LF alone"}},
    Told{"repeated_element", task4(example_answer, "1", "3\r\n1 2 3\r\n1 1 3\r\n"), validate("movecheck4"), 2,
         {"position 2 of the target holds 1, which it already holds"}},
    Told{"empty_reference", task4(example_answer, ""), validate("movecheck4"), 2, {"./zad4.kom: holds no number"}},
    Told{"blank_reference", task4(example_answer, " \r\n\x1A 3"), explain("movecheck4"), 2,
         {"fault: ./zad4.kom: holds no number", "reason: jury:"}},
    Told{"reference_not_below_n", task4(example_answer, "5"), validate("movecheck4"), 2,
         {"./zad4.kom: the best count 5 is not below N = 5"}},
    Told{"empty_sequence", task4("0\r\n", "0", "0\r\n"), validate("movecheck4"), 2, {"N = 0"}},
    Told{"text_after_n", task4(example_answer, "3", "5 7 7\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), validate("movecheck4"), 0,
         {"warning: ./zad4.dat: byte 2 (line 1, column 3): text after N on its line is skipped", "sound"}},
    Told{"text_after_the_target", task4(example_answer, "3 moves\r\n", example_data + "junk"), validate("movecheck4"), 0,
         {"zad4.dat: byte 25 (line 4, column 1): text after the last number read", "\"junk\"",
          "zad4.kom: byte 2", "text after the best count on its line is skipped", "sound"}},
    Told{"token_cut", task4(example_answer, "1", "3\r\n2 1 3\r\n" + std::string(31, '0') + "12 3\r\n"),
         validate("movecheck4"), 0, {"a token longer than 32 characters is cut", "sound"}}),
    ByName());

// Where the contest's checker and the task's truth agree, and where they
// part: each set through explain, explain --sound and validate (and
// validate --sound where the truth judges the jury's files otherwise).
struct Parting {
    std::string name;
    std::vector<e2e::File> files;
    const char* checker;
    int exact;                        // explain's exit status, the contest checker's verdict
    std::string exact_kind;           // its reason's kind
    // Compared as a prefix, and its first 12 characters are compared again with the --sound run.
    // That is just enough to tell "task: agrees" from "task: differ", so a row's text must be at
    // least that long.
    std::string task;                 // the start of explain's task: line
    int sound;                        // explain --sound's exit status, the truth's verdict
    std::string sound_kind;
    int valid;                        // validate's exit status
    std::vector<std::string> says;    // in validate's output
    // The value -1 means that validate --sound must give the same status as valid and the same
    // fragments as says. Any other value, 0 included, switches the test to this status and to
    // says_sound; both have to be set together, or the second run's text goes unchecked.
    int valid_sound = -1;             // validate --sound's, where it differs
    std::vector<std::string> says_sound = {};
};

// Makes a failure name the row, as for Told.
void PrintTo(const Parting& p, std::ostream* os) { *os << p.name; }

// Kept apart from Jury because its rows carry the results of four runs and not of one.
class Truth : public testing::TestWithParam<Parting> {};

// Returns the first line of out that starts with head, without its line end, or an empty string if
// there is none. The empty result makes the comparisons in the caller fail with a readable
// message, where a substr on a position not found would throw.
std::string line_of(const std::string& out, const std::string& head) {
    // Searching for head behind an LF finds it at the start of a line only, so the same words in
    // the middle of a sentence do not count.
    std::size_t at = out.find("\n" + head);
    // The very first line has no LF before it and needs this check of its own. It comes after the
    // search and overrides it, so that the first line wins over a later one with the same head.
    if (out.compare(0, head.size(), head) == 0) at = 0;
    else if (at != std::string::npos) ++at;
    else return "";
    // If the last line has no LF, find gives npos and the count becomes very large; substr then
    // stops at the end of the text.
    return out.substr(at, out.find('\n', at) - at);
}

// Four runs over the same files: explain and validate, each without and with --sound. The plain
// runs must follow the contest checker, the --sound runs the task's truth, and the task: line of
// either explain run must say whether the two agree.
TEST_P(Truth, TellsBothVerdictsAndWhereTheyPart) {
    const Parting& p = GetParam();
    e2e::Outcome exact = e2e::run({.name = p.name, .files = p.files, .args = {"explain", p.checker, "."}});
    EXPECT_EQ(exact.status, p.exact) << exact.out << exact.err;
    // The 8 is the length of "reason: " and the 1 is for the colon after the kind. Including the
    // colon keeps a kind from matching a longer one that begins with the same letters.
    EXPECT_EQ(line_of(exact.out, "reason: ").substr(0, 8 + p.exact_kind.size() + 1), "reason: " + p.exact_kind + ":")
        << exact.out;
    EXPECT_EQ(line_of(exact.out, "task: ").substr(0, p.task.size()), p.task) << exact.out;
    // The exit status now stands for the truth's verdict. Where the task: line says they differ,
    // status and kind here are the other side's, for instance 0 and passed above against 1 and
    // replay here.
    e2e::Outcome sound = e2e::run({.name = p.name, .files = p.files, .args = {"explain", "--sound", p.checker, "."}});
    EXPECT_EQ(sound.status, p.sound) << sound.out << sound.err;
    EXPECT_EQ(line_of(sound.out, "reason: ").substr(0, 8 + p.sound_kind.size() + 1), "reason: " + p.sound_kind + ":")
        << sound.out;
    // The task: line tells the other side: both lines agree or part alike.
    EXPECT_EQ(line_of(sound.out, "task: ").substr(0, 12), p.task.substr(0, 12)) << sound.out;
    e2e::Outcome valid = e2e::run({.name = p.name, .files = p.files, .args = {"validate", p.checker, "."}});
    EXPECT_EQ(valid.status, p.valid) << valid.out;
    // The fragments cover warnings as well as faults, so a row can demand that validate mentions
    // something it does not hold against the set, as reference_clear_in_32_bits does with status
    // 0.
    for (const std::string& s : p.says) EXPECT_NE(valid.out.find(s), std::string::npos) << "no \"" << s << "\" in\n" << valid.out;
    e2e::Outcome valid_sound = e2e::run({.name = p.name, .files = p.files, .args = {"validate", "--sound", p.checker, "."}});
    // Falls back to the plain run's status when the row gives no separate one. The loop below
    // makes the same choice for the fragments, and the two conditions must stay alike.
    EXPECT_EQ(valid_sound.status, p.valid_sound < 0 ? p.valid : p.valid_sound) << valid_sound.out;
    for (const std::string& s : p.valid_sound < 0 ? p.says : p.says_sound)
        EXPECT_NE(valid_sound.out.find(s), std::string::npos) << "no \"" << s << "\" in\n" << valid_sound.out;
    // What the truth finds in the jury's files is no line of explain's own without --sound.
    std::istringstream lines(exact.out);
    // The plain explain output is read again to make sure that the two points of view do not mix.
    for (std::string line; std::getline(lines, line);) {
        // The task: line is the one place where the truth may speak in a plain run, so it is left
        // out of the search.
        if (line.rfind("task: ", 0) == 0) continue;
        // These phrases come from findings that belong to the truth: the least number of moves,
        // the start as a rearrangement of the target, and unwrapped products. If the wording of
        // those messages changes, this list has to change with it, or the check passes without
        // testing anything.
        for (const char* s : {"fewest", "in some order", "exact arithmetic"}) {
            EXPECT_EQ(line.find(s), std::string::npos) << line;
        }
    }
}

// Start 2 1 3, target 1 2 3: moving 1 to the front is the one fewest answer.
const std::string swapped = "3\r\n2 1 3\r\n1 2 3\r\n";
// Start 2 1 4 3, target 1 2 3 4: two moves (1 to the front, 4 to the back).
const std::string two_swaps = "4\r\n2 1 4 3\r\n1 2 3 4\r\n";

// The truth replays the moves and compares the outcome with the target, while the contest checker
// looks at the ends and the counts. The worked example shows the gap: from 3 1 4 5 2, L 2 gives 2
// 3 1 4 5, L 4 gives 4 2 3 1 5, and moving 5 to the back changes nothing, but the target is 4 2 1
// 3 5. A reference count that is not the fewest is a fault of the jury's under the truth, so
// explain --sound ends in 2 even for an optimal answer.
INSTANTIATE_TEST_SUITE_P(MovesTruth, Truth, testing::Values(
    Parting{"both_accept", task4("1\r\nL 1\r\n", "1", swapped), "movecheck4", 0, "passed", "task: agrees", 0, "passed", 0,
            {"sound"}},
    Parting{"both_reject", task4("1\r\nL 2\r\n", "1", swapped), "movecheck4", 1, "prefix", "task: agrees", 1, "replay", 0,
            {"sound"}},
    // Moving 3 to the back of 2 1 3 leaves 2 1 3, but the target's two ends fit.
    Parting{"false_accept", task4("1\r\nR 3\r\n", "1", swapped), "movecheck4", 0, "passed", "task: differs", 1, "replay", 0,
            {"sound"}},
    Parting{"false_accept_task3", {text("zad3.dat", swapped), text("zad3.kom", "1"), text("zad3.res", "1\r\nK 3\r\n")},
            "movecheck3", 0, "passed", "task: differs", 1, "replay", 0, {"sound"}},
    // The worked example of the checker: 4 2 3 1 5 is what its moves give.
    Parting{"worked_example", task4(example_answer), "movecheck4", 0, "passed", "task: differs", 1, "replay", 0, {"sound"}},
    // An entry that records no move: the checker counts it, the truth lists one move.
    Parting{"entry_without_a_move", task4("2\r\nL 1\r\n", "2", two_swaps), "movecheck4", 0, "passed", "task: differs", 1,
            "listed", 0, {"sound"}},
    Parting{"element_moved_twice", task4("2\r\nL 1\r\nL 1\r\n", "2", two_swaps), "movecheck4", 1, "prefix",
            "task: agrees", 1, "repeat", 0, {"sound"}},
    Parting{"element_not_in_the_start", task4("1\r\nL 7\r\n", "1", swapped), "movecheck4", 1, "prefix", "task: agrees", 1,
            "element", 0, {"sound"}},
    // The reference above the fewest: the optimal answer is rejected.
    Parting{"reference_above_the_fewest", task4("1\r\nL 1\r\n", "2", swapped), "movecheck4", 1, "count", "task: differs",
            2, "jury", 2, {"fault: ./zad4.kom: the reference count 2 is above the fewest, 1: an optimal answer would be rejected"}},
    // Below it: only an answer that misses the target (3 2 1 gives 2 1 3) matches it.
    Parting{"reference_below_the_fewest", task4("1\r\nR 3\r\n", "1", "3\r\n3 2 1\r\n1 2 3\r\n"), "movecheck4", 0, "passed",
            "task: differs", 2, "jury", 2,
            {"fault: ./zad4.kom: the reference count 1 is below the fewest, 2: only answers that miss the target can match it"}},
    Parting{"start_not_the_targets_elements", task4("0\r\n", "0", "3\r\n1 2 4\r\n1 2 3\r\n"), "movecheck4", 0, "passed",
            "task: differs", 2, "jury", 2,
            {"fault: ./zad4.dat: the start is not the target's elements in some order: position 3 of the start holds 4, "
             "which the target does not hold"}},
    Parting{"start_holds_an_element_twice", task4("0\r\n", "0", "3\r\n1 1 3\r\n1 2 3\r\n"), "movecheck4", 0, "passed",
            "task: differs", 2, "jury", 2, {"position 2 of the start holds 1, which it already holds"}},
    // The checker's own fault is the truth's too.
    Parting{"reference_not_below_n", task4("1\r\nL 1\r\n", "3", swapped), "movecheck4", 2, "jury", "task: agrees", 2, "jury",
            2, {"the best count 3 is not below N = 3", "the reference count 3 is above the fewest, 1"}}),
    ByName());

// The order here is data, answer, reference, unlike task1, where the answer comes first. Every
// argument is given, because these rows depend on all three together.
std::vector<e2e::File> sight(std::string dat, std::string res, std::string kom) {
    return {text("zad1.dat", dat), text("zad1.res", res), text("zad1.kom", kom)};
}
// The pair 1 3 over -2147483648 -2147483648 2147483647 sees: exactly,
// 4294967295 is greater than 0; wrapped at 32 bits, -1 is not.
const std::string wrapping = "6\n-2147483648 -2147483648 2147483647 -2147483648 -1 2147483647\n";

// Each parting comes from a product that leaves the 32-bit range. In wrapping, the pair 4 6 over
// position 5 compares 4294967295 with 2147483647 * 2 = 4294967294: the first is greater, and
// wrapped they are -1 and -2, so it sees both ways. In wrap_accepts, the rise 1073741824 times the
// distance 4 is 4294967296, which wraps to the 0 of the flat reference 3 7. The last two rows have
// a reference that only one side accepts, so validate and validate --sound give different
// statuses.
INSTANTIATE_TEST_SUITE_P(SightTruth, Truth, testing::Values(
    Parting{"both_accept", sight("5 0 1 4 5 8", "3 5", "1 3"), "sightcheck", 0, "passed", "task: agrees", 0, "passed", 0,
            {"sound"}},
    Parting{"both_reject", sight("5 0 1 4 6 8", "3 5", "1 3"), "sightcheck", 1, "sight", "task: agrees", 1, "sight", 0,
            {"sound"}},
    // 1073741824 * 4 wraps to 0: as flat as the reference in 32 bits, not exactly.
    Parting{"wrap_accepts", sight("7 0 1073741824 5 1 1 1 5", "1 2", "3 7"), "sightcheck", 0, "passed", "task: differs", 1,
            "slope", 0, {"sound"}},
    // The reference 4 6 sees both ways; the answer 1 3 sees only exactly.
    Parting{"wrap_rejects", sight(wrapping, "1 3", "4 6"), "sightcheck", 1, "sight", "task: differs", 0, "passed", 0,
            {"sound"}},
    // The reference itself blocked in 32 bits, clear exactly: a fault of the
    // checker's, which the truth does not share.
    Parting{"reference_blocked_in_32_bits", sight(wrapping, "4 6", "1 3"), "sightcheck", 2, "jury", "task: differs", 0,
            "passed", 2,
            {"fault: ./zad1.kom: the reference pair fails the sight condition itself",
             "warning: ./zad1.kom: the reference pair fails the sight condition with the checker's 32-bit arithmetic, "
             "but sees by exact arithmetic"},
            0, {"sound"}},
    // The other way: 0 2147483647 0 sees in 32 bits ((2147483647 - 0) * 2 wraps to -2).
    Parting{"reference_clear_in_32_bits", sight("3\n0 2147483647 0\n", "1 2", "1 3"), "sightcheck", 1, "slope",
            "task: differs", 2, "jury", 0,
            {"warning: ./zad1.kom: the reference pair sees with the checker's 32-bit arithmetic, but not by exact "
             "arithmetic: position 2", "sound"},
            2, {"fault: ./zad1.kom: the reference pair fails the sight condition itself: position 2 (height 2147483647)"}}),
    ByName());

// An optimal answer in the checker's own format, and its count alone.
TEST(Solve, PrintsAnOptimalAnswerAndItsCount) {
    // One solve command with its full expected output. The output is compared whole, CR bytes
    // included, because it has to be an answer file that the checker can read.
    struct Row {
        std::vector<e2e::File> files;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Elements that are not moved keep their order and end up side by side, so the fewest moves
    // are N less the longest stretch of neighbours in the target that the start holds in the same
    // order. For 2 1 4 3 to 1 2 3 4 that stretch is 2 3, leaving 4 - 2 = 2 moves; for example_data
    // it has length 2, leaving 3. The answer and reference are empty or absent in these rows,
    // since solve works from the data file alone. Task 4's moves are written with L and R, task
    // 3's with P and K.
    for (const Row& r : {Row{task4("", "", swapped), {"solve", "movecheck4", "."}, 0, "1\r\nL 1\r\n"},
                         Row{task4("", "", two_swaps), {"solve", "movecheck4", "."}, 0, "2\r\nL 1\r\nR 4\r\n"},
                         Row{task4("", "", "3\r\n1 2 3\r\n1 2 3\r\n"), {"solve", "movecheck4", "."}, 0, "0\r\n"},
                         Row{task4("", "", example_data), {"solve", "--count", "movecheck4", "."}, 0, "3\r\n"},
                         Row{{text("zad3.dat", two_swaps)}, {"solve", "movecheck3", "."}, 0, "2\r\nP 1\r\nK 4\r\n"},
                         Row{task4("", "", "3\n2 1 3\n1 2 3\n"), {"solve", "--text", "movecheck4", "."}, 0, "1\r\nL 1\r\n"},
                         // At fault as validate says: nothing on standard output.
                         Row{task4("", "", "3\r\n1 2 4\r\n1 2 3\r\n"), {"solve", "movecheck4", "."}, 2, ""},
                         Row{task4("", "", "3\r\n2 1 3\r\n1 1 3\r\n"), {"solve", "movecheck4", "."}, 2, ""},
                         Row{task4("", "", "3\n2 1 3\n1 2 3\n"), {"solve", "movecheck4", "."}, 2, ""},
                         Row{{}, {"solve", "movecheck4", "."}, 2, ""},
                         Row{task1("3 5"), {"solve", "sightcheck", "."}, 3, ""}}) {
        // The folder gets just the row's files, so the row with none checks the case of a data
        // file that is not there at all.
        e2e::Outcome o = e2e::run({.name = "solve", .files = r.files, .args = r.args});
        EXPECT_EQ(o.status, r.status) << r.args[1] << " " << o.err;
        EXPECT_EQ(o.out, r.out) << r.args[1];
        // Status 2 must come with a message naming the data file. The sightcheck row ends in 3, a
        // refused command, and its message is compared in full among the Misuse rows.
        if (r.status == 2) {
            EXPECT_NE(o.err.find("fault: ./zad4.dat: "), std::string::npos) << o.err;
        }
    }
    // At fault only as bytes: it says so, as validate does.
    e2e::Outcome o = e2e::run({.name = "solve", .files = task4("", "", "3\n2 1 3\n1 2 3\n"), .args = {"solve", "movecheck4", "."}});
    EXPECT_EQ(o.status, 2);
    // The advice must be the last thing on standard error. It holds good for this very input: the
    // row with --text above solves the same three lines.
    EXPECT_TRUE(o.err.ends_with("at fault\njudges: reading each LF alone as CR LF, the data file is sound (solve --text)\n"))
        << o.err;
}

// The two files of a numcheck run: the reference number first, the contestant's second. The names
// are repeated in the argument lists below and in the expected messages, so they must be changed
// in all of these places together.
std::vector<e2e::File> pair(std::string first, std::string second) {
    return {text("first.txt", first), text("second.txt", second)};
}
// explain needs both files, since it compares the numbers they hold.
const std::vector<std::string> both = {"explain", "numcheck", "first.txt", "second.txt"};
// validate judges the jury's side alone, so second.txt is placed but not named; its content has no
// bearing on these rows.
const std::vector<std::string> first_only = {"validate", "numcheck", "first.txt"};

// Values are compared, not texts: 0xff and 255 are equal, and an empty answer reads as 0. An
// answer that is no number stops the check with status 3, while the same flaw in the reference is
// a fault of the jury's with status 2. In the far row, 17 << 20 = 17825792 spaces come first, so
// 42 takes two bytes, a space the next, and x lies at 17825795. That is past the first 16 MiB, so
// the message gives no line and column.
INSTANTIATE_TEST_SUITE_P(Numbers, Jury, testing::Values(
    Told{"equal", pair("0xff", " 255\r\n"), both, 0, {"FIRST (first.txt): 255", "SECOND (second.txt): 255", "reason: equal:"}},
    Told{"differ", pair("42", "43"), both, 1, {"reason: differ: FIRST holds 42, SECOND 43"}},
    Told{"answer_not_a_number", pair("42", "abc"), both, 3,
         {"SECOND (second.txt): not a number", "reason: stop: Runtime error 106 at 00020002", "\"abc\""}},
    Told{"answer_empty", pair("0", ""), both, 0, {"SECOND (second.txt): no number; reads as 0"}},
    Told{"reference_missing", {text("second.txt", "1")}, both, 2, {"fault: first.txt: no well-formed number"}},
    Told{"reference_empty", pair(" \r\n", "0"), first_only, 2, {"holds no number"}},
    Told{"reference_malformed", pair("12abc", "0"), first_only, 2, {"byte 0 (line 1, column 1)", "\"12abc\""}},
    Told{"reference_with_text_after", pair("42 and more", "0"), first_only, 0,
         {"warning: first.txt: byte 3", "text after the number", "sound"}},
    Told{"reference_with_text_far_after", pair(std::string(17 << 20, ' ') + "42 x", "0"), first_only, 0,
         {"warning: first.txt: byte 17825795 (lines are counted only in the first 16 MiB): text after the number"}},
    Told{"reference_token_cut", pair(std::string(32, '0') + "7", "0"), first_only, 0,
         {"a token longer than 32 characters", "sound"}}),
    ByName());

// Help asked for is an ordinary result: it goes to standard output with status 0, wherever the
// option stands and whether it is written as an option or as the help command. The rows with
// status 3 have no fragments, because the refusal is written to standard error; the CommandLine
// test below checks that text.
INSTANTIATE_TEST_SUITE_P(Usage, Jury, testing::Values(
    Told{"unknown_checker", {}, {"explain", "nocheck", "."}, 3, {}},
    Told{"svg_not_for_numcheck", {}, {"explain", "--svg", "x.svg", "numcheck", "a", "b"}, 3, {}},
    Told{"version", {}, {"--version"}, 0, {"jury "}},
    Told{"help", {}, {"--help"}, 0, {"usage: jury COMMAND", "  explain ", "  validate ", "jury help COMMAND"}},
    Told{"help_command", {}, {"help"}, 0, {"usage: jury COMMAND"}},
    Told{"explain_help", {}, {"explain", "--help"}, 0, {"usage: jury explain [OPTIONS] CHECKER DIR", "  --svg FILE"}},
    Told{"explain_help_anywhere", {}, {"explain", "movecheck4", "-h"}, 0, {"usage: jury explain"}},
    Told{"help_explain", {}, {"help", "explain"}, 0, {"usage: jury explain", "exits 0 accepted, 1 rejected"}},
    Told{"validate_help", {}, {"validate", "-h"}, 0, {"usage: jury validate [OPTIONS] CHECKER DIR", "exits 0 sound"}},
    Told{"bundle_help", {}, {"bundle", "--help"}, 0,
         {"usage: jury bundle", "--bytes", "kattis (also DOMjudge), cms, sio2, testlib, ejudge or dmoj", "source (one C++17"}},
    Told{"package_help", {}, {"help", "package"}, 0, {"usage: jury package FORMAT", "--memory-limit MIB", "cms (CMS's task"}},
    Told{"solve_help", {}, {"solve", "--help"}, 0, {"usage: jury solve [--text] [--count] movecheck4|movecheck3 DIR"}},
    Told{"run_help", {}, {"run", "--help"}, 0, {"usage: jury run CHECKER [ARGS...]"}},
    Told{"judge_help", {}, {"kattis", "--help"}, 0,
         {"usage: jury kattis [OPTIONS] CHECKER input answer feedback_dir/", "exits 42 accepted, 43 wrong answer, 1",
          "judgemessage.txt", "teammessage.txt", "--team-message"}},
    Told{"testlib_help", {}, {"help", "testlib"}, 0,
         {"[--testset T] [--group G] input output answer [result_file [-appes]]", "exits 0 ok, 1 wrong answer, 3"}},
    Told{"cms_help", {}, {"cms", "-h"}, 0, {"input correct_output contestant_output", "ADMIN_MESSAGE:", "--contestant-reason"}}),
    ByName());

// A bad command line: one line on standard error naming the cause and where
// to read more, exit 3, nothing on standard output, no check run and no file written.
struct Misuse {
    std::string name;
    std::vector<std::string> args;
    std::string err;  // the whole of standard error, one line
    // Left empty, it stands for the sound task 4 set with its worked answer, so a row is refused
    // for its command line and not for want of files.
    std::vector<e2e::File> files = {};
};
// Names the row in failure messages, as above.
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

// The tables give suites named Values/CommandLine and Paths/CommandLine. The plain tests named
// CommandLine further down are therefore a suite of their own and do not clash with this fixture.
class CommandLine : public testing::TestWithParam<Misuse> {};

// Checks the whole of a refusal: status 3, exactly one known line on standard error, nothing on
// standard output, and nothing new in the folder.
TEST_P(CommandLine, IsRefusedInOneLine) {
    const Misuse& m = GetParam();
    std::vector<e2e::File> files = m.files.empty() ? task4(example_answer) : m.files;
    e2e::Outcome o = e2e::run({.name = m.name, .files = files, .args = m.args});
    EXPECT_EQ(o.status, 3) << o.err;
    // Full equality, with one LF added, is what proves the message to be a single line; a search
    // for a fragment would let a second line through.
    EXPECT_EQ(o.err, m.err + "\n");
    EXPECT_EQ(o.out, "");
    // The names that were there before the run. Whatever else the harness reports as left over
    // must have been written by the tool, such as the picture or the output folder that a refused
    // command named.
    std::set<std::string> placed;
    for (const e2e::File& f : files) placed.insert(f.name);
    for (const std::string& left : o.left) EXPECT_TRUE(placed.count(left)) << "left behind: " << left;
}

// The wording shared by every message about a time limit. It holds the limits that the rows try
// out: 0 and -1 are too low, 1e16 is too high, and 1e999 is beyond what a double can hold.
const std::string seconds = "a number of seconds above 0, at most 86400";
// The tail that sends the reader to a command's help. Refusals made before a command is known end
// in 'jury --help' instead and spell it out, and the rows about unreadable paths have no such
// tail.
std::string see(const std::string& command) { return "; see 'jury " + command + " --help'"; }

// The command line is judged before the files are looked at, so rows can name checkers and files
// that do not match the placed set. A word after --time counts as its value if it looks like a
// number, even -1, which is then refused as a value; --sound in the same place is taken as an
// option, and the message says that the value is lacking. A near miss in a name gets a suggestion,
// and an option known to another command is reported with the commands that have it.
INSTANTIATE_TEST_SUITE_P(Values, CommandLine, testing::Values(
    Misuse{"time_not_a_number", {"explain", "--time", "abc", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"abc\"" + see("explain")},
    Misuse{"time_negative", {"explain", "movecheck4", ".", "--time", "-1"},
           "jury explain: --time takes " + seconds + ", not \"-1\"" + see("explain")},
    Misuse{"time_zero", {"explain", "--time=0", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"0\"" + see("explain")},
    Misuse{"time_infinite", {"explain", "--time", "inf", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"inf\"" + see("explain")},
    Misuse{"time_huge", {"explain", "--time", "1e16", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"1e16\"" + see("explain")},
    Misuse{"time_past_a_double", {"explain", "--time", "1e999", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"1e999\"" + see("explain")},
    Misuse{"time_not_a_whole_number", {"explain", "--time", "2s", "movecheck4", "."},
           "jury explain: --time takes " + seconds + ", not \"2s\"" + see("explain")},
    Misuse{"time_missing", {"explain", "movecheck4", ".", "--time"},
           "jury explain: --time needs SECONDS: " + seconds + see("explain")},
    Misuse{"time_before_an_option", {"explain", "--time", "--sound", "movecheck4", "."},
           "jury explain: --time needs SECONDS: " + seconds + see("explain")},
    Misuse{"svg_missing", {"explain", "sightcheck", ".", "--svg"}, "jury explain: --svg needs FILE" + see("explain")},
    Misuse{"solve_two_folders", {"solve", "movecheck4", "a", "b"},
           "jury solve: solve movecheck4 takes one DIR: b is one word too many" + see("solve")},
    Misuse{"bundle_one_word_too_many", {"bundle", "cms", "movecheck4", "extra"},
           "jury bundle: name a judge and a checker: extra is one word too many" + see("bundle")},
    Misuse{"svg_of_numcheck", {"explain", "numcheck", "a", "b", "--svg", "x.svg"},
           "jury explain: --svg draws tasks 1, 4 and 3" + see("explain")},
    Misuse{"answer_and_answers", {"explain", "movecheck4", ".", "--answer", "a.res", "--answers", "all"},
           "jury explain: --answer and --answers cannot go together" + see("explain")},
    Misuse{"unknown_option", {"explain", "--sond", "movecheck4", "."},
           "jury explain: unknown option --sond (did you mean --sound?)" + see("explain")},
    Misuse{"unknown_short_option", {"validate", "movecheck4", "-x", "."}, "jury validate: unknown option -x" + see("validate")},
    Misuse{"option_of_another_command", {"validate", "--svg", "x.svg", "sightcheck", "."},
           "jury validate: --svg is not an option of validate (it is one of explain)" + see("validate")},
    Misuse{"switch_with_a_value", {"explain", "--sound=yes", "movecheck4", "."},
           "jury explain: --sound takes no value" + see("explain")},
    Misuse{"set_names_for_numcheck_only", {"validate", "movecheck4", ".", "--reference", "x.ans"},
           "jury validate: --input and --reference name numcheck's files; movecheck4's are its own" + see("validate")},
    Misuse{"misspelt_checker", {"explain", "movechek4", "."},
           "jury explain: no checker named movechek4 (did you mean movecheck4?)" + see("explain")},
    Misuse{"no_checker", {"validate"}, "jury validate: name a checker: sightcheck, movecheck4, movecheck3 or numcheck" +
                                            see("validate")},
    Misuse{"numcheck_needs_two", {"explain", "numcheck", "first.txt"},
           "jury explain: explain numcheck needs FIRST and SECOND" + see("explain")},
    Misuse{"no_command", {}, "jury: no command given; see 'jury --help'"},
    Misuse{"misspelt_command", {"explian", "movecheck4", "."},
           "jury: no command named explian (did you mean explain?); see 'jury --help'"},
    Misuse{"domjudge", {"domjudge", "sightcheck", "in", "ans", "fb/"},
           "jury: no command named domjudge (did you mean kattis? DOMjudge takes kattis packages and zipped validators); "
           "see 'jury --help'"},
    Misuse{"help_of_nothing", {"help", "valdate"},
           "jury help: no command named valdate (did you mean validate?); see 'jury --help'"},
    Misuse{"solve_count_and_source", {"solve", "--count", "--source", "movecheck4"},
           "jury solve: --count and --source cannot go together" + see("solve")},
    Misuse{"solve_source_and_a_folder", {"solve", "movecheck4", ".", "--source"},
           "jury solve: --source names a checker alone, no DIR" + see("solve")},
    Misuse{"solve_task_1", {"solve", "sightcheck", "."},
           "jury solve: the goal of sightcheck's task is not in its files: movecheck4 or movecheck3" + see("solve")},
    Misuse{"run_unknown_checker", {"run", "movecheck5"}, "jury run: no checker named movecheck5 (did you mean movecheck4?)" +
                                                             see("run")},
    Misuse{"bundle_form", {"bundle", "--form", "zpi", "kattis", "sightcheck"},
           "jury bundle: no form zpi (did you mean zip?): --form takes one of exe|folder|zip|source" + see("bundle")},
    Misuse{"bundle_judge", {"bundle", "domjudge", "sightcheck"},
           "jury bundle: no judge named domjudge (did you mean kattis? DOMjudge takes kattis packages and zipped "
           "validators)" + see("bundle")},
    Misuse{"bundle_misspelt_judge", {"bundle", "kattsi", "sightcheck"},
           "jury bundle: no judge named kattsi (did you mean kattis?)" + see("bundle")},
    Misuse{"bundle_out_missing", {"bundle", "cms", "sightcheck", "-o"}, "jury bundle: -o needs OUT" + see("bundle")},
    Misuse{"bundle_time", {"bundle", "--time", "3", "cms", "sightcheck"},
           "jury bundle: --time is not an option of bundle (it is one of explain, kattis, cms, sio2, testlib, ejudge, dmoj)" +
               see("bundle")},
    Misuse{"package_format", {"package", "katis", "sightcheck", "--name", "x", ".", "-o", "out"},
           "jury package: no format named katis (did you mean kattis?)" + see("package")},
    Misuse{"package_value_missing", {"package", "kattis", "sightcheck", ".", "-o", "out", "--name"},
           "jury package: --name needs ID" + see("package")},
    Misuse{"package_memory", {"package", "kattis", "sightcheck", "--name", "x", ".", "-o", "out", "--memory-limit", "0"},
           "jury package: --memory-limit takes a whole number of MiB above 0, not \"0\"" + see("package")},
    Misuse{"package_time_limit", {"package", "kattis", "sightcheck", "--name", "x", ".", "-o", "out", "--time-limit", "inf"},
           "jury package: --time-limit takes " + seconds + ", not \"inf\"" + see("package")}),
    ByName());

// A path where a set is wanted that does not exist, or is a file: it cannot be read (exit 3).
INSTANTIATE_TEST_SUITE_P(Paths, CommandLine, testing::Values(
    Misuse{"no_such_folder", {"explain", "movecheck4", "nothere"}, "jury explain: cannot read: nothere: no such file or folder"},
    Misuse{"a_file_for_a_folder", {"validate", "movecheck4", "zad4.dat"},
           "jury validate: cannot read: zad4.dat: not a folder (a folder holding the task file set is wanted)"},
    Misuse{"solve_no_such_folder", {"solve", "movecheck4", "nothere"}, "jury solve: cannot read: nothere: no such file or folder"},
    Misuse{"options_end_at_two_dashes", {"explain", "movecheck4", "--", "--sound"},
           "jury explain: cannot read: --sound: no such file or folder"}),
    ByName());

// Options stand anywhere among the arguments: every order gives the same bytes and status.
TEST(CommandLine, OptionsStandAnywhere) {
    // Each inner group holds command lines that must behave alike, and the first of a group sets
    // the standard for the others. The group with --time also has a line without it: a limit that
    // is not reached must leave no trace in the output. The kattis and testlib lines keep their
    // files in each judge's own order, with the reference before or after the answer.
    const std::vector<std::vector<std::vector<std::string>>> orders = {
        {{"explain", "--sound", "--text", "movecheck4", "."}, {"explain", "movecheck4", "--sound", ".", "--text"},
         {"explain", "movecheck4", ".", "--text", "--sound"}},
        {{"explain", "--time", "5", "movecheck4", "."}, {"explain", "movecheck4", ".", "--time=5"}, {"explain", "movecheck4", "."}},
        {{"validate", "--sound", "movecheck4", "."}, {"validate", "movecheck4", ".", "--sound"}},
        {{"solve", "--count", "movecheck4", "."}, {"solve", "movecheck4", "--count", "."}},
        {{"kattis", "--sound", "movecheck4", "zad4.dat", "zad4.kom", "./"},
         {"kattis", "movecheck4", "zad4.dat", "--sound", "zad4.kom", "./"},
         {"kattis", "movecheck4", "zad4.dat", "zad4.kom", "./", "--sound"}},
        {{"testlib", "--bytes", "movecheck4", "zad4.dat", "zad4.res", "zad4.kom"},
         {"testlib", "movecheck4", "zad4.dat", "zad4.res", "zad4.kom", "--bytes"}},
    };
    for (const auto& same : orders) {
        // Starts empty for every group and is filled by the group's first line, so groups are not
        // compared with each other.
        e2e::Outcome first;
        for (std::size_t i = 0; i < same.size(); ++i) {
            // A Kattis validator reads the contestant's output from standard input and writes
            // judgemessage.txt to its feedback folder, here "./". The harness is given both names
            // for every command, and those that do not write the file should simply agree on its
            // absence.
            e2e::Outcome o = e2e::run({.name = "anywhere", .files = task4(example_answer), .args = same[i],
                                       .score_file = "judgemessage.txt", .input_file = "zad4.res"});
            if (i == 0) {
                first = o;
                // Without this a group in which every order is refused in the same way would pass
                // as being equal.
                EXPECT_NE(o.status, 3) << o.err;
                continue;
            }
            EXPECT_EQ(o.status, first.status) << same[i][0] << " " << i;
            EXPECT_EQ(o.out, first.out) << same[i][0] << " " << i;
            EXPECT_EQ(o.err, first.err) << same[i][0] << " " << i;
            // Compares the message file as well, so an option that is misplaced but silently
            // ignored shows up even where status and streams are the same.
            EXPECT_EQ(o.score, first.score) << same[i][0] << " " << i;
        }
    }
}

// -o makes the folders it needs.
TEST(CommandLine, OutMakesItsFolders) {
    // No files are placed, and neither check nor check/deep exists before the run. The harness
    // reads the written file back through score_file, which must therefore be the same path as the
    // one after -o.
    e2e::Outcome o = e2e::run({.name = "bundle_folders", .args = {"bundle", "--form", "source", "cms", "sightcheck", "-o", "check/deep/checker.cpp"},
                               .score_file = "check/deep/checker.cpp"});
    EXPECT_EQ(o.status, 0) << o.err;
    // The one thing printed is the path of the file written, as it was given.
    EXPECT_EQ(o.out, "check/deep/checker.cpp\n");
    // A fatal check, because the next line looks into the value and must not do so when no file
    // was written.
    ASSERT_TRUE(o.score.has_value());
    // Finding main shows that the bundle is a complete program and not just the checker's
    // functions.
    EXPECT_NE(o.score->find("int main("), std::string::npos);
}

// The picture of a rejected answer marks the blocking position; where a
// product wrapped, the picture says that it and the arithmetic disagree.
TEST(Picture, MarksTheBlockingPositionAndAWrap) {
    // A drawn set: its files, the status of the run, and the fragments that the SVG text must
    // contain. In the second row, the answer 6 7 rises 1073741824 over 1 position and the
    // reference 1 5 is flat over 4; the products are 4294967296 and 0, equal in 32 bits, so the
    // answer is accepted although the drawn lines plainly differ.
    struct Row {
        std::vector<e2e::File> files;
        int status;
        std::vector<std::string> has;
    };
    // The second: |1073741824 - 0| * 4 wraps to 0, as flat as the reference.
    for (const Row& r : {Row{task1("3 5"), 1, {"<svg", "blocks the sight: position 4", "rejected: pair 3 5"}},
                         Row{task1("6 7", "7 0 -1 -1 -1 0 0 1073741824", "1 5"), 0,
                             {"accepted", "The picture and the arithmetic disagree", "exactly 4294967296 and 0"}}}) {
        std::vector<e2e::File> files = r.files;
        e2e::Outcome o = e2e::run({.name = "svg", .files = files,
                                   .args = {"explain", "--svg", "picture.svg", "sightcheck", "."},
                                   .score_file = "picture.svg"});
        // Drawing a picture must not change the verdict: the statuses are those that explain gives
        // for the same sets without --svg.
        EXPECT_EQ(o.status, r.status) << o.out;
        // Stops here if no picture was written, since the loop below reads it.
        ASSERT_TRUE(o.score.has_value());
        for (const std::string& s : r.has) EXPECT_NE(o.score->find(s), std::string::npos) << s;
    }
}

}  // namespace

namespace {

// validate and explain over many tests: a line each, a summary, the worst
// exit status; standard error stays empty where it is no terminal.
struct Many {
    // Doubles as the test's name, through ByName, and as the label given to each run of the case.
    std::string name;
    std::vector<e2e::File> files;
    std::vector<std::vector<std::string>> before;  // commands run first, in the same folder (jury package)
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;  // standard output, line by line; a line ending in '*' is a prefix
    std::string err = "";            // what standard error says; empty: nothing
};
// Names the row in failure messages, as for the other tables.
void PrintTo(const Many& m, std::ostream* os) { *os << m.name; }

// Shared by the Validate and Explain tables below; each row is a command over one or more sets or
// packages.
class Over : public testing::TestWithParam<Many> {};

// Runs the preparing commands, then the command under test, all in one folder, and compares the
// output line by line. The number of lines must match as well, so an unexpected note is a failure.
TEST_P(Over, ManyTests) {
    const Many& m = GetParam();
    // The folder belongs to the test and not to a single run, because a package written by the
    // first command must still be there for the second.
    e2e::Folder folder;
    for (const std::vector<std::string>& args : m.before) {
        e2e::Outcome o = e2e::run({.name = m.name, .files = m.files, .args = args, .dir = folder.path()});
        // Fatal, because without the package the main command would fail for a reason that has
        // nothing to do with what the row tests.
        ASSERT_EQ(o.status, 0) << o.out << o.err;
    }
    // The files are placed here only if no earlier command has done so; after a preparing run they
    // are in the folder already, next to what it made.
    e2e::Outcome o = e2e::run({.name = m.name, .files = m.before.empty() ? m.files : std::vector<e2e::File>{},
                               .args = m.args, .dir = folder.path()});
    EXPECT_EQ(o.status, m.status) << o.out << o.err;
    // An empty err demands complete silence, not merely that nothing is checked: no progress
    // display may appear where standard error is not a terminal.
    if (m.err.empty()) {
        EXPECT_EQ(o.err, "");
    } else {
        EXPECT_NE(o.err.find(m.err), std::string::npos) << o.err;
    }
    std::istringstream lines(o.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), m.lines.size()) << o.out;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string& e = m.lines[i];
        // The test for an empty line comes first, as back() may not be called on an empty string.
        // A '*' counts only at the very end; anywhere else it is compared as it stands.
        if (!e.empty() && e.back() == '*') {
            // The star itself is dropped from both lengths. If the line printed is shorter than
            // the prefix, substr returns what there is and the comparison fails in the ordinary
            // way.
            EXPECT_EQ(got[i].substr(0, e.size() - 1), e.substr(0, e.size() - 1)) << "line " << i + 1;
        } else {
            EXPECT_EQ(got[i], e) << "line " << i + 1;
        }
    }
}

// Three sets of task 4 in a folder, in natural order 1, 2, 10: sound, with a
// warning, at fault; each with an answer.
std::vector<e2e::File> task4_sets() {
    // The number 10 is what tests the order: sorted as text, sets/10 would come before sets/2. Set
    // 2 has an extra 7 after N, which is a warning, and its front moves are swapped, so its answer
    // is rejected. Set 10 names a best count of 5 where N is 5, which is a fault whatever the
    // answer says.
    return {text("sets/1/zad4.dat", example_data), text("sets/1/zad4.kom", "3\r\n"), text("sets/1/zad4.res", example_answer),
            text("sets/2/zad4.dat", "5 7\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("sets/2/zad4.kom", "3\r\n"),
            text("sets/2/zad4.res", "3\r\nL 4\r\nL 2\r\nr 5\r\n"),
            text("sets/10/zad4.dat", example_data), text("sets/10/zad4.kom", "5\r\n"), text("sets/10/zad4.res", example_answer)};
}

// Task 1's sets for a package: two sound, the third with its reference pair the wrong way round.
std::vector<e2e::File> task1_sets() {
    // In set 2 the ends 10 and 10 look over two zeros: 0 is greater than (0 - 10) * 3 = -30, so
    // the pair sees. Set 3 has the heights of set 1 but the pair 3 1, so a difference in the
    // results comes from the reference alone. No set holds a .res file, and still the Explain
    // table expects the two sound tests of a package to be accepted.
    return {text("sets/1/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text("sets/1/zad1.kom", "1 3\r\n"),
            text("sets/2/zad1.dat", "4\r\n10 0 0 10\r\n"), text("sets/2/zad1.kom", "1 4\r\n"),
            text("sets/3/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text("sets/3/zad1.kom", "3 1\r\n")};
}
// Builds the command that turns the three sets into a package of the given format, in the shape
// that Many::before takes. Set 1 is marked as the sample, which is why the Kattis rows list it as
// sample/01 and number the other two from secret/01.
std::vector<std::vector<std::string>> packaged(const char* format) {
    std::vector<std::string> args = {"package", format, "sightcheck", "--force", "--name", "task", "--sample", "sets/1",
                                     "sets", "-o", "out"};
    // The Windows tool of a build that carries no Linux programs (under wine) writes its own;
    // the tests read the packages back and run none of their programs.
    if (e2e::launched()) args.insert(args.begin() + 1, {"--platform", "windows"});
    // The outer braces make a list holding this one command.
    return {args};
}
// The complaint about set 3, without the path in front: each format stores the reference under a
// name of its own, and the rows put that name before this text.
const std::string reversed = "the reference pair a2 = 3, b2 = 1 is not within 1 <= a2 < b2 <= n = 5";
// Ends in the star that marks a prefix, so it can only stand at the end of an expected line.
const std::string passed = "accepted (score 10); passed: *";

// One line for each test, then the summary. The status is the worst one met: a warning alone
// leaves 0, a fault gives 2, and a path that cannot be read gives 3 even beside a fault, as in
// numcheck_sets. The summary's "not read" part appears only when there is such a path. Packages
// keep the numbering of their format: CMS and SIO2 count from 0, so the third set is 002 or 2
// there, but 03 for DMOJ. A file inside an archive is written as archive, colon, member.
INSTANTIATE_TEST_SUITE_P(Validate, Over, testing::Values(
    Many{"folder_of_sets", task4_sets(), {}, {"validate", "movecheck4", "sets"}, 2,
         {"sets/1: ok",
          "sets/2: warning: sets/2/zad4.dat: byte 2 (line 1, column 3): text after N on its line is skipped: \"7\\r\\n3*",
          "sets/10: fault: sets/10/zad4.kom: the best count 5 is not below N = 5*",
          "3 tests: 1 sound, 1 with warnings, 1 at fault"}},
    Many{"sets_in_the_order_given", task4_sets(), {}, {"validate", "movecheck4", "sets/2", "sets/1"}, 0,
         {"sets/2: warning: *", "sets/1: ok", "2 tests: 1 sound, 1 with warnings, 0 at fault"}},
    Many{"lone_lf_read_as_the_judges_do", {text("sets/a/zad4.dat", "3\n1 2 3\n3 1 2\n"), text("sets/a/zad4.kom", "1\n")}, {},
         {"validate", "movecheck4", "sets"}, 2,
         {"sets/a: fault: sets/a/zad4.dat: position 1 of the target holds 0, outside 1..10000: the target must be N "
          "distinct elements within 1..10000 (and 2 more findings); judges, reading each LF alone as CR LF: sound",
          "1 test: 0 sound, 0 with warnings, 1 at fault"}},
    Many{"numcheck_sets", {text("n/1/x.in", "1 2"), text("n/1/x.ans", "3"), text("n/2/y.ans", "oops"),
                           text("n/3/z.ans", "1"), text("n/3/w.out", "2")}, {},
         {"validate", "numcheck", "n"}, 3,
         {"n/1: ok", "n/2: fault: n/2/y.ans: byte 0 (line 1, column 1): no well-formed number*",
          "n/3: cannot read: more than one reference file (.ans, .out, .kom): name it with --reference",
          "3 tests: 1 sound, 0 with warnings, 1 at fault, 1 not read"}},
    Many{"kattis_package", task1_sets(), packaged("kattis"), {"validate", "sightcheck", "out/task"}, 2,
         {"out/task: sample/01: ok", "out/task: secret/01: ok",
          "out/task: secret/02: fault: out/task/data/secret/02.ans: " + reversed,
          "3 tests: 2 sound, 0 with warnings, 1 at fault"}},
    Many{"cms_package", task1_sets(), packaged("cms"), {"validate", "sightcheck", "out/task"}, 2,
         {"out/task: 000: ok", "out/task: 001: ok", "out/task: 002: fault: out/task/output/output2.txt: " + reversed,
          "3 tests: 2 sound, 0 with warnings, 1 at fault"}},
    Many{"dmoj_package", task1_sets(), packaged("dmoj"), {"validate", "sightcheck", "out/task"}, 2,
         {"out/task: 01.in: ok", "out/task: 02.in: ok", "out/task: 03.in: fault: out/task/task.zip:03.out: " + reversed,
          "3 tests: 2 sound, 0 with warnings, 1 at fault"}},
    Many{"sio2_package", task1_sets(), packaged("sio2"), {"validate", "sightcheck", "out/task.zip"}, 2,
         {"out/task.zip: 0: ok", "out/task.zip: 1: ok",
          "out/task.zip: 2: fault: out/task.zip:task/out/task2.out: " + reversed,
          "3 tests: 2 sound, 0 with warnings, 1 at fault"}},
    Many{"a_package_and_a_set", task1_sets(), packaged("sio2"), {"validate", "sightcheck", "sets/2", "out/task.zip"}, 2,
         {"sets/2: ok", "out/task.zip: 0: ok", "out/task.zip: 1: ok", "out/task.zip: 2: fault: *",
          "4 tests: 3 sound, 0 with warnings, 1 at fault"}},
    Many{"folder_beside_a_stray_file_and_a_folder_without_sets",
         [] {
             // The ordinary three sets with two strays added. They must be mentioned in notes and
             // left out of the count, so the summary is the same as in folder_of_sets.
             std::vector<e2e::File> files = task4_sets();
             files.push_back(text("sets/zad4.res", example_answer));
             files.push_back(text("sets/docs/readme.txt", "how the sets were made"));
             return files;
         }(),
         {}, {"validate", "movecheck4", "sets"}, 2,
         {"note: sets: zad4.res at the top is no test: the folder is read as a folder of sets",
          "note: sets/docs: holds none of the task's files: skipped", "sets/1: ok", "sets/2: warning: *", "sets/10: fault: *",
          "3 tests: 1 sound, 1 with warnings, 1 at fault"}},
    Many{"folder_of_no_sets", {text("sets/docs/readme.txt", "none here")}, {}, {"validate", "movecheck4", "sets"}, 3,
         {"note: sets/docs: holds none of the task's files: skipped",
          "sets: cannot read: holds no task file set, nor a folder that does",
          "1 test: 0 sound, 0 with warnings, 0 at fault, 1 not read"}},
    Many{"paths_that_cannot_be_read", task4_sets(), {}, {"validate", "movecheck4", "nothere", "sets/1/zad4.dat", "sets/1"}, 3,
         {"nothere: cannot read: no such file or folder",
          "sets/1/zad4.dat: cannot read: not a folder (a folder holding the task file set is wanted)", "sets/1: ok",
          "3 tests: 1 sound, 0 with warnings, 0 at fault, 2 not read"}},
    Many{"not_a_package", {text("broken.zip", "PK\x03\x04 and no more of a zip than that")}, {}, {"validate", "sightcheck", "broken.zip"}, 3,
         {"broken.zip: cannot read: a zip archive whose members cannot be listed: not a zip archive: no end record",
          "1 test: 0 sound, 0 with warnings, 0 at fault, 1 not read"}}),
    ByName());

// The same sets and packages as above, now with a verdict for each. Set 1 holds the worked
// example, which the contest's checker accepts and the truth rejects, so it is the one counted as
// differing; with --sound the roles are exchanged and the status becomes 1. The clause on
// differing tests is left out of the summary when there are none, as in the package rows. A
// refused command prints no line at all, so the last row's list is empty and the message is sought
// on standard error.
INSTANTIATE_TEST_SUITE_P(Explain, Over, testing::Values(
    Many{"folder_of_sets", task4_sets(), {}, {"explain", "movecheck4", "sets"}, 2,
         {"sets/1: accepted (score 10; the task's truth: rejected); passed: *",
          "sets/2: rejected (score 0); front: front move 1 is the element 4*",
          "sets/10: none, the jury's files are at fault; jury: sets/10/zad4.kom: the best count 5 is not below N = 5*",
          "3 tests: 1 accepted, 1 rejected, 1 at fault, 0 could not run; the task's truth differs on 1"}},
    Many{"kattis_package", task1_sets(), packaged("kattis"), {"explain", "sightcheck", "out/task"}, 2,
         {"out/task: sample/01: " + passed, "out/task: secret/01: " + passed,
          "out/task: secret/02: none, the jury's files are at fault; jury: out/task/data/secret/02.ans: " + reversed,
          "3 tests: 2 accepted, 0 rejected, 1 at fault, 0 could not run"}},
    Many{"cms_package", task1_sets(), packaged("cms"), {"explain", "sightcheck", "out/task"}, 2,
         {"out/task: 000: " + passed, "out/task: 001: " + passed, "out/task: 002: none, the jury's files are at fault; *",
          "3 tests: 2 accepted, 0 rejected, 1 at fault, 0 could not run"}},
    Many{"dmoj_package", task1_sets(), packaged("dmoj"), {"explain", "sightcheck", "out/task"}, 2,
         {"out/task: 01.in: " + passed, "out/task: 02.in: " + passed,
          "out/task: 03.in: none, the jury's files are at fault; jury: out/task/task.zip:03.out: " + reversed,
          "3 tests: 2 accepted, 0 rejected, 1 at fault, 0 could not run"}},
    Many{"sio2_package", task1_sets(), packaged("sio2"), {"explain", "sightcheck", "out/task.zip"}, 2,
         {"out/task.zip: 0: " + passed, "out/task.zip: 1: " + passed,
          "out/task.zip: 2: none, the jury's files are at fault; jury: out/task.zip:task/out/task2.out: " + reversed,
          "3 tests: 2 accepted, 0 rejected, 1 at fault, 0 could not run"}},
    Many{"sound_says_the_contest_checker", task4_sets(), {}, {"explain", "movecheck4", "sets/1", "sets/2", "--sound"}, 1,
         {"sets/1: rejected (score 0; the contest's checker: accepted); replay: *", "sets/2: rejected (score 0); *",
          "2 tests: 0 accepted, 2 rejected, 0 at fault, 0 could not run; the contest's checker differs on 1"}},
    Many{"svg_draws_one_test", task4_sets(), {}, {"explain", "--svg", "x.svg", "sightcheck", "sets"}, 3, {},
         "jury explain: --svg draws one test; see 'jury explain --help'"}),
    ByName());

}  // namespace
