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
#include "help.h"
#include "judges.h"
#include "movecheck_check.h"
#include "names.h"
#include "options.h"
#include "package.h"
#include "process.h"
#include "progress.h"
#include "sightcheck_check.h"
#include "text.h"
#include "tool.h"
#include "watch.h"

namespace jury {

namespace {

// Runs the jury tool from its command line: tool picks a command, and that command's function
// parses the words, finds the checker, settles the files and returns an exit status. validate and
// explain tell a single set in full, or pass many to over_many, which prints a line per test and a
// summary. Verdicts and findings go to standard output, usage errors to standard error; solve
// keeps standard output for the answer alone. Where a file has lines ending in LF alone, a check
// is repeated in text mode to tell whether the judges would see it differently. This list feeds
// the suggestions for a mistyped checker name.
const std::vector<std::string> checker_names = {"sightcheck", "movecheck4", "movecheck3", "numcheck"};

// A usage error: one line, and exit 3.
int misuse(unsigned command, const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(usage_error(command, why)).c_str());
    return status::could_not_run;
}

// A request that cannot be met for what it names, not for how it is put.
int unreadable(unsigned command, const std::string& why) {
    std::fprintf(stderr, "jury %s: %s\n", command_name(command), clamp(why).c_str());
    return status::could_not_run;
}

// The checker a command names, or null after a usage error.
const Checker* named_checker(unsigned command, const Parsed& p, int& status) {
    // Before :: only namespaces and types are looked up, so status:: still means the exit codes
    // although the parameter shares the name. The value is set even when a checker is found, so
    // callers use it only after a null return.
    status = status::could_not_run;
    if (p.words.empty()) {
        misuse(command, "name a checker: sightcheck, movecheck4, movecheck3 or numcheck");
        return nullptr;
    }
    const Checker* checker = find_checker(p.words[0]);
    // Falls through to return the null pointer, with the usage error already printed.
    if (checker == nullptr) misuse(command, "no checker named " + p.words[0] + nearest(p.words[0], checker_names));
    return checker;
}

// Where a set's folder is wanted: one that does not exist, or a file, cannot be read.
bool readable_folder(const std::string& dir, std::string& why) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined gives false and is
    // reported as missing.
    if (!std::filesystem::exists(sys::path_of(dir), ec)) {
        why = "cannot read: " + dir + ": no such file or folder";
        return false;
    }
    if (!std::filesystem::is_directory(sys::path_of(dir), ec)) {
        why = "cannot read: " + dir + ": not a folder (a folder holding the task file set is wanted)";
        return false;
    }
    return true;
}

void say(const std::string& line) { std::printf("%s\n", clamp(line).c_str()); }

