/*
 * Turns a checker's explanation into the outcome, the one-line reason and the jury detail a judge
 * interface writes, and builds the options for it from parsed command lines. `judge` calls
 * `check_begins`, runs the check, words the result, then calls `verdict_known`; either hook may be
 * null. `run_bundled` takes a bundle's options through `options_of` and `mode_of` to a runner, or
 * straight to the judge's interface.
 */
#include "judge.h"

#include <cstdio>

#include "process.h"
#include "text.h"

namespace jury {

void (*check_begins)() = nullptr;
void (*verdict_known)() = nullptr;

Judged judge(const Checker& checker, const Files& files, const Options& options) {
    if (check_begins != nullptr) check_begins();
    const Mode& mode = options.mode;
    Explanation x = checker.explain(files, mode);
    Judged j;
    if (mode.sound) j.detail.push_back("judged by the task's truth (--sound), not as the contest's checker judged");
    j.detail.insert(j.detail.end(), x.read.begin(), x.read.end());
    // Without --sound, what the truth finds in the jury's files is a warning here.
    for (const Finding& f : x.findings) j.detail.push_back((f.fault ? "fault: " : "warning: ") + f.text);
    if (mode.sound && !x.task.empty()) j.detail.push_back("task: " + x.task);
    switch (x.verdict) {
    case Verdict::accepted:
        j.outcome = Outcome::accepted;
        j.reason = x.kind + ": " + x.reason;
        break;
    case Verdict::rejected:
        j.outcome = Outcome::wrong_answer;
        j.reason = x.kind + ": " + x.reason;
        break;
    case Verdict::jury_fault:
        // The outcome keeps its default, failure, so a fault in the jury's files gives no verdict
        // on the contestant.
        j.reason = "the jury's files are at fault: " + x.reason;
        break;
    case Verdict::failed:
        // A stop put down to the contestant is a wrong answer; other failed runs keep the default
        // outcome, failure.
        if (x.contestant_stop) {
            j.outcome = Outcome::wrong_answer;
            j.reason = "the answer holds no number: " + x.reason;
            break;
        }
        j.reason = "checker failure: " + x.reason + (x.run.timed_out ? "" : " (exit status " + str(x.run.status) + ")");
        // Only the first line of each is kept: "a\r\nb" gives "a", and without a line end npos
        // keeps the whole text.
        for (const std::string& report : {x.run.output, x.run.error})
            if (!report.empty()) j.detail.push_back("report: " + report.substr(0, report.find_first_of("\r\n")));
        break;
    }
    j.reason = clamp(j.reason);
    for (std::string& line : j.detail) line = clamp(line);
    // Comes after all wording and clamping, so that work is bounded too; where the watch is
    // already ending the process this does not return, and the caller writes no second verdict.
    if (verdict_known != nullptr) verdict_known();
    return j;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* out = sys::open_stream(path.c_str(), "wb");
    if (out == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The stream is closed even after a short write, and a failed close counts as failure, since
    // buffered bytes may be written only then.
    return std::fclose(out) == 0 && written;
}

Mode mode_of(const Parsed& parsed, unsigned command) {
    // A judge today hands over LF line ends where the contest's system
    // wrote CR LF: read as text, they are CR LF again.
    const bool judging = (command & command::judges) != 0;
    Mode mode;
    mode.text = judging ? !parsed.has("--bytes") : parsed.has("--text");
    mode.sound = parsed.has("--sound");
    mode.seconds = parsed.seconds("--time", judging ? Options().mode.seconds : 0);
    // A judge shows the verdict not given only where it judges by the truth.
    mode.compare = !judging || mode.sound;
    return mode;
}

Options options_of(const Parsed& parsed, unsigned command) {
    Options o;
    o.team_message = parsed.has("--team-message");
    o.contestant_reason = parsed.has("--contestant-reason");
    o.mode = mode_of(parsed, command);
    return o;
}

int run_bundled(const Judge& judge, const Checker& checker, const std::vector<std::string>& carried,
                const std::vector<std::string>& args, Runner runner) {
    // The options used come from `carried` alone; `args` gives the words, and an error in either
    // ends in `judge.fail` before any check.
    Parsed options = parse(carried, judge.command);
    Parsed p = parse(args, judge.command, judge.passes, true);
    if (!options.error.empty()) return judge.fail(p.words, "jury: a bundle with an option it cannot take: " + options.error);
    if (!p.error.empty()) return judge.fail(p.words, "jury " + std::string(judge.name) + ": " + p.error);
    if (runner != nullptr) return runner(judge, checker, options_of(options, judge.command), p.words);
    return judge.run(checker, options_of(options, judge.command), p.words);
}

}  // namespace jury
