// DMOJ's bridged checkers: `input output answer`; exit 0 accepted, 1 wrong
// answer, anything else an internal error; the feedback on standard output.
#include <cstdio>

#include "judges.h"

namespace jury {

namespace {

constexpr int ok_status = 0, wrong_status = 1, error_status = 2;

int dmoj(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "jury dmoj: needs input output answer\n");
        return error_status;
    }
    Judged j = judge(checker, judge_files(checker, args[0], args[2], args[1]), options);
    std::printf("%s\n", j.reason.c_str());
    for (const std::string& line : j.detail) std::fprintf(stderr, "%s\n", line.c_str());
    if (std::fflush(stdout) != 0) return error_status;
    return j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : error_status;
}

}  // namespace

const Judge dmoj_judge = {"dmoj", dmoj, error_status};

}  // namespace jury
