// One check of the jury tool: a checker run by the engine on named files,
// told as a verdict with its reason, and the jury's files looked over first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"

namespace jury {

// The files of one check; an empty path is standard input. For numcheck the
// reference is FIRST and the answer SECOND.
struct Files {
    std::string data;
    std::string reference;
    std::string answer;
};

// Something found in a jury file: a fault (the verdict would rest on
// something the jury cannot have meant) or a warning (what the reading
// skips, cuts or leaves unread).
struct Finding {
    bool fault;
    std::string file;       // its path
    std::string text;       // one line, with its place in the file
    bool lone_lf = false;   // a warning that a line ends with LF alone, where read as text it is CR LF
    // Found by the task's truth, not by the contest's checker: where the
    // checker's verdict is given (explain and the judges without `sound`),
    // never a fault, since the contest judged by the checker.
    bool truth = false;
};

// How a check reads its files.
struct Mode {
    bool text = false;      // as the contest's text mode wrote them: each LF that no CR precedes is CR LF
    double seconds = 0;     // a bound on the run; 0: none
    bool sound = false;     // the verdict is the task's truth, not the contest's checker's
    // Whether the explanation also tells the verdict not given and where the
    // two part (Explanation::task); a judge without `sound` shows none.
    bool compare = true;
    // Where the files are read: null, the operating system (a contest holds its jury's files in memory).
    sys::Binding* files = nullptr;
};

enum class Verdict { accepted, rejected, jury_fault, failed };

struct Explanation {
    Verdict verdict = Verdict::failed;
    std::string kind;                // the test or stop that decided: "sight", "count", "stop", ...
    std::string reason;              // one line
    std::vector<std::string> read;   // what was read from each file, a line each
    std::vector<Finding> findings;   // the jury files' faults and warnings
    Run run;                         // the run as the checker ended it
    bool contestant_stop = false;    // a stop that came from reading the contestant's file
    bool lone_lfs = false;           // a file held a line end of LF alone, where read as text it is CR LF
    // Whether the contest's checker and the task's truth agree, and what
    // decided the verdict not given: "agrees: ..." or "differs: ...";
    // empty where there is nothing to compare (the check stopped).
    std::string task;
    Verdict other = Verdict::failed;  // the verdict not given, where `task` tells it
};

// An optimal answer to a move task's data file, as `jury solve` prints it.
struct Solution {
    std::vector<Finding> findings;  // the data file's faults and warnings, as validate gives them
    bool solved = false;            // false: the first fault among the findings says why
    unsigned fewest = 0;            // the fewest count: a reference file's number
    std::string answer;             // the count, then one move a line with the checker's upper-case
                                    // letters ("L 5"), each line ended by CR LF
};

struct Checker {
    const char* name;
    int (*entry)();          // the checker's own
    void (*reset)();
    const char* task;        // the move checker's build settings, or null
    const char* front;
    const char* back;
    const char* data;        // the names the checker opens, or null
    const char* reference;
    const char* answer;
    // Looks over the jury's files as the checker reads them.
    std::vector<Finding> (*validate)(const Files& files, const Mode& mode);
    // Validates, then runs the check.
    Explanation (*explain)(const Files& files, const Mode& mode);
    // An optimal answer to the data file alone (`files.data`, empty for
    // standard input); null where the task's goal is not in its files.
    Solution (*solve)(const Files& files, const Mode& mode);
};

// The first fault among the findings, or null.
const Finding* first_fault(const std::vector<Finding>& findings);

// A finding at a place in a file: "FILE: byte N (line L, column C): TEXT".
Finding finding_at(bool fault, const std::string& path, std::uint64_t offset, const std::string& text);
Finding finding(bool fault, const std::string& path, const std::string& text);

// The verdict a score line stands for; anything else is a failed check.
Verdict verdict_of(const Run& run);

// An excerpt of the file at `offset`; for standard input, from what the
// engine kept of its start.
std::string excerpt_at(const std::string& path, const Engine& engine, std::uint64_t offset);

// The explanation of a jury fault found first.
Explanation jury_fault(std::vector<Finding> findings);

// A verdict with what decided it: the contest checker's, or the task's truth's.
struct Side {
    Verdict verdict = Verdict::failed;
    std::string kind;
    std::string reason;
};
// The side of the first fault among the findings; false when there is none.
bool fault_side(const std::vector<Finding>& findings, Side& side);
// The findings as the contest's checker judged: those of the task's truth are no faults.
std::vector<Finding> as_the_contest_judged(std::vector<Finding> findings);
// What the task line says of `other`, the side whose verdict is not given,
// against `given`; `sound`: the truth's verdict is given, the checker's not.
std::string task_line(const Side& given, const Side& other, bool sound);
// The side whose verdict the mode gives: the task's truth with `sound`,
// otherwise the contest checker's. Chosen here, for every task.
const Side& given_side(const Side& checker, const Side& truth, const Mode& mode);
// The explanation `x` (what was read) with the verdict of the side the mode
// gives and that side's findings in the jury's files (`contest` the
// checker's, `truth_findings` the truth's), and the task line of the other
// side where the mode asks.
Explanation decided(Explanation x, const Side& checker, const Side& truth, std::vector<Finding> contest,
                    std::vector<Finding> truth_findings, const Mode& mode);

}  // namespace jury
