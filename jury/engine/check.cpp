/*
 * Turns a finished run and what was found in the jury's files into the verdict a caller reports.
 * Findings become one clamped line each, and the first one marked as a fault can stand in for a
 * side's verdict. Two sides, the contest's checker and the task's truth, then meet in decided,
 * which gives one and words the other as the task line. No state is kept between calls.
 */
#include "check.h"

#include "text.h"

namespace jury {

const Finding* first_fault(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.fault) return &f;
    return nullptr;
}

Finding finding_at(bool fault, const std::string& path, std::uint64_t offset, const std::string& text) {
    return {fault, path, clamp(path + ": " + where(path, offset) + ": " + text)};
}

Finding finding(bool fault, const std::string& path, const std::string& text) {
    return {fault, path, clamp(path + ": " + text)};
}

// The score must match to the byte, line end included: "10\r\n" is accepted, "10\n" is failed. A
// nonzero status fails the check even when a score was written.
Verdict verdict_of(const Run& run) {
    if (run.timed_out || run.status != 0 || !run.score) return Verdict::failed;
    if (*run.score == "10\r\n") return Verdict::accepted;
    if (*run.score == "0\r\n") return Verdict::rejected;
    return Verdict::failed;
}

std::string excerpt_at(const std::string& path, const Engine& engine, std::uint64_t offset) {
    // One byte more than max_excerpt is asked for, so that excerpt can see that the text goes on.
    if (!path.empty()) return excerpt(bytes_at(path, offset, max_excerpt + 1));
    std::string bytes;
    if (!engine.input_bytes(offset, max_excerpt + 1, bytes)) return "(not kept)";
    return excerpt(bytes);
}

// The findings must hold a fault, since first_fault's result is used unchecked. Its text is copied
// before the findings are moved away.
Explanation jury_fault(std::vector<Finding> findings) {
    Explanation x;
    x.verdict = Verdict::jury_fault;
    x.kind = "jury";
    x.reason = first_fault(findings)->text;
    x.findings = std::move(findings);
    return x;
}

// When it returns false, `side` is left as it was.
bool fault_side(const std::vector<Finding>& findings, Side& side) {
    const Finding* fault = first_fault(findings);
    if (fault == nullptr) return false;
    side = {Verdict::jury_fault, "jury", fault->text};
    return true;
}

std::vector<Finding> as_the_contest_judged(std::vector<Finding> findings) {
    for (Finding& f : findings)
        if (f.truth) f.fault = false;
    return findings;
}

std::string task_line(const Side& given, const Side& other, bool sound) {
    const char* verb = other.verdict == Verdict::accepted   ? " accepts: "
                       : other.verdict == Verdict::rejected ? " rejects: "
                       : other.verdict == Verdict::jury_fault ? " finds the jury's files at fault: "
                                                              : " gives no verdict: ";
    return std::string(given.verdict == other.verdict ? "agrees: " : "differs: ") +
           (sound ? "the contest's checker" : "the task's truth") + verb +
           (other.verdict == Verdict::jury_fault ? "" : other.kind + ": ") + other.reason;
}

const Side& given_side(const Side& checker, const Side& truth, const Mode& mode) { return mode.sound ? truth : checker; }

Explanation decided(Explanation x, const Side& checker, const Side& truth, std::vector<Finding> contest,
                    std::vector<Finding> truth_findings, const Mode& mode) {
    const Side& given = given_side(checker, truth, mode);
    // given_side returns one of its own arguments by reference, so comparing addresses tells which
    // side was chosen, even when both hold equal values.
    const Side& other = &given == &truth ? checker : truth;
    std::vector<Finding> findings = &given == &truth ? std::move(truth_findings) : std::move(contest);
    if (given.verdict == Verdict::jury_fault) {
        // Starts from a fresh explanation: what `x` had read is dropped.
        Explanation fault = jury_fault(std::move(findings));
        if (mode.compare) fault.task = task_line(given, other, mode.sound);
        fault.other = other.verdict;
        return fault;
    }
    x.findings = std::move(findings);
    x.verdict = given.verdict;
    x.kind = given.kind;
    x.reason = given.reason;
    x.other = other.verdict;
    // With a failed side there is nothing to compare, so the task line stays empty.
    if (mode.compare && given.verdict != Verdict::failed && other.verdict != Verdict::failed)
        x.task = task_line(given, other, mode.sound);
    return x;
}

}  // namespace jury
