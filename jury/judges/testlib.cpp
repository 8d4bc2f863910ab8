// testlib-style judges: `[--testset T] [--group G] input output answer
// [result_file [-appes]]`; exit 0 ok, 1 wrong answer, 3 failure; the
// message on standard error after "ok ", "wrong answer " or "FAIL ", and in
// the result file (as XML with -appes).
#include <cstdio>

#include "judges.h"

namespace jury {

namespace {

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

constexpr int ok_status = 0, wrong_status = 1, fail_status = 3;

int testlib(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--testset" || args[i] == "--group") && i + 1 < args.size()) ++i;
        else files.push_back(args[i]);
    }
    if (files.size() < 3) {
        std::fprintf(stderr, "FAIL jury testlib: needs input output answer\n");
        return fail_status;
    }
    Judged j = judge(checker, judge_files(checker, files[0], files[2], files[1]), options);
    const char* prefix = j.outcome == Outcome::accepted ? "ok " : j.outcome == Outcome::wrong_answer ? "wrong answer " : "FAIL ";
    const char* outcome = j.outcome == Outcome::accepted       ? "accepted"
                          : j.outcome == Outcome::wrong_answer ? "wrong-answer"
                                                               : "fail";
    std::fprintf(stderr, "%s%s\n", prefix, j.reason.c_str());
    int status = j.outcome == Outcome::accepted ? ok_status : j.outcome == Outcome::wrong_answer ? wrong_status : fail_status;
    if (files.size() >= 4) {
        bool xml = files.size() >= 5 && files[4] == "-appes";
        std::string result = xml ? "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome=\"" +
                                       std::string(outcome) + "\">" + xml_escaped(j.reason) + "</result>\n"
                                 : prefix + j.reason + "\n";
        if (!write_file(files[3], result)) {
            std::fprintf(stderr, "FAIL jury testlib: cannot write the result file\n");
            return fail_status;
        }
    }
    return status;
}

}  // namespace

const Judge testlib_judge = {"testlib", testlib, fail_status};

}  // namespace jury
