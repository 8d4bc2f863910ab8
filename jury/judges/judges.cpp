/*
 * Finds a judge by name and runs it from a command line: `run_judge` parses, picks the checker and
 * hands over to `run_bounded`, which holds a Watch while the judge's interface runs. The hooks
 * that `judge` calls link the two, telling the watch when the check begins and when its verdict is
 * known.
 */
#include "judges.h"

#include <cstdio>

#include "checkers.h"
#include "text.h"
#include "watch.h"

namespace jury {

const Judge* const all_judges[6] = {&kattis_judge, &cms_judge, &sio2_judge, &testlib_judge, &ejudge_judge, &dmoj_judge};

const Judge* find_judge(const std::string& name) {
    for (const Judge* j : all_judges)
        if (name == j->name) return j;
    return nullptr;
}

namespace {

std::vector<std::string> checker_names() { return {"sightcheck", "movecheck4", "movecheck3", "numcheck"}; }

}  // namespace

int run_judge(const Judge& judge, const std::vector<std::string>& args) {
    // One more than the judge passes, for the checker's name in front.
    Parsed p = parse(args, judge.command, 1 + judge.passes);
    std::vector<std::string> words(p.words.begin() + (p.words.empty() ? 0 : 1), p.words.end());
    if (!p.error.empty()) return judge.fail(words, usage_error(judge.command, p.error));
    const std::string name_one = "name a checker: sightcheck, movecheck4, movecheck3 or numcheck";
    if (p.words.empty()) return judge.fail(words, usage_error(judge.command, name_one));
    const Checker* checker = find_checker(p.words[0]);
    if (checker == nullptr)
        return judge.fail(words, usage_error(judge.command, "no checker named " + p.words[0] +
                                                                nearest(p.words[0], checker_names()) + ": " + name_one));
    // Three, not `judge.passes`: testlib's fourth word, the result file, may be left out.
    if (words.size() < 3) return judge.fail(words, usage_error(judge.command, std::string("needs ") + judge.args));
    return run_bounded(judge, *checker, options_of(p, judge.command), words);
}

namespace {

void begins() { Watch::current()->begin(); }
void known() { Watch::current()->known(); }

}  // namespace

int run_bounded(const Judge& judge, const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    Watch watch(options.mode.seconds, [&] {
        int status = judge.fail(args, "the check ran past its time");
        std::fflush(stdout);
        std::fflush(stderr);
        return status;
    }, false);
    // Without an alarm `current` is not this watch, so the hooks stay null and `begins` never
    // calls through a null pointer.
    if (Watch::current() == &watch) {
        check_begins = begins;
        verdict_known = known;
    }
    int status = judge.run(checker, options, args);
    // Cleared before the watch is destroyed, as its destructor makes `current` null.
    check_begins = verdict_known = nullptr;
    return status;
}

}  // namespace jury
