// A whole contest at a glance: the contestants' answers, kept apart from
// the jury's sets, judged by the checks on every test; a line for each
// contestant, a table of the verdicts and one page with a picture of every
// test. The checks run in worker processes, one answer at a time in each.
#pragma once

#include <string>
#include <vector>

#include "check.h"
#include "options.h"
#include "package.h"

namespace jury::contest {

// What the command line asks of a contest.
struct Options {
    std::string answers;  // --answers DIR: one folder a contestant
    std::string answer;   // --answer FILE: one answer against one set
    std::string table;    // --table FILE: CSV, or TSV for a name ending in .tsv
    std::string report;   // --report FILE: one self-contained HTML page
    unsigned jobs = 0;    // --jobs N: worker processes; 0: one a core
};

// The contest's options from the parsed command line; false, with the
// reason, for one that needs another.
bool options_of(const Parsed& parsed, Options& options, std::string& error);

// The files of one set with the answer FILE in place of its own; false,
// with the reason, where the paths are not one set.
bool answer_files(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                  const std::string& answer, Files& files, std::string& error);

// `jury explain CHECKER PATH... --answers DIR`: the exit status.
int explain_contest(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                    const Mode& mode, const Options& options);

}  // namespace jury::contest
