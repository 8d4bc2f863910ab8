// ejudge: `input output [correct]`; exit 0 OK, 5 wrong answer, 6 check
// failed; the message on standard error.
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int ok_status = 0, wrong_status = 5, failed_status = 6;

// A failure: why on standard error, and exit 6, check failed.
int ejudge_fail(const std::vector<std::string>&, const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(why).c_str());
    return failed_status;
}

int ejudge(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) return ejudge_fail(args, "jury ejudge: needs input output correct (the checkers need the reference)");
    Judged j = judge(checker, judge_files(checker, args[0], args[2], args[1]), options);
    std::fprintf(stderr, "%s\n", j.reason.c_str());
    for (const std::string& line : j.detail) std::fprintf(stderr, "%s\n", line.c_str());
    return j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : failed_status;
}

}  // namespace

const Judge ejudge_judge = {"ejudge", ejudge, failed_status, ejudge_fail, command::ejudge, 3, "input output correct",
                            "ejudge, check_cmd: the contestant's output is the file output; the checkers need correct.\n"
                            "exits 0 OK, 5 wrong answer, 6 check failed.\n"
                            "writes the reason and the jury's detail on standard error (the test's log).\n"};

}  // namespace jury
