// The judge interfaces, one function each: ARGS are exactly what that judge
// passes; each returns the exit status the judge reads.
#pragma once

#include "judge.h"

namespace jury {

extern const Judge kattis_judge;
extern const Judge cms_judge;
extern const Judge sio2_judge;
extern const Judge testlib_judge;
extern const Judge ejudge_judge;
extern const Judge dmoj_judge;

// Runs `judge.run` bounded as a whole by `options.seconds`: past the bound
// the check ends as the judge's own failure, with its files written where
// `args` (what the judge passed) name them.
int run_bounded(const Judge& judge, const Checker& checker, const Options& options, const std::vector<std::string>& args);

// The files of a check from a judge's arguments; numcheck's reference is FIRST.
inline Files judge_files(const Checker& checker, std::string input, std::string reference, std::string answer) {
    if (checker.data == nullptr) return {"", std::move(reference), std::move(answer)};
    return {std::move(input), std::move(reference), std::move(answer)};
}

}  // namespace jury
