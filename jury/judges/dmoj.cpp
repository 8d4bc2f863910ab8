// DMOJ's bridged checkers: `input output answer`; exit 0 accepted, 1 wrong
// answer, anything else an internal error; the feedback on standard output.
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int ok_status = 0, wrong_status = 1, error_status = 2;

// A failure: why as the feedback on standard output, and exit 2, an internal error.
int dmoj_fail(const std::vector<std::string>&, const std::string& why) {
    std::printf("%s\n", clamp(why).c_str());
    std::fflush(stdout);
    return error_status;
}

int dmoj(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) return dmoj_fail(args, "jury dmoj: needs input output answer");
    Judged j = judge(checker, judge_files(checker, args[0], args[2], args[1]), options);
    std::printf("%s\n", j.reason.c_str());
    for (const std::string& line : j.detail) std::fprintf(stderr, "%s\n", line.c_str());
    if (std::fflush(stdout) != 0) return error_status;
    return j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : error_status;
}

}  // namespace

const Judge dmoj_judge = {"dmoj", dmoj, error_status, dmoj_fail, command::dmoj, 3, "input output answer",
                          "DMOJ, a bridged checker of type default: the contestant's output is the file output.\n"
                          "exits 0 accepted, 1 wrong answer, 2 an internal error.\n"
                          "writes the reason on standard output (the feedback shown), the jury's detail on standard\n"
                          "error.\n"};

}  // namespace jury
