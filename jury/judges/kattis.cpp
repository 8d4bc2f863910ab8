// Kattis problem packages and DOMjudge: `input answer feedback_dir/ [extra]`
// with the contestant's output on standard input; exit 42 accepted, 43
// wrong answer, anything else a judge error. The jury reads
// judgemessage.txt, the team teammessage.txt.
#include <cstdio>

#include "judges.h"
#include "text.h"

namespace jury {

namespace {

constexpr int accepted_status = 42, wrong_status = 43, error_status = 1;

std::string in_folder(std::string dir, const char* name) {
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + name;
}

// The jury reads a failure in judgemessage.txt, written anew in the
// feedback folder: the third word, or else the last that ends with a slash,
// as the judge passes it. Without one there is no folder to write in.
int kattis_fail(const std::vector<std::string>& words, const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(why).c_str());
    std::string dir = words.size() > 2 ? words[2] : "";
    for (std::size_t i = words.size(); dir.empty() && i-- > 0;)
        if (!words[i].empty() && (words[i].back() == '/' || words[i].back() == '\\')) dir = words[i];
    if (!dir.empty() &&
        !write_file(in_folder(dir, "judgemessage.txt"), "verdict: judge error\nreason: checker failure: " + clamp(why) + "\n"))
        std::fprintf(stderr, "jury kattis: cannot write judgemessage.txt in %s\n", clamp(dir).c_str());
    return error_status;
}

int kattis(const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) return kattis_fail(args, "jury kattis: needs input answer feedback_dir/");
    Judged j = judge(checker, judge_files(checker, args[0], args[1], ""), options);
    const char* verdict = j.outcome == Outcome::accepted       ? "accepted"
                          : j.outcome == Outcome::wrong_answer ? "wrong answer"
                                                               : "judge error";
    std::string message = std::string("verdict: ") + verdict + "\nreason: " + j.reason + "\n";
    for (const std::string& line : j.detail) message += line + "\n";
    if (!write_file(in_folder(args[2], "judgemessage.txt"), message)) {
        std::fprintf(stderr, "jury kattis: cannot write judgemessage.txt in %s\n", clamp(args[2]).c_str());
        return error_status;
    }
    if (options.team_message && j.outcome != Outcome::failure &&
        !write_file(in_folder(args[2], "teammessage.txt"), j.reason + "\n")) {
        std::fprintf(stderr, "jury kattis: cannot write teammessage.txt in %s\n", clamp(args[2]).c_str());
        return error_status;
    }
    if (j.outcome == Outcome::failure) std::fprintf(stderr, "%s\n", j.reason.c_str());
    return j.outcome == Outcome::accepted ? accepted_status : j.outcome == Outcome::wrong_answer ? wrong_status : error_status;
}

}  // namespace

const Judge kattis_judge = {"kattis", kattis, error_status, kattis_fail, command::kattis, 3,
                            "input answer feedback_dir/ [extra...] < contestant_output",
                            "Kattis problem packages and DOMjudge: the contestant's output on standard input; the\n"
                            "extra arguments (the problem's validator flags) are taken and not used.\n"
                            "exits 42 accepted, 43 wrong answer, 1 judge error (the judge reads any other status so too).\n"
                            "writes feedback_dir/judgemessage.txt, for the jury: the verdict, the reason, what was read,\n"
                            "warnings and a report; with --team-message also teammessage.txt, the reason, for the team.\n"};

}  // namespace jury
