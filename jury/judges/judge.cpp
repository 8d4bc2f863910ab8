#include "judge.h"

#include <cstdio>
#include <cstdlib>

#include "process.h"
#include "text.h"

namespace jury {

void (*check_begins)() = nullptr;
void (*verdict_known)() = nullptr;

Judged judge(const Checker& checker, const Files& files, const Options& options) {
    if (check_begins != nullptr) check_begins();
    // A judge today hands over LF line ends where the contest's system
    // wrote CR LF: read as text, they are CR LF again.
    Mode mode;
    mode.text = !options.bytes;
    mode.seconds = options.seconds;
    mode.sound = options.sound;
    mode.compare = options.sound;
    Explanation x = checker.explain(files, mode);
    Judged j;
    if (options.sound) j.detail.push_back("judged by the task's truth (--sound), not as the contest's checker judged");
    j.detail.insert(j.detail.end(), x.read.begin(), x.read.end());
    // Without --sound, what the truth finds in the jury's files is a warning here.
    for (const Finding& f : x.findings) j.detail.push_back((f.fault ? "fault: " : "warning: ") + f.text);
    if (options.sound && !x.task.empty()) j.detail.push_back("task: " + x.task);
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
        j.reason = "the jury's files are at fault: " + x.reason;
        break;
    case Verdict::failed:
        if (x.contestant_stop) {
            j.outcome = Outcome::wrong_answer;
            j.reason = "the answer holds no number: " + x.reason;
            break;
        }
        j.reason = "checker failure: " + x.reason + (x.run.timed_out ? "" : " (exit status " + str(x.run.status) + ")");
        for (const std::string& report : {x.run.output, x.run.error})
            if (!report.empty()) j.detail.push_back("report: " + report.substr(0, report.find_first_of("\r\n")));
        break;
    }
    j.reason = clamp(j.reason);
    for (std::string& line : j.detail) line = clamp(line);
    if (verdict_known != nullptr) verdict_known();
    return j;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* out = sys::open_stream(path.c_str(), "wb");
    if (out == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

std::vector<std::string> judge_arguments(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (; i < args.size() && args[i].compare(0, 2, "--") == 0; ++i)
        if (args[i] == "--time") ++i;
    for (; i < args.size(); ++i) out.push_back(args[i]);
    return out;
}

bool parse_options(const std::vector<std::string>& args, Options& options, std::size_t& used, std::string& error) {
    used = 0;
    while (used < args.size() && args[used].rfind("--", 0) == 0) {
        const std::string& a = args[used++];
        if (a == "--team-message") {
            options.team_message = true;
        } else if (a == "--contestant-reason") {
            options.contestant_reason = true;
        } else if (a == "--bytes") {
            options.bytes = true;
        } else if (a == "--sound") {
            options.sound = true;
        } else if (a == "--time" && used < args.size()) {
            char* end = nullptr;
            options.seconds = std::strtod(args[used].c_str(), &end);
            if (end == args[used].c_str() || *end != '\0' || !(options.seconds > 0)) {
                error = "--time takes a number of seconds above 0";
                return false;
            }
            ++used;
        } else {
            error = "no option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace jury
