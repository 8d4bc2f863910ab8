// The jury tool: why an answer scored what it did, whether the jury's files
// are sound, and the checkers as each judge takes them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle.h"
#include "checkers.h"
#include "contest.h"
#include "judges.h"
#include "movecheck_check.h"
#include "package.h"
#include "process.h"
#include "sightcheck_check.h"
#include "text.h"
#include "tool.h"

namespace jury {

namespace {

// Each command's usage, which `jury COMMAND --help` prints; `jury --help` prints them all.
const char explain_usage[] =
    "  jury explain [--text] [--sound] [--svg FILE] [--time SECONDS] CHECKER DIR\n"
    "      why the answer in DIR scored what it did\n"
    "  jury explain [--text] [--time SECONDS] numcheck FIRST SECOND\n"
    "      the same for two one-number files (FIRST the reference)\n";
// A whole contest's answers, apart from the sets (contest/).
const char contest_usage[] =
    "  jury explain [OPTIONS] CHECKER PATH... --answers DIR [--table FILE] [--report FILE.html] [--jobs N]\n"
    "      every contestant's answers in DIR (a folder each, holding TEST.res, numcheck TEST.out, or\n"
    "      TEST/ with the task's answer file) judged on every test of the PATHs: a line each, then a\n"
    "      summary; --table the verdicts as CSV (TSV for a name ending .tsv), --report one page with\n"
    "      every test's validation and picture and the verdict matrix; --jobs: worker processes\n"
    "      (one a core); exits 0, 2 a set at fault, 3 a check could not run\n"
    "  jury explain [OPTIONS] CHECKER DIR --answer FILE\n"
    "      the answer FILE judged against the set in DIR\n";
const char validate_usage[] =
    "  jury validate [--text] [--sound] CHECKER DIR\n"
    "      whether the jury's files in DIR are sound\n"
    "  jury validate [--text] numcheck FILE\n"
    "      whether FILE holds a reference number\n";
const char many_usage[] =
    "  jury explain|validate [OPTIONS] CHECKER PATH...\n"
    "      the same over many tests, a line each and a summary: each PATH a task file set, a\n"
    "      folder of them (each subfolder in natural order) or a package of any format that\n"
    "      jury package writes (read as its judge reads it, as text; explain takes its answer\n"
    "      files as the contestant's); numcheck's sets as jury package takes them\n";
const char package_line[] =
    "  jury package FORMAT CHECKER [OPTIONS] SET... -o OUT\n"
    "      a judge's whole problem package: FORMAT kattis, cms, dmoj or sio2 (jury package --help)\n";
const char solve_usage[] =
    "  jury solve [--text] [--count] movecheck4|movecheck3 DIR\n"
    "      an optimal answer to the data file in DIR, in the checker's answer format\n"
    "      (CR LF line ends); --count: the fewest count alone, a reference file's content.\n"
    "      Not for sightcheck or numcheck: their task's goal is not in the files\n"
    "  jury solve --source movecheck4|movecheck3\n"
    "      one C++ source of the same solution: the data file on standard input, the answer\n"
    "      on standard output (an accepted submission for a problem package)\n";
const char judge_usage[] =
    "  jury JUDGE [--bytes] [--sound] [--time S] [--team-message] [--contestant-reason] CHECKER ARGS...\n"
    "      the check as that judge starts a checker: JUDGE is kattis, cms, sio2,\n"
    "      testlib, ejudge or dmoj, and ARGS exactly what it passes\n";
const char bundle_line[] =
    "  jury bundle [--bytes] [--sound] [--form exe|folder|zip|source] [--task NAME] JUDGE CHECKER -o OUT\n"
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
    "The verdict is the contest checker's, exactly; --sound gives the task's truth instead (tasks 4\n"
    "and 3: the fewest count and the moves replayed on the start; task 1: exact arithmetic), and\n"
    "explain's task: line says where the two part.\n"
    "explain exits 0 accepted, 1 rejected, 2 the jury's files are at fault, 3 the check could not run;\n"
    "validate exits 0 sound (warnings may be listed), 2 at fault, 3 could not run.\n";

std::string usage() {
    return std::string("usage:\n") + explain_usage + contest_usage + validate_usage + many_usage + package_line + solve_usage +
           judge_usage + bundle_line + run_usage + "  jury --help | --version\n" + notes;
}

// `jury COMMAND --help`: that command's usage, and exit 0.
bool asks_help(const std::vector<std::string>& args) { return !args.empty() && (args[0] == "--help" || args[0] == "-h"); }
int help(const char* lines, const char* more = "") {
    std::printf("usage:\n%s%s%s", lines, more, notes);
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

// A one-line count of the tests done, on standard error where a person
// watches it, cleared before each line of standard output.
class Progress {
public:
    explicit Progress(std::size_t total) : total_(total), shown_(total > 5 && sys::is_terminal(sys::standard_error())) {}
    ~Progress() { clear(); }
    void show(std::size_t done) {
        if (!shown_) return;
        std::fprintf(stderr, "\r%zu of %zu tests", done, total_);
        std::fflush(stderr);
        drawn_ = true;
    }
    void clear() {
        if (!drawn_) return;
        std::fprintf(stderr, "\r%*s\r", 40, "");
        std::fflush(stderr);
        drawn_ = false;
    }

private:
    std::size_t total_;
    bool shown_, drawn_ = false;
};

// A line about a test, with the files an archive's members were unpacked to shown by their names there.
std::string shown(std::string line, const packages::Found& t) {
    for (auto [file, name] : {std::pair{&t.files.data, &t.shown.data}, std::pair{&t.files.reference, &t.shown.reference},
                              std::pair{&t.files.answer, &t.shown.answer}}) {
        if (file->empty() || *file == *name) continue;
        for (std::size_t at = line.find(*file); at != std::string::npos; at = line.find(*file, at + name->size()))
            line.replace(at, file->size(), *name);
    }
    return line;
}

std::string more(std::size_t count, const char* what) {
    return count == 0 ? "" : " (and " + str(count) + " more " + what + (count == 1 ? "" : "s") + ")";
}

// validate or explain over many tests: a line each, then a summary; the exit status is the worst.
int over_many(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
              const Mode& mode, bool explaining) {
    packages::Scratch scratch;
    std::vector<packages::Found> tests = packages::tests_of(checker, paths, names, explaining, scratch);
    Progress progress(tests.size());
    // validate: sound, with warnings, at fault, unread; explain: accepted, rejected, at fault, stopped.
    std::size_t counts[4] = {0, 0, 0, 0};
    int worst = status::accepted;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const packages::Found& t = tests[i];
        Mode m = mode;
        m.text = mode.text || t.text;
        std::string line;
        int result = status::could_not_run;
        if (!t.error.empty()) {
            line = "cannot read: " + t.error;
            ++counts[3];
        } else if (!explaining) {
            std::vector<Finding> findings = checker.validate(t.files, m);
            const Finding* fault = first_fault(findings);
            std::size_t warnings = 0;
            for (const Finding& f : findings) warnings += f.fault ? 0 : 1;
            if (fault != nullptr) {
                line = "fault: " + fault->text + more(findings.size() - 1, "finding");
                result = status::jury_fault;
                ++counts[2];
            } else {
                line = warnings == 0 ? "ok" : "warning: " + findings[0].text + more(warnings - 1, "warning");
                result = status::accepted;
                ++counts[warnings == 0 ? 0 : 1];
            }
            if (!m.text && lone_lfs(findings)) {
                Mode judges = m;
                judges.text = true;
                std::string read_as_text = outcome(checker.validate(t.files, judges));
                if (read_as_text != outcome(findings)) line += "; judges, reading each LF alone as CR LF: " + read_as_text;
            }
        } else {
            Explanation x = checker.explain(t.files, m);
            line = verdict_text(x) + "; " + x.kind + ": " + x.reason;
            result = exit_status(x);
            ++counts[result];
            if (!m.text && (x.lone_lfs || lone_lfs(x.findings))) {
                Mode judges = m;
                judges.text = true;
                Explanation y = checker.explain(t.files, judges);
                if (y.verdict != x.verdict || y.kind != x.kind)
                    line += "; judges, reading each LF alone as CR LF: " + verdict_text(y) + "; " + y.kind;
            }
        }
        worst = std::max(worst, result);
        progress.clear();
        say(shown(t.name + ": " + line, t));
        std::fflush(stdout);
        progress.show(i + 1);
    }
    progress.clear();
    std::string summary = str(std::uint64_t{tests.size()}) + (tests.size() == 1 ? " test: " : " tests: ");
    if (!explaining)
        summary += str(std::uint64_t{counts[0]}) + " sound, " + str(std::uint64_t{counts[1]}) + " with warnings, " +
                   str(std::uint64_t{counts[2]}) + " at fault" +
                   (counts[3] > 0 ? ", " + str(std::uint64_t{counts[3]}) + " not read" : "");
    else
        summary += str(std::uint64_t{counts[0]}) + " accepted, " + str(std::uint64_t{counts[1]}) + " rejected, " +
                   str(std::uint64_t{counts[2]}) + " at fault, " + str(std::uint64_t{counts[3]}) + " could not run";
    say(summary);
    return worst;
}

// Whether the paths are what the commands took before they took many: one
// set (numcheck: one file to validate, FIRST and SECOND to explain), told in full.
bool told_in_full(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                  bool explaining) {
    std::error_code ec;
    if (checker.data == nullptr) {
        if (!explaining && paths.size() != 1) return false;
        for (const std::string& p : paths)
            if (std::filesystem::is_directory(p, ec) || packages::holds_many(checker, p, names)) return false;
        return true;
    }
    return paths.size() == 1 && !packages::holds_many(checker, paths[0], names);
}

// numcheck's set names, which stand with the options.
bool set_name_option(std::vector<std::string>& args, packages::SetNames& names) {
    if (args.size() < 2 || (args[0] != "--input" && args[0] != "--reference")) return false;
    (args[0] == "--input" ? names.input : names.reference) = args[1];
    args.erase(args.begin(), args.begin() + 2);
    return true;
}

int validate(std::vector<std::string> args) {
    if (asks_help(args)) return help(validate_usage, many_usage);
    Mode mode;
    packages::SetNames names;
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (set_name_option(args, names)) continue;
        if (args[0] == "--text") mode.text = true;
        else if (args[0] == "--sound") mode.sound = true;
        else return misuse("unknown option " + args[0]);
        args.erase(args.begin());
    }
    if (args.empty()) return misuse("validate needs a checker");
    const Checker* checker = find_checker(args[0]);
    if (checker == nullptr) return misuse("no checker named " + args[0]);
    std::vector<std::string> paths(args.begin() + 1, args.end());
    if (!paths.empty() && !told_in_full(*checker, paths, names, false)) return over_many(*checker, paths, names, mode, false);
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
    if (asks_help(args)) return help(explain_usage, (std::string(many_usage) + contest_usage).c_str());
    // --answers DIR, --answer FILE, --table FILE, --report FILE and --jobs N, wherever they stand (contest/).
    contest::Options contest_options;
    if (std::string error; !contest::take_options(args, contest_options, error)) return misuse(error);
    std::string svg_path;
    Mode mode;
    packages::SetNames names;
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (set_name_option(args, names)) continue;
        if (args[0] == "--text" || args[0] == "--sound") {
            (args[0] == "--text" ? mode.text : mode.sound) = true;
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
    std::vector<std::string> paths(args.begin() + 1, args.end());
    if (!contest_options.answers.empty()) {
        if (!svg_path.empty()) return misuse("--svg draws one test: with --answers, --report draws them all");
        if (paths.empty()) return misuse("explain --answers needs the sets: explain CHECKER PATH... --answers DIR");
        return contest::explain_contest(*checker, paths, names, mode, contest_options);
    }
    Files files;
    if (!contest_options.answer.empty()) {
        if (std::string error; !contest::answer_files(*checker, paths, names, contest_options.answer, files, error))
            return misuse(error);
    } else {
        if (!paths.empty() && !told_in_full(*checker, paths, names, true)) {
            if (!svg_path.empty()) return misuse("--svg draws one test");
            return over_many(*checker, paths, names, mode, true);
        }
        if (!files_of(*checker, {args.begin() + 1, args.end()}, checker->data ? 1 : 2, files))
            return misuse(checker->data ? "explain " + args[0] + " needs DIR" : "explain numcheck needs FIRST and SECOND");
    }
    if (!svg_path.empty() && checker->data == nullptr) return misuse("--svg draws tasks 1, 4 and 3");
    std::string svg;
    Explanation x = svg_path.empty()                  ? checker->explain(files, mode)
                    : checker == &sightcheck_checker ? picture_sightcheck(files, mode, &svg)
                    : checker == &task4::checker     ? task4::picture(files, mode, &svg, true, draw_moves)
                                                     : task3::picture(files, mode, &svg, true, draw_moves);
    for (const std::string& line : x.read) say(line);
    // Where the checker's verdict is given, what the truth finds in the
    // jury's files is told by the task: line alone.
    for (const Finding& f : x.findings)
        if (mode.sound || !f.truth) say((f.fault ? "fault: " : "warning: ") + f.text);
    say("verdict: " + verdict_text(x));
    say("reason: " + x.kind + ": " + x.reason);
    if (!x.task.empty()) say("task: " + x.task);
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

// An optimal answer to a move task's data file, or its fewest count: the
// bytes on standard output as a file of the checker's holds them.
int solve(std::vector<std::string> args) {
    if (asks_help(args)) return help(solve_usage);
    Mode mode;
    bool count = false, source = false;
    for (; !args.empty() && args[0].rfind("--", 0) == 0; args.erase(args.begin())) {
        if (args[0] == "--text") mode.text = true;
        else if (args[0] == "--count") count = true;
        else if (args[0] == "--source") source = true;
        else return misuse("unknown option " + args[0]);
    }
    if (args.empty()) return misuse("solve needs a checker");
    const Checker* checker = find_checker(args[0]);
    if (checker == nullptr) return misuse("no checker named " + args[0]);
    if (checker->solve == nullptr) return misuse("solve: the goal of " + args[0] + "'s task is not in its files");
    if (source) {
        if (args.size() != 1) return misuse("solve --source names a checker alone");
        std::string text = solver_source(*checker);
        return sys::write_all(sys::standard_output(), text.data(), text.size()) ? status::could_not_run : status::accepted;
    }
    Files files;
    if (!files_of(*checker, {args.begin() + 1, args.end()}, 1, files)) return misuse("solve " + args[0] + " needs DIR");
    Solution s = checker->solve(files, mode);
    for (const Finding& f : s.findings)
        std::fprintf(stderr, "%s%s\n", f.fault ? "fault: " : "warning: ", clamp(f.text).c_str());
    if (!s.solved) {
        std::fprintf(stderr, "at fault\n");
        return status::jury_fault;
    }
    std::string out = count ? str(s.fewest) + "\r\n" : s.answer;
    if (sys::write_all(sys::standard_output(), out.data(), out.size())) {
        std::fprintf(stderr, "jury: cannot write the answer\n");
        return status::could_not_run;
    }
    return status::accepted;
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
        if (bundle_judge == "input" && checker != nullptr) return packages::input_validator(*checker);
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
    if (command == "solve") return solve(args);
    if (command == "run") return run_program(args);
    if (command == "bundle") return bundle_command(args);
    if (command == "package") return packages::package_command(args);
    if (const Judge* judge = find_judge(command)) return asks_help(args) ? help(judge_usage) : run_judge(*judge, args);
    return misuse("no command named " + command);
}

}  // namespace jury
