// The jury tool: why an answer scored what it did, whether the jury's files
// are sound, and the checkers as each judge takes them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bundle.h"
#include "checkers.h"
#include "judges.h"
#include "process.h"
#include "sightcheck_check.h"
#include "text.h"
#include "tool.h"

namespace jury {

namespace {

// Each command's usage, which `jury COMMAND --help` prints; `jury --help` prints them all.
const char explain_usage[] =
    "  jury explain [--text] [--svg FILE] [--time SECONDS] CHECKER DIR\n"
    "      why the answer in DIR scored what it did\n"
    "  jury explain [--text] [--time SECONDS] numcheck FIRST SECOND\n"
    "      the same for two one-number files (FIRST the reference)\n";
const char validate_usage[] =
    "  jury validate [--text] CHECKER DIR\n"
    "      whether the jury's files in DIR are sound\n"
    "  jury validate [--text] numcheck FILE\n"
    "      whether FILE holds a reference number\n";
const char judge_usage[] =
    "  jury JUDGE [--bytes] [--time S] [--team-message] [--contestant-reason] CHECKER ARGS...\n"
    "      the check as that judge starts a checker: JUDGE is kattis, cms, sio2,\n"
    "      testlib, ejudge or dmoj, and ARGS exactly what it passes\n";
const char bundle_line[] =
    "  jury bundle [--bytes] [--form exe|folder|zip|source] [--task NAME] JUDGE CHECKER -o OUT\n"
    "      what to upload to that judge\n";
const char run_usage[] =
    "  jury run CHECKER [ARGS...]\n"
    "      the checker as its own program would run, through the engine, in the\n"
    "      current directory\n";
const char notes[] =
    "CHECKER: sightcheck, movecheck4, movecheck3 or numcheck. DIR holds the task file set\n"
    "(zad1.* for sightcheck, zad4.* for movecheck4, zad3.* for movecheck3).\n"
    "explain and validate read the files' bytes as they are, as the checker's own program does;\n"
    "--text reads them as the judges do, each LF that no CR precedes as CR LF (judges and bundles\n"
    "read so unless --bytes).\n"
    "explain exits 0 accepted, 1 rejected, 2 the jury's files are at fault, 3 the check could not run;\n"
    "validate exits 0 sound (warnings may be listed), 2 at fault, 3 could not run.\n";

std::string usage() {
    return std::string("usage:\n") + explain_usage + validate_usage + judge_usage + bundle_line + run_usage +
           "  jury --help | --version\n" + notes;
}

// `jury COMMAND --help`: that command's usage, and exit 0.
bool asks_help(const std::vector<std::string>& args) { return !args.empty() && (args[0] == "--help" || args[0] == "-h"); }
int help(const char* lines) {
    std::printf("usage:\n%s%s", lines, notes);
    return status::accepted;
}

int misuse(const std::string& why) {
    std::fprintf(stderr, "jury: %s\n%s", clamp(why).c_str(), usage().c_str());
    return status::could_not_run;
}

void say(const std::string& line) { std::printf("%s\n", clamp(line).c_str()); }

std::string joined(const std::string& dir, const char* name) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// The files of a check from the command line: DIR, or numcheck's files.
bool files_of(const Checker& checker, const std::vector<std::string>& args, std::size_t count, Files& files) {
    if (args.size() != count) return false;
    if (checker.data == nullptr) {
        files.reference = args[0];
        files.answer = count > 1 ? args[1] : args[0];
        return true;
    }
    files = {joined(args[0], checker.data), joined(args[0], checker.reference), joined(args[0], checker.answer)};
    return true;
}

bool lone_lfs(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.lone_lf) return true;
    return false;
}

// What the jury's files come to: at fault (and the first fault), or sound.
std::string outcome(const std::vector<Finding>& findings) {
    const Finding* fault = first_fault(findings);
    return fault ? "at fault: " + fault->text : "sound";
}

// The verdict of an explanation, as a line says it.
std::string verdict_text(const Explanation& x) {
    switch (x.verdict) {
    case Verdict::accepted: return "accepted (score 10)";
    case Verdict::rejected: return "rejected (score 0)";
    case Verdict::jury_fault: return "none, the jury's files are at fault";
    case Verdict::failed: break;
    }
    return "none, the check stopped (exit status " + str(x.run.status) + ")";
}

int validate(std::vector<std::string> args) {
    if (asks_help(args)) return help(validate_usage);
    Mode mode;
    if (!args.empty() && args[0] == "--text") {
        mode.text = true;
        args.erase(args.begin());
    }
    if (args.empty()) return misuse("validate needs a checker");
    const Checker* checker = find_checker(args[0]);
    if (checker == nullptr) return misuse("no checker named " + args[0]);
    Files files;
    if (!files_of(*checker, {args.begin() + 1, args.end()}, 1, files))
        return misuse(checker->data ? "validate " + args[0] + " needs DIR" : "validate numcheck needs FILE");
    std::vector<Finding> findings = checker->validate(files, mode);
    for (const Finding& f : findings) say((f.fault ? "fault: " : "warning: ") + f.text);
    if (!mode.text && lone_lfs(findings)) {
        Mode judges = mode;
        judges.text = true;
        std::string read_as_text = outcome(checker->validate(files, judges));
        if (read_as_text != outcome(findings)) say("judges: reading each LF alone as CR LF, the files are " + read_as_text);
    }
    bool fault = first_fault(findings) != nullptr;
    say(fault ? "at fault" : "sound");
    return fault ? status::jury_fault : status::accepted;
}

int explain(std::vector<std::string> args) {
    if (asks_help(args)) return help(explain_usage);
    std::string svg_path;
    Mode mode;
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--text") {
            mode.text = true;
            args.erase(args.begin());
            continue;
        }
        if (args[0] == "--svg" && args.size() > 1) svg_path = args[1];
        else if (args[0] == "--time" && args.size() > 1) mode.seconds = std::strtod(args[1].c_str(), nullptr);
        else return misuse("unknown option " + args[0]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return misuse("explain needs a checker");
    const Checker* checker = find_checker(args[0]);
    if (checker == nullptr) return misuse("no checker named " + args[0]);
    Files files;
    if (!files_of(*checker, {args.begin() + 1, args.end()}, checker->data ? 1 : 2, files))
        return misuse(checker->data ? "explain " + args[0] + " needs DIR" : "explain numcheck needs FIRST and SECOND");
    if (!svg_path.empty() && checker != &sightcheck_checker) return misuse("--svg draws task 1 only");
    std::string svg;
    Explanation x = svg_path.empty() ? checker->explain(files, mode) : picture_sightcheck(files, mode, &svg);
    for (const std::string& line : x.read) say(line);
    for (const Finding& f : x.findings) say((f.fault ? "fault: " : "warning: ") + f.text);
    say("verdict: " + verdict_text(x));
    say("reason: " + x.kind + ": " + x.reason);
    // Where a line ends with LF alone, the judges (which read it as CR LF)
    // may decide otherwise than the checker reading bytes: say so.
    if (!mode.text && (x.lone_lfs || lone_lfs(x.findings))) {
        Mode judges = mode;
        judges.text = true;
        Explanation y = checker->explain(files, judges);
        if (y.verdict != x.verdict || y.kind != x.kind)
            say("judges: reading each LF alone as CR LF, as the judges do: verdict " + verdict_text(y) + "; " + y.kind +
                ": " + y.reason);
    }
    if (!svg_path.empty() && !svg.empty()) {
        if (!write_file(svg_path, svg)) {
            std::fprintf(stderr, "jury: cannot write %s\n", clamp(svg_path).c_str());
            return status::could_not_run;
        }
    }
    return exit_status(x);
}

// A checker run by the engine as its own program would run: its files by
// their own names, and what it kept in memory written out at the end.
int run_program(const std::vector<std::string>& args) {
    if (asks_help(args)) return help(run_usage);
    if (args.empty()) return misuse("run needs a checker");
    std::string name = args[0].substr(args[0].find_last_of("/\\") + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    const Checker* checker = find_checker(name);
    if (checker == nullptr) return misuse("no checker named " + name);
    Engine engine;
    engine.pass_through = true;
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(a.c_str());
    engine.line.resize(sys::join_arguments(static_cast<int>(argv.size()), argv.data(), nullptr));
    sys::join_arguments(static_cast<int>(argv.size()), argv.data(), engine.line.data());
    Run r = engine.run(checker->entry, checker->reset);
    engine.release(checker->reset);
    bool written = true;
    if (r.score) {
        const std::string line = *r.score;
        sys::Handle score;
        written = !sys::create_write(r.score_name.c_str(), score);
        if (written) {
            written = !sys::write_all(score, line.data(), line.size());
            written = !sys::close(score) && written;
        }
    }
    (void)sys::write_all(sys::standard_output(), r.output.data(), r.output.size());
    (void)sys::write_all(sys::standard_error(), r.error.data(), r.error.size());
    if (!written) {
        std::fprintf(stderr, "jury: cannot write %s\n", clamp(r.score_name).c_str());
        return status::could_not_run;
    }
    return r.status;
}

}  // namespace

int exit_status(const Explanation& x) {
    switch (x.verdict) {
    case Verdict::accepted: return status::accepted;
    case Verdict::rejected: return status::rejected;
    case Verdict::jury_fault: return status::jury_fault;
    case Verdict::failed: break;
    }
    return status::could_not_run;
}

int tool(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A bundle takes exactly its judge's arguments.
    std::string bundle_judge, bundle_checker;
    std::vector<std::string> bundle_options;
    if (bundled(bundle_judge, bundle_checker, bundle_options)) {
        const Judge* judge = find_judge(bundle_judge);
        const Checker* checker = find_checker(bundle_checker);
        Options options;
        std::size_t used = 0;
        std::string error;
        if (judge != nullptr && checker != nullptr && parse_options(bundle_options, options, used, error))
            return judge->run(*checker, options, args);
        const std::string why = "jury: a bundle for an unknown judge, checker or option";
        if (judge != nullptr) return judge->fail(args, why);
        std::fprintf(stderr, "%s\n", why.c_str());
        return status::could_not_run;
    }
    if (args.empty()) return misuse("no command");
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h") {
        std::printf("%s", usage().c_str());
        return 0;
    }
    if (command == "--version") {
        std::printf("jury %s\n", CHECKERS_VERSION);
        return 0;
    }
    if (command == "explain") return explain(args);
    if (command == "validate") return validate(args);
    if (command == "run") return run_program(args);
    if (command == "bundle") return bundle_command(args);
    if (const Judge* judge = find_judge(command)) return asks_help(args) ? help(judge_usage) : run_judge(*judge, args);
    return misuse("no command named " + command);
}

}  // namespace jury
