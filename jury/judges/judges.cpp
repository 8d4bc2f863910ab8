/*
 * Finds a judge by name and runs its command line: the options first, then the checker, then the
 * judge's own arguments, with any early failure told through that judge's fail.
 */
#include "judges.h"

#include <cstdio>

#include "checkers.h"
#include "text.h"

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
    // The size is tested before args[used++] is read, and the increment leaves used at the first
    // argument after the checker: for --sound numcheck a b, run gets a b.
    if (used >= args.size() || (checker = find_checker(args[used++])) == nullptr)
        return judge.fail(args, "jury " + std::string(judge.name) +
                                    ": name a checker: sightcheck, movecheck4, movecheck3 or numcheck");
    return judge.run(*checker, options, {args.begin() + static_cast<std::ptrdiff_t>(used), args.end()});
}

}  // namespace jury
