// testlib-style judges: `[--testset T] [--group G] input output answer
// [result_file [-appes]]`; exit 0 ok, 1 wrong answer, 3 failure; the
// message on standard error after "ok ", "wrong answer " or "FAIL ", and in
// the result file (as XML with -appes).
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int ok_status = 0, wrong_status = 1, fail_status = 3;

std::string xml_result(const char* outcome, const std::string& message) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"" + std::string(outcome) + "\">" +
           markup(message, true) + "</result>\n";
}

// A failure before the check: "FAIL" and why on standard error, and in the
// result file where the words name one: the fourth, as XML when -appes follows.
int testlib_fail(const std::vector<std::string>& words, const std::string& why) {
    std::fprintf(stderr, "FAIL %s\n", clamp(why).c_str());
    if (words.size() < 4) return fail_status;
    bool xml = words.size() >= 5 && words[4] == "-appes";
    if (!write_file(words[3], xml ? xml_result("fail", clamp(why)) : "FAIL " + clamp(why) + "\n"))
        std::fprintf(stderr, "FAIL jury testlib: cannot write the result file\n");
    return fail_status;
}

int testlib(const Checker& checker, const Options& options, const std::vector<std::string>& files) {
    if (files.size() < 3) return testlib_fail(files, "jury testlib: needs input output answer");
    Judged j = judge(checker, judge_files(checker, files[0], files[2], files[1]), options);
    const char* prefix = j.outcome == Outcome::accepted ? "ok " : j.outcome == Outcome::wrong_answer ? "wrong answer " : "FAIL ";
    const char* outcome = j.outcome == Outcome::accepted       ? "accepted"
                          : j.outcome == Outcome::wrong_answer ? "wrong-answer"
                                                               : "fail";
    std::fprintf(stderr, "%s%s\n", prefix, j.reason.c_str());
    int status = j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : fail_status;
    if (files.size() >= 4) {
        bool xml = files.size() >= 5 && files[4] == "-appes";
        std::string result = xml ? xml_result(outcome, j.reason) : prefix + j.reason + "\n";
        if (!write_file(files[3], result)) {
            std::fprintf(stderr, "FAIL jury testlib: cannot write the result file\n");
            return fail_status;
        }
    }
    return status;
}

}  // namespace

const Judge testlib_judge = {"testlib", testlib, fail_status, testlib_fail, command::testlib, 4,
                             "[--testset T] [--group G] input output answer [result_file [-appes]]",
                             "testlib-style judges (Polygon, Codeforces, Yandex.Contest, PCMS2): the contestant's output\n"
                             "is the file output; --testset and --group are taken and not used.\n"
                             "exits 0 ok, 1 wrong answer, 3 checker failure (FAIL).\n"
                             "writes the message on standard error after \"ok \", \"wrong answer \" or \"FAIL \", and into\n"
                             "result_file when it is given (with -appes as XML: <result outcome=\"...\">).\n"};

}  // namespace jury
