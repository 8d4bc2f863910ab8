// What every judge interface shares: the tool's own options, one check as
// a judge sees it (accepted, wrong answer, or a checker failure), and the
// messages it writes. One file per judge holds that judge's convention.
#pragma once

#include <string>
#include <vector>

#include "check.h"

namespace jury {

// The tool's options, which stand before the checker's name.
struct Options {
    bool team_message = false;       // kattis: also write teammessage.txt
    bool contestant_reason = false;  // cms: the reason instead of the standard text
    bool bytes = false;              // the files read as bytes, not as the contest's text mode wrote them
    bool sound = false;              // judged by the task's truth, not as the contest's checker judged
    double seconds = 8;              // a bound on the check, below the tightest judge's limit
};

enum class Outcome { accepted, wrong_answer, failure };

struct Judged {
    Outcome outcome = Outcome::failure;
    std::string reason;               // one line for the contestant's side
    std::vector<std::string> detail;  // lines for the jury: what was read, warnings, a report
};

// Told by `judge` as the check begins and once its verdict is known, before
// anything of it is said: what bounds the whole check (the tool's Watch)
// acts only between the two. Null where nothing does but the engine's own
// bound between reads (a single-file source, which starts no thread).
extern void (*check_begins)();
extern void (*verdict_known)();

// Runs the check on the files a judge named, and says how the judge must
// see it. Only a score line of 10 or 0 (or a stop while reading the
// contestant's file) is a verdict; anything else is a checker failure.
Judged judge(const Checker& checker, const Files& files, const Options& options);

// Writes a file anew, replacing an older one; false when it cannot.
bool write_file(const std::string& path, const std::string& bytes);

// A judge interface: parses that judge's arguments and speaks its convention.
using Interface = int (*)(const Checker& checker, const Options& options, const std::vector<std::string>& args);
// A failure before any check could run (an unknown option or checker, too
// few arguments): says `why` where this judge reads a checker failure,
// writing its files anew where the arguments tell them, and gives the
// failure status. `args` are all the arguments after the judge's name.
using Failure = int (*)(const std::vector<std::string>& args, const std::string& why);

struct Judge {
    const char* name;
    Interface run;
    int failure_status;  // what this judge reads as a checker failure
    Failure fail;
};

// The judge of that name, or null.
const Judge* find_judge(const std::string& name);

// The arguments that are not the tool's own options (nor their values).
std::vector<std::string> judge_arguments(const std::vector<std::string>& args);

// Parses the tool's options in front of the checker's name; `used` is how
// many arguments they took. False on an option it does not know.
bool parse_options(const std::vector<std::string>& args, Options& options, std::size_t& used, std::string& error);

// `jury JUDGE [OPTIONS] CHECKER ARGS...`: the judge's exit status.
int run_judge(const Judge& judge, const std::vector<std::string>& args);

}  // namespace jury
