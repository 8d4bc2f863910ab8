// What every judge interface shares: the tool's own options, one check as
// a judge sees it (accepted, wrong answer, or a checker failure), and the
// messages it writes. One file per judge holds that judge's convention.
#pragma once

#include <string>
#include <vector>

#include "check.h"
#include "options.h"

namespace jury {

// The tool's options for a check, as the options table gives them.
struct Options {
    bool team_message = false;       // kattis: also write teammessage.txt
    bool contestant_reason = false;  // cms: the reason instead of the standard text
    // How the check reads and judges: as the contest's text mode wrote the
    // files unless --bytes, by the task's truth with --sound, bounded by
    // --time (8 s, below the tightest judge's limit).
    Mode mode = {true, 8, false, false};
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

// A judge interface: speaks that judge's convention on its arguments after
// the checker's name (`words`), the judge's own options taken out.
using Interface = int (*)(const Checker& checker, const Options& options, const std::vector<std::string>& words);
// A failure before any check could run (an unknown option or checker, too
// few arguments): says `why` where this judge reads a checker failure,
// writing its files anew where the words tell them, and gives the failure
// status. `words` are the judge's arguments after the checker's name, as
// far as they can be told.
using Failure = int (*)(const std::vector<std::string>& words, const std::string& why);

struct Judge {
    const char* name;
    Interface run;
    int failure_status;  // what this judge reads as a checker failure
    Failure fail;
    unsigned command;    // its bit in the options table
    std::size_t passes;  // the words it passes before its extra ones (kattis's validator flags, testlib's -appes)
    const char* args;    // what it passes, as a usage line says it
    const char* help;    // what it passes, its exit statuses and the files it reads, a line each
};

// The judge of that name, or null; every judge.
const Judge* find_judge(const std::string& name);
extern const Judge* const all_judges[6];

// How a check reads and judges, from the command line of the command (a
// judge's, or explain's, validate's, solve's): one value from here to the
// check and to the judge's message.
Mode mode_of(const Parsed& parsed, unsigned command);
// A judge's options from its parsed command line.
Options options_of(const Parsed& parsed, unsigned command);

// `jury JUDGE [OPTIONS] CHECKER ARGS...`: the judge's exit status.
int run_judge(const Judge& judge, const std::vector<std::string>& args);

// How a bundle's check is run: bounded as a whole (a program of the tool's
// own), or by the judge's interface alone (a single-file source, which
// starts no thread).
using Runner = int (*)(const Judge& judge, const Checker& checker, const Options& options,
                       const std::vector<std::string>& words);
// A bundle: the check with the tool's options it carries, on exactly the judge's arguments.
int run_bundled(const Judge& judge, const Checker& checker, const std::vector<std::string>& carried,
                const std::vector<std::string>& args, Runner runner = nullptr);

}  // namespace jury
