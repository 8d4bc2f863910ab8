// ejudge: `input output [correct]`; exit 0 OK, 5 wrong answer, 6 check
// failed; the message on standard error.
#include <cstdio>

#include "judges.h"

namespace jury {

namespace {

constexpr int ok_status = 0, wrong_status = 5, failed_status = 6;

int ejudge(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "jury ejudge: needs input output correct (the checkers need the reference)\n");
        return failed_status;
    }
    Judged j = judge(checker, judge_files(checker, args[0], args[2], args[1]), options);
    std::fprintf(stderr, "%s\n", j.reason.c_str());
    for (const std::string& line : j.detail) std::fprintf(stderr, "%s\n", line.c_str());
    return j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : failed_status;
}

}  // namespace

const Judge ejudge_judge = {"ejudge", ejudge, failed_status};

}  // namespace jury
