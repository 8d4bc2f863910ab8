// SIO2: `input contestant_output model_answer`; standard output OK, an
// empty line and 100, or WRONG, the reason (at most 1024 bytes) and 0;
// exit 2 is a checker failure.
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int failure_status = 2;

// A failure: FAIL and why on standard output, and exit 2, a checker error.
int sio2_fail(const std::vector<std::string>&, const std::string& why) {
    std::printf("FAIL\n%s\n", clamp(why, 1024).c_str());
    std::fflush(stdout);
    return failure_status;
}

int sio2(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) return sio2_fail(args, "jury sio2: needs input contestant_output model_answer");
    Judged j = judge(checker, judge_files(checker, args[0], args[2], args[1]), options);
    std::string reason = clamp(j.reason, 1024);
    if (j.outcome == Outcome::failure) {
        std::printf("FAIL\n%s\n", reason.c_str());
        for (const std::string& line : j.detail) std::fprintf(stderr, "%s\n", line.c_str());
        return failure_status;
    }
    if (j.outcome == Outcome::accepted) std::printf("OK\n\n100\n");
    else std::printf("WRONG\n%s\n0\n", reason.c_str());
    return std::fflush(stdout) == 0 ? 0 : failure_status;
}

}  // namespace

const Judge sio2_judge = {"sio2", sio2, failure_status, sio2_fail, command::sio2, 3, "input contestant_output model_answer",
                          "SIO2 (sioworkers, oioioi), prog/TASKchk.e: the contestant's output is the second file.\n"
                          "exits 0 with a verdict, 2 a checker failure.\n"
                          "writes on standard output OK, an empty line and 100, or WRONG, the reason (at most 1024\n"
                          "bytes) and 0; a failure is FAIL and why.\n"};

}  // namespace jury
