// The two-number checker in the jury tool: numcheck's own reading, told.
#include "numcheck_check.h"

#include <cstdlib>

#include "numcheck.h"
#include "text.h"

namespace jury {

namespace {

constexpr char first_name[] = "first";
constexpr char second_name[] = "second";

bool is_blank(unsigned char c) { return c <= 32 && c != 26; }

// What a run found, kept as the run ends under the checker's names: the
// checks read this alone once the run is over.
struct Found {
    numcheck::Reading Readings[2] = {};
    std::int64_t FirstValue = 0, SecondValue = 0;
};

// Runs the checker and releases it; what it found is in `found`.
Run run(Engine& engine, const Mode& mode, const std::string& first, const std::string& second, Found& found) {
    engine.inputs = {{first_name, first}, {second_name, second}};
    engine.text = mode.text;
    engine.below = mode.files;
    engine.line = std::string(" numcheck ") + first_name + " " + second_name + " score";
    found = Found();
    engine.ended = [&found] {
        found.Readings[0] = numcheck::Readings[0];
        found.Readings[1] = numcheck::Readings[1];
        found.FirstValue = numcheck::FirstValue;
        found.SecondValue = numcheck::SecondValue;
    };
    Run r = engine.run(numcheck::main, numcheck::Reset);
    engine.release(numcheck::Reset);
    return r;
}

struct Stop {
    unsigned number = 0, location = 0;
};

// "Runtime error", the number right-aligned in four places, " at " and eight hex digits.
bool parse_stop(const std::string& error, Stop& stop) {
    const std::string head = "Runtime error";
    if (error.compare(0, head.size(), head) != 0) return false;
    char* end = nullptr;
    stop.number = static_cast<unsigned>(std::strtoul(error.c_str() + head.size(), &end, 10));
    if (std::string(end).compare(0, 4, " at ") != 0) return false;
    stop.location = static_cast<unsigned>(std::strtoul(end + 4, &end, 16));
    return true;
}

std::string value_line(const Found& f, const char* role, const std::string& path, int index, std::int64_t value) {
    std::string name = path.empty() ? "standard input" : path;
    if (f.Readings[index].length == 0) return std::string(role) + " (" + name + "): no number; reads as 0";
    return std::string(role) + " (" + name + "): " + str(value);
}

const char* cause(unsigned number) {
    if (number == numcheck::bad_number) return "a token that is not a number by the number syntax";
    if (number == numcheck::error::not_found) return "the file does not exist";
    if (number == numcheck::error::denied) return "access is denied, or it is a directory";
    return "a file operation failed";
}

// What a run that read FIRST tells of it as the reference: a fault when
// the reading stopped on it or found no number, warnings for what it left.
std::vector<Finding> findings_of(const Found& f, const std::string& path, const Run& r) {
    std::vector<Finding> out;
    Stop stop;
    const numcheck::Reading& reading = f.Readings[0];
    if (r.status != numcheck::success && parse_stop(r.error, stop) && stop.location >> 16 == 1) {
        std::string text = "no well-formed number: run-time error " + str(stop.number) + ", " + cause(stop.number);
        if (stop.location == numcheck::first_checks + numcheck::read_check && stop.number == numcheck::bad_number)
            out.push_back(finding_at(true, path, reading.start, text + ": " + excerpt(bytes_at(path, reading.start, 33), 33)));
        else
            out.push_back(finding(true, path, text));
    } else if (r.status != numcheck::success) {
        out.push_back(finding(true, path, "the check cannot run: " + clamp(r.error)));
    } else if (reading.length == 0) {
        out.push_back(finding(true, path, "holds no number: it is empty or blank, and reads as 0"));
    } else {
        std::string after = bytes_at(path, reading.start + reading.length, 1);
        if (reading.length == numcheck::max_token && !after.empty() && static_cast<unsigned char>(after[0]) > 32)
            out.push_back(finding_at(false, path, reading.start,
                                     "a token longer than 32 characters: only its first 32 are read"));
        else if (std::optional<std::uint64_t> text = next_text(path, reading.start + reading.length, is_blank))
            out.push_back(finding_at(false, path, *text,
                                     "text after the number, never read: " + excerpt(bytes_at(path, *text, 25))));
    }
    return out;
}

std::vector<Finding> validate_numcheck(const Files& files, const Mode& mode) {
    Engine engine;
    Found found;
    Run r = run(engine, mode, files.reference, files.reference, found);
    return findings_of(found, files.reference, r);
}

// numcheck's task is the comparison itself: its truth is the checker's.
constexpr char same_rule[] = "agrees: the task's truth is the checker's own comparison of the two numbers";

// The explanation of a run of FIRST and SECOND that the findings on FIRST allow.
Explanation explain_run(const Files& files, const Mode& mode, const Engine& engine, const Found& found, Run run_made,
                        std::vector<Finding> findings) {
    Explanation x;
    if (mode.compare) x.task = same_rule;
    x.findings = std::move(findings);
    x.run = std::move(run_made);
    x.verdict = verdict_of(x.run);
    Stop stop;
    if (x.verdict == Verdict::failed) {
        x.kind = "stop";
        if (x.run.timed_out) {
            x.reason = "the check ran past its time";
        } else {
            bool stopped = parse_stop(x.run.error, stop);
            x.contestant_stop = stopped && stop.location == numcheck::second_checks + numcheck::read_check &&
                                stop.number == numcheck::bad_number;
            x.reason = clamp(x.run.error.substr(0, x.run.error.find('\n')));
            if (x.contestant_stop)
                x.reason += ": SECOND holds " + std::string(cause(stop.number)) + ": " +
                            excerpt_at(files.answer, engine, found.Readings[1].start);
        }
    } else {
        x.kind = x.verdict == Verdict::accepted ? "equal" : "differ";
        x.reason = x.verdict == Verdict::accepted ? "both hold " + str(found.FirstValue)
                                                  : "FIRST holds " + str(found.FirstValue) + ", SECOND " +
                                                        str(found.SecondValue);
    }
    if (!x.run.timed_out) {
        x.read.push_back(value_line(found, "FIRST", files.reference, 0, found.FirstValue));
        if (x.contestant_stop)
            x.read.push_back("SECOND (" + (files.answer.empty() ? std::string("standard input") : files.answer) +
                             "): not a number");
        else if (x.verdict != Verdict::failed)
            x.read.push_back(value_line(found, "SECOND", files.answer, 1, found.SecondValue));
    }
    return x;
}

// FIRST is read first, and the same way whatever SECOND holds: a run that
// read past it or stopped on it tells of it all that a run on FIRST alone
// would, so one reading serves both. A run that ended otherwise (past its
// time) is a failed check: it is not run again, since SECOND may be a
// stream that cannot be read twice.
Explanation explain_numcheck(const Files& files, const Mode& mode) {
    Engine engine;
    engine.seconds = mode.seconds;
    Found found;
    Run r = run(engine, mode, files.reference, files.answer, found);
    Stop stop;
    bool stopped = r.status != numcheck::success && parse_stop(r.error, stop);
    unsigned file = stopped ? stop.location >> 16 : 0;
    std::vector<Finding> findings;
    if (!r.timed_out && (r.status == numcheck::success || file == 1 || file == 2)) {
        Run as_validated = r;
        if (file == 2) as_validated.status = numcheck::success;  // FIRST was read whole, and well
        findings = findings_of(found, files.reference, as_validated);
        if (first_fault(findings)) {
            Explanation x = jury_fault(std::move(findings));
            if (mode.compare) x.task = same_rule;
            return x;
        }
    }
    return explain_run(files, mode, engine, found, std::move(r), std::move(findings));
}

}  // namespace

const Checker numcheck_checker = {"numcheck", numcheck::main, numcheck::Reset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, validate_numcheck, explain_numcheck, nullptr};

}  // namespace jury
