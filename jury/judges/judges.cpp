#include "judges.h"

#include <cstdio>

#include "checkers.h"
#include "text.h"
#include "watch.h"

namespace jury {

const Judge* find_judge(const std::string& name) {
    for (const Judge* j : {&kattis_judge, &cms_judge, &sio2_judge, &testlib_judge, &ejudge_judge, &dmoj_judge})
        if (name == j->name) return j;
    return nullptr;
}

int run_judge(const Judge& judge, const std::vector<std::string>& args) {
    Options options;
    std::size_t used = 0;
    std::string error;
    const Checker* checker = nullptr;
    if (!parse_options(args, options, used, error)) return judge.fail(args, "jury " + std::string(judge.name) + ": " + error);
    if (used >= args.size() || (checker = find_checker(args[used++])) == nullptr)
        return judge.fail(args, "jury " + std::string(judge.name) +
                                    ": name a checker: sightcheck, movecheck4, movecheck3 or numcheck");
    return run_bounded(judge, *checker, options, {args.begin() + static_cast<std::ptrdiff_t>(used), args.end()});
}

namespace {

void begins() { Watch::current()->begin(); }
void known() { Watch::current()->known(); }

}  // namespace

int run_bounded(const Judge& judge, const Checker& checker, const Options& options, const std::vector<std::string>& args) {
    // The judge's failure finds its files among the words as on a command
    // line, the checker's name first.
    std::vector<std::string> words = {checker.name};
    words.insert(words.end(), args.begin(), args.end());
    Watch watch(options.seconds, [&] {
        int status = judge.fail(words, "the check ran past its time");
        std::fflush(stdout);
        std::fflush(stderr);
        return status;
    }, false);
    if (Watch::current() == &watch) {
        check_begins = begins;
        verdict_known = known;
    }
    int status = judge.run(checker, options, args);
    check_begins = verdict_known = nullptr;
    return status;
}

}  // namespace jury