std::string joined(const std::string& dir, const char* name) {
    // An empty folder gives the bare name, which means the current folder, and a separator already
    // there is not doubled: "sets/" and "sets" both lead to "sets/" plus the name.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// The files of a check from the command line: DIR, or numcheck's files.
bool files_of(const Checker& checker, const std::vector<std::string>& args, std::size_t count, Files& files) {
    // The count is checked before args is indexed, so a false return leaves files untouched and
    // the caller to print the usage error.
    if (args.size() != count) return false;
    // A checker without a data file name is numcheck, which takes its files directly. With one
    // file, as validate gives it, that file stands as both reference and answer.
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

// Whether the verdict not given differs from the one given.
bool parts(const Explanation& x) { return !x.task.empty() && x.task.compare(0, 8, "differs:") == 0; }

// The verdict of an explanation, as a line says it; `with_other`: and the
// verdict not given where it differs (the truth's, or with `sound` the checker's).
std::string verdict_text(const Explanation& x, bool with_other = false, bool sound = false) {
    // Stays empty unless the other verdict was asked for and differs, and the cases below then
    // leave out its brackets.
    std::string other;
    if (with_other && parts(x)) {
        other = std::string(sound ? "the contest's checker: " : "the task's truth: ") +
                (x.other == Verdict::accepted   ? "accepted"
                 : x.other == Verdict::rejected ? "rejected"
                 : x.other == Verdict::jury_fault ? "the jury's files at fault"
                                                  : "no verdict");
    }
    switch (x.verdict) {
    case Verdict::accepted: return other.empty() ? "accepted (score 10)" : "accepted (score 10; " + other + ")";
    case Verdict::rejected: return other.empty() ? "rejected (score 0)" : "rejected (score 0; " + other + ")";
    case Verdict::jury_fault: return "none, the jury's files are at fault" + (other.empty() ? "" : " (" + other + ")");
    case Verdict::failed: break;
    }
    // Reached only by a failed check: running out of time is told apart from stopping with a
    // status of its own.
    if (x.run.timed_out) return "none, the check ran past its time (--time)";
    return "none, the check stopped (exit status " + str(x.run.status) + ")";
}

// A line about a test, with the files an archive's members were unpacked to shown by their names there.
std::string shown(std::string line, const packages::Found& t) {
    for (auto [file, name] : {std::pair{&t.files.data, &t.shown.data}, std::pair{&t.files.reference, &t.shown.reference},
                              std::pair{&t.files.answer, &t.shown.answer}}) {
        // An empty path would match at every place in the line, so it must be skipped; an equal
        // name needs no change.
        if (file->empty() || *file == *name) continue;
        // The search resumes behind the inserted name, so a name that itself contains the path is
        // not replaced again without end.
        for (std::size_t at = line.find(*file); at != std::string::npos; at = line.find(*file, at + name->size()))
            line.replace(at, file->size(), *name);
    }
    return line;
}

// With 0 nothing is added, with 1 " (and 1 more finding)", with 3 " (and 3 more findings)".
std::string more(std::size_t count, const char* what) {
    return count == 0 ? "" : " (and " + str(count) + " more " + what + (count == 1 ? "" : "s") + ")";
}

// validate or explain over many tests: a line each, then a summary; the exit status is the worst.
int over_many(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
              const Mode& mode, bool explaining) {
    packages::Scratch scratch;
    std::vector<packages::Found> tests = packages::tests_of(checker, paths, names, explaining, scratch);
    std::size_t count = 0;
    // Entries that carry a note are messages, not tests, so they count neither for the progress
    // nor for the summary.
    for (const packages::Found& t : tests) count += t.note.empty() ? 1 : 0;
    Progress progress(count, "tests");
    // validate: sound, with warnings, at fault, unread; explain: accepted, rejected, at fault, stopped.
    std::size_t counts[4] = {0, 0, 0, 0};
    std::size_t parted = 0;  // explain: the tests where the verdict not given differs
    std::size_t done = 0;
    // The worst status is found with max, which relies on the exit codes rising from accepted to
    // could_not_run.
    int worst = status::accepted;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const packages::Found& t = tests[i];
        Mode m = mode;
        // Text mode holds for a test if either the command line or the test itself asks for it;
        // the copy keeps one test's setting from reaching the next.
        m.text = mode.text || t.text;
        std::string line;
        // A test that cannot be read keeps this value, so it raises the exit status of the whole
        // command.
        int result = status::could_not_run;
        if (!t.note.empty()) {
            progress.clear();
            say("note: " + t.note);
            continue;
        }
        if (!t.error.empty()) {
            line = "cannot read: " + t.error;
            ++counts[3];
        } else if (!explaining) {
            std::vector<Finding> findings = checker.validate(t.files, m);
            const Finding* fault = first_fault(findings);
            std::size_t warnings = 0;
            for (const Finding& f : findings) warnings += f.fault ? 0 : 1;
            if (fault != nullptr) {
                // The rest counts every other finding, warnings included, not just further faults.
                line = "fault: " + fault->text + more(findings.size() - 1, "finding");
                result = status::jury_fault;
                ++counts[2];
            } else {
                // Without a fault all findings are warnings, so the first one can be shown and the
                // others counted.
                line = warnings == 0 ? "ok" : "warning: " + findings[0].text + more(warnings - 1, "warning");
                result = status::accepted;
                ++counts[warnings == 0 ? 0 : 1];
            }
            // Only worth a second check when the files were read as bytes and a lone LF turned up;
            // the note is added only if the outcome text changes.
            if (!m.text && lone_lfs(findings)) {
                Mode judges = m;
                judges.text = true;
                std::string read_as_text = outcome(checker.validate(t.files, judges));
                if (read_as_text != outcome(findings)) line += "; judges, reading each LF alone as CR LF: " + read_as_text;
            }
        } else {
            Explanation x = checker.explain(t.files, m);
            line = verdict_text(x, true, m.sound) + "; " + x.kind + ": " + x.reason;
            if (parts(x)) ++parted;
            result = exit_status(x);
            // The exit status serves as the index, so the codes must stay 0 to 3 in the order
            // accepted, rejected, at fault, could not run.
            ++counts[result];
            if (!m.text && (x.lone_lfs || lone_lfs(x.findings))) {
                Mode judges = m;
                judges.text = true;
                Explanation y = checker.explain(t.files, judges);
                // Compares verdict and kind, not the reason's wording, so a reason that merely
                // reads differently adds nothing to the line.
                if (y.verdict != x.verdict || y.kind != x.kind)
                    line += "; judges, reading each LF alone as CR LF: " + verdict_text(y) + "; " + y.kind;
            }
        }
        worst = std::max(worst, result);
        // The progress display is taken away before the line is printed and put back afterwards,
        // so the two do not mix.
        progress.clear();
        say(shown(t.name + ": " + line, t));
        // Sends each result out as its test ends, even when standard output is a pipe or a file
        // and would otherwise be buffered.
        std::fflush(stdout);
        progress.show(++done);
    }
    progress.clear();
    std::string summary = str(std::uint64_t{count}) + (count == 1 ? " test: " : " tests: ");
    if (!explaining)
        summary += str(std::uint64_t{counts[0]}) + " sound, " + str(std::uint64_t{counts[1]}) + " with warnings, " +
                   str(std::uint64_t{counts[2]}) + " at fault" +
                   (counts[3] > 0 ? ", " + str(std::uint64_t{counts[3]}) + " not read" : "");
    else
        summary += str(std::uint64_t{counts[0]}) + " accepted, " + str(std::uint64_t{counts[1]}) + " rejected, " +
                   str(std::uint64_t{counts[2]}) + " at fault, " + str(std::uint64_t{counts[3]}) + " could not run" +
                   (parted == 0 ? std::string()
                                : std::string("; ") + (mode.sound ? "the contest's checker" : "the task's truth") +
                                      " differs on " + str(std::uint64_t{parted}));
    say(summary);
    return worst;
}

// Whether the paths are what the commands took before they took many: one
// set (numcheck: one file to validate, FIRST and SECOND to explain), told in full.
bool told_in_full(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                  bool explaining) {
    std::error_code ec;
    if (checker.data == nullptr) {
        // For explain the count is not tested here: one or three plain files still count as told
        // in full, and files_of then refuses them with the usage error.
        if (!explaining && paths.size() != 1) return false;
        for (const std::string& p : paths)
            if (std::filesystem::is_directory(sys::path_of(p), ec) || packages::holds_many(checker, p, names)) return false;
        return true;
    }
    // One folder that holds many sets goes to over_many, just as several paths do.
    return paths.size() == 1 && !packages::holds_many(checker, paths[0], names);
}

packages::SetNames set_names(const Parsed& p) { return {p.value("--input"), p.value("--reference")}; }

// numcheck's set names are for numcheck alone: the other checkers' files have names of their own.
bool names_refused(unsigned command, const Checker& checker, const Parsed& p, int& status) {
    // Returning true means the command must stop with the status just set; false leaves status as
    // it was.
    if (checker.data == nullptr || (!p.has("--input") && !p.has("--reference"))) return false;
    status = misuse(command, "--input and --reference name numcheck's files; " + std::string(checker.name) + "'s are its own");
    return true;
}

// Tells one set in full: each finding on a line, then the overall word. Many sets go to over_many
// before any file names are built, since files_of accepts exactly one path. Warnings alone still
// end as sound with the accepted status; a single fault gives jury_fault.
int validate(const std::vector<std::string>& args) {
    const unsigned self = command::validate;
    Parsed p = parse(args, self);
    if (!p.error.empty()) return misuse(self, p.error);
    int refused = 0;
    const Checker* checker = named_checker(self, p, refused);
    if (checker == nullptr) return refused;
    if (names_refused(self, *checker, p, refused)) return refused;
    Mode mode = mode_of(p, self);
    packages::SetNames names = set_names(p);
    // The first word is the checker, so the paths begin at the second; named_checker has already
    // made sure there is a first.
    std::vector<std::string> paths(p.words.begin() + 1, p.words.end());
    // No path at all skips this branch and ends in the usage error from files_of.
    if (!paths.empty() && !told_in_full(*checker, paths, names, false)) return over_many(*checker, paths, names, mode, false);
    Files files;
    if (!files_of(*checker, paths, 1, files))
        return misuse(self, checker->data ? "validate " + p.words[0] + " needs DIR" : "validate numcheck needs FILE");
    std::string why;
    // files_of has succeeded by now, so paths[0] exists. numcheck's argument is a file, so the
    // folder test is left out for it.
    if (checker->data != nullptr && !readable_folder(paths[0], why)) return unreadable(self, why);
    std::vector<Finding> findings = checker->validate(files, mode);
    for (const Finding& f : findings) say((f.fault ? "fault: " : "warning: ") + f.text);
    if (!mode.text && lone_lfs(findings)) {
        Mode judges = mode;
        judges.text = true;
        // The second reading is reported but does not change the exit status, which follows the
        // reading that was asked for.
        std::string read_as_text = outcome(checker->validate(files, judges));
        if (read_as_text != outcome(findings)) say("judges: reading each LF alone as CR LF, the files are " + read_as_text);
    }
    bool fault = first_fault(findings) != nullptr;
    say(fault ? "at fault" : "sound");
    return fault ? status::jury_fault : status::accepted;
}

// Settles the request in order: a whole contest with --answers, one named answer with --answer,
// many tests, then one test told in full. The first and third return from their own functions; the
// other two fill files and share the code below. Refusing --svg in the branches for many tests
// keeps one path from standing for several pictures.
int explain(const std::vector<std::string>& args) {
    const unsigned self = command::explain;
    Parsed p = parse(args, self);
    if (!p.error.empty()) return misuse(self, p.error);
    int refused = 0;
    const Checker* checker = named_checker(self, p, refused);
    if (checker == nullptr) return refused;
    std::string svg_path = p.value("--svg");
    if (names_refused(self, *checker, p, refused)) return refused;
    // --answers DIR, --answer FILE, --table FILE, --report FILE and --jobs N (contest/).
    contest::Options contest_options;
    if (std::string error; !contest::options_of(p, contest_options, error)) return misuse(self, error);
    Mode mode = mode_of(p, self);
    packages::SetNames names = set_names(p);
    std::vector<std::string> paths(p.words.begin() + 1, p.words.end());
    if (!contest_options.answers.empty()) {
        if (p.has("--svg")) return misuse(self, "--svg draws one test: with --answers, --report draws them all");
        if (paths.empty()) return misuse(self, "explain --answers needs the sets: explain CHECKER PATH... --answers DIR");
        return contest::explain_contest(*checker, paths, names, mode, contest_options);
    }
    Files files;
    // Here answer_files fills the files in place of files_of, so neither the path count nor the
    // folder is tested in this function.
    if (!contest_options.answer.empty()) {
        if (std::string error; !contest::answer_files(*checker, paths, names, contest_options.answer, files, error))
            return misuse(self, error);
    } else {
        if (!paths.empty() && !told_in_full(*checker, paths, names, true)) {
            if (p.has("--svg")) return misuse(self, "--svg draws one test");
            return over_many(*checker, paths, names, mode, true);
        }
        if (!files_of(*checker, paths, checker->data ? 1 : 2, files))
            return misuse(self, checker->data ? "explain " + p.words[0] + " needs DIR" : "explain numcheck needs FIRST and SECOND");
        std::string why;
        if (checker->data != nullptr && !readable_folder(paths[0], why)) return unreadable(self, why);
    }
    // Refusing numcheck here is what lets the last choice of picture below stand for movecheck3
    // without a test.
    if (p.has("--svg") && checker->data == nullptr) return misuse(self, "--svg draws tasks 1, 4 and 3");
    // Past --time, whatever the check is doing: the cause, and "could not run".
    Watch watch(mode.seconds, [] {
        std::fputs("jury: the check ran past its time\n", stderr);
        std::fflush(stderr);
        return int{status::could_not_run};
    }, true);
    std::string svg;
    // The picture functions return the same Explanation as explain does, so everything below works
    // alike with or without a drawing.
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
        // Uses plain explain even when a picture was drawn: the second reading is only compared,
        // and the drawing stays that of the first.
        Explanation y = checker->explain(files, judges);
        if (y.verdict != x.verdict || y.kind != x.kind)
            say("judges: reading each LF alone as CR LF, as the judges do: verdict " + verdict_text(y) + "; " + y.kind +
                ": " + y.reason);
    }
    watch.known();
    // The picture stays empty when there is no verdict to draw, and then no file is written. A
    // failed write returns could_not_run although the verdict has already been printed.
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
int solve(const std::vector<std::string>& args) {
    const unsigned self = command::solve;
    Parsed p = parse(args, self);
    if (!p.error.empty()) return misuse(self, p.error);
    int refused = 0;
    const Checker* checker = named_checker(self, p, refused);
    if (checker == nullptr) return refused;
    // A checker without a solve function cannot be asked for an optimal answer, so this is settled
    // before folders are looked at.
    if (checker->solve == nullptr)
        return misuse(self, "the goal of " + p.words[0] + "'s task is not in its files: movecheck4 or movecheck3");
    Mode mode = mode_of(p, self);
    std::vector<std::string> dirs(p.words.begin() + 1, p.words.end());
    if (p.has("--source")) {
        if (!dirs.empty()) return misuse(self, "--source names a checker alone, no DIR");
        std::string text = solver_source(*checker);
        // write_all gives a non-zero value on failure, hence the order of the two results.
        return sys::write_all(sys::standard_output(), text.data(), text.size()) ? status::could_not_run : status::accepted;
    }
    Files files;
    // Tested before files_of so that the message can name the first surplus word instead of saying
    // that DIR is needed.
    if (dirs.size() > 1) return misuse(self, "solve " + p.words[0] + " takes one DIR: " + dirs[1] + " is one word too many");
    if (!files_of(*checker, dirs, 1, files)) return misuse(self, "solve " + p.words[0] + " needs DIR");
    std::string why;
    if (!readable_folder(dirs[0], why)) return unreadable(self, why);
    Solution s = checker->solve(files, mode);
    // Findings go to standard error because standard output may be redirected into an answer file
    // and must hold nothing else.
    for (const Finding& f : s.findings)
        std::fprintf(stderr, "%s%s\n", f.fault ? "fault: " : "warning: ", clamp(f.text).c_str());
    if (!s.solved) {
        std::fprintf(stderr, "at fault\n");
        // As validate says it: where the fault is a line end of LF alone, read as the judges read it.
        if (!mode.text && lone_lfs(s.findings)) {
            Mode judges = mode;
            judges.text = true;
            // Solved again only to tell the user that --text would help; the answer is not written
            // and the command still ends at fault.
            if (checker->solve(files, judges).solved)
                std::fprintf(stderr, "judges: reading each LF alone as CR LF, the data file is sound (solve --text)\n");
        }
        return status::jury_fault;
    }
    // The count gets a CR LF line end of its own, while the answer is written exactly as solve
    // returned it.
    std::string out = p.has("--count") ? str(s.fewest) + "\r\n" : s.answer;
    if (sys::write_all(sys::standard_output(), out.data(), out.size())) {
        std::fprintf(stderr, "jury: cannot write the answer\n");
        return status::could_not_run;
    }
    return status::accepted;
}

// A checker run by the engine as its own program would run: its files by
// their own names, and what it kept in memory written out at the end.
int run_program(const std::vector<std::string>& args) {
    const unsigned self = command::run;
    if (args.empty()) return misuse(self, "name a checker: sightcheck, movecheck4, movecheck3 or numcheck");
    // Keeps what follows the last separator of either kind. Without one, find_last_of gives npos,
    // and npos + 1 wraps to 0, so the whole word is kept: "bin/numcheck.exe" becomes
    // "numcheck.exe", and the next line cuts the suffix.
    std::string name = args[0].substr(args[0].find_last_of("/\\") + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    if (name.size() > 1 && name[0] == '-') return misuse(self, "unknown option " + name + ": run takes no options");
    const Checker* checker = find_checker(name);
    if (checker == nullptr) return misuse(self, "no checker named " + name + nearest(name, checker_names));
    Engine engine;
    engine.pass_through = true;
    // These pointers look into args, which must stay unchanged until the line is joined.
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(a.c_str());
    // Called twice: with a null buffer it returns the size needed, then it fills the line resized
    // to that.
    engine.line.resize(sys::join_arguments(static_cast<int>(argv.size()), argv.data(), nullptr));
    sys::join_arguments(static_cast<int>(argv.size()), argv.data(), engine.line.data());
    Run r = engine.run(checker->entry, checker->reset);
    engine.release(checker->reset);
    bool written = true;
    // Only a run that left a score gets a score file; otherwise written stays true and nothing is
    // created.
    if (r.score) {
        const std::string line = *r.score;
        sys::Handle score;
        // create_write, write_all and close each return non-zero on failure, so every result is
        // negated.
        written = !sys::create_write(r.score_name.c_str(), score);
        if (written) {
            written = !sys::write_all(score, line.data(), line.size());
            // close comes first in the condition so that the handle is closed even when the write
            // failed; swapping the operands would skip it.
            written = !sys::close(score) && written;
        }
    }
    (void)sys::write_all(sys::standard_output(), r.output.data(), r.output.size());
    (void)sys::write_all(sys::standard_error(), r.error.data(), r.error.size());
    // Tested after the run's output and error text have been sent, so these are not lost when the
    // score file cannot be written.
    if (!written) {
        std::fprintf(stderr, "jury: cannot write %s\n", clamp(r.score_name).c_str());
        return status::could_not_run;
    }
    return r.status;
}

}  // namespace

// Failed checks leave the switch and end in could_not_run. over_many uses the result as an index
// into four counters, so a new code needs room there too.
int exit_status(const Explanation& x) {
    switch (x.verdict) {
    case Verdict::accepted: return status::accepted;
    case Verdict::rejected: return status::rejected;
    case Verdict::jury_fault: return status::jury_fault;
    case Verdict::failed: break;
    }
    return status::could_not_run;
}

// Looks for a bundle first, because a bundle's arguments belong to its judge and must not be read
// as a command of this tool. Otherwise the first word is taken off and answered here if it asks
// for the version or help; any other command gets the words that remain.
int tool(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A bundle takes exactly its judge's arguments.
    std::string bundle_judge, bundle_checker;
    std::vector<std::string> bundle_options;
    if (bundled(bundle_judge, bundle_checker, bundle_options)) {
        const Judge* judge = find_judge(bundle_judge);
        const Checker* checker = find_checker(bundle_checker);
        // The name "input" selects the checker's input validator and needs no judge, so it is
        // tested before both lookups are required.
        if (bundle_judge == "input" && checker != nullptr) return packages::input_validator(*checker);
        if (judge != nullptr && checker != nullptr) return run_bundled(*judge, *checker, bundle_options, args, run_bounded);
        const std::string why = "jury: a bundle for an unknown judge or checker";
        std::fprintf(stderr, "%s\n", why.c_str());
        return status::could_not_run;
    }
    if (args.empty()) return misuse(0, "no command given");
    std::string name = args[0];
    args.erase(args.begin());
    if (name == "--version") {
        std::printf("jury %s\n", CHECKERS_VERSION);
        return status::accepted;
    }
    // A bare "help" is answered here as well, so the next branch can rely on args[0] being there.
    if (name == "--help" || name == "-h" || (name == "help" && (args.empty() || args[0] == "--help" || args[0] == "-h"))) {
        std::printf("%s", overview().c_str());
        return status::accepted;
    }
    if (name == "help") {
        if (args.size() > 1) return misuse(command::help, "help tells of one command");
        unsigned asked = command_of(args[0]);
        // A command number of 0 means that the name is unknown, here and below.
        if (asked == 0) return misuse(command::help, "no command named " + args[0] + nearest(args[0], command_names()));
        std::printf("%s", help_text(asked).c_str());
        return status::accepted;
    }
    unsigned self = command_of(name);
    if (self == 0) return misuse(0, "no command named " + name + nearest(name, command_names()));
    // A run's arguments after the checker are the checker's own.
    bool asks_help = self == command::run ? !args.empty() && (args[0] == "--help" || args[0] == "-h")
                                          : parse(args, self).help;
    if (asks_help) {
        std::printf("%s", help_text(self).c_str());
        return status::accepted;
    }
    // Commands without a case are taken to be judges. A new command needs a case here unless a
    // judge goes by its name, since the default dereferences what find_judge returns.
    switch (self) {
    case command::explain: return explain(args);
    case command::validate: return validate(args);
    case command::solve: return solve(args);
    case command::run: return run_program(args);
    case command::bundle: return bundle_command(args);
    case command::package: return packages::package_command(args);
    default: return run_judge(*find_judge(name), args);
    }
}

}  // namespace jury
