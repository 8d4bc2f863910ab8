// CMS: `input correct_output contestant_output`; the outcome on the first
// line of standard output, the contestant's message on the first line of
// standard error, the jury's detail on lines beginning ADMIN_MESSAGE:, and
// a checker failure as a non-zero exit with no outcome.
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int failure_status = 1;

// A failure is a non-zero exit with no outcome, its message on standard error.
int cms_fail(const std::vector<std::string>&, const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(why).c_str());
    return failure_status;
}

int cms(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) return cms_fail(args, "jury cms: needs input correct_output contestant_output");
    Judged j = judge(checker, judge_files(checker, args[0], args[1], args[2]), options);
    if (j.outcome == Outcome::failure) {
        std::fprintf(stderr, "%s\n", j.reason.c_str());
        for (const std::string& line : j.detail) std::fprintf(stderr, "ADMIN_MESSAGE: %s\n", line.c_str());
        return failure_status;
    }
    bool accepted = j.outcome == Outcome::accepted;
    std::printf("%s\n", accepted ? "1.0" : "0.0");
    const char* standard = accepted ? "translate:success" : "translate:wrong";
    std::fprintf(stderr, "%s\n", options.contestant_reason ? j.reason.c_str() : standard);
    std::fprintf(stderr, "ADMIN_MESSAGE: %s\n", j.reason.c_str());
    for (const std::string& line : j.detail) std::fprintf(stderr, "ADMIN_MESSAGE: %s\n", line.c_str());
    return std::fflush(stdout) == 0 ? 0 : failure_status;
}

}  // namespace

const Judge cms_judge = {"cms", cms, failure_status, cms_fail, command::cms, 3, "input correct_output contestant_output",
                         "CMS, a task's comparator check/checker: the contestant's output is the third file.\n"
                         "exits 0 with a verdict, 1 a checker failure (no outcome).\n"
                         "writes the outcome on standard output (1.0 accepted, 0.0 wrong); on standard error the\n"
                         "contestant's message (translate:success or translate:wrong, the reason with\n"
                         "--contestant-reason), then the jury's detail on lines beginning ADMIN_MESSAGE:.\n"};

}  // namespace jury
