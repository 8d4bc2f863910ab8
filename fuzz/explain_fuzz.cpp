// The jury tool's own telling of a check on arbitrary files: each checker's
// explain, validate and (tasks 4 and 3) solve, the shared judge message and
// one judge interface's output and exit status. The first byte picks the checker (as in
// engine_fuzz), the second the mode:
//   bit 0  read as text (else as bytes)     bit 1  sound (the task's truth)
//   bit 2  compare (the task line)          bit 3  the answer on standard input
//   bits 4-6  the judge interface, modulo 5: cms, ejudge, dmoj, testlib, sio2
//   bit 7  --contestant-reason
// and the rest is that checker's fuzz input (fuzz_input.h): the flags byte
// and the parts, the data file, then the answer and the reference in the
// order the checker reads them (numcheck: line, standard input, a, b, c; FIRST
// is a, SECOND is b or standard input).
//
// The checks open their files by name through the operating system (the
// engine a check makes has no binding below it, and the tool's excerpts read
// the files again with fopen), so fuzz::memory cannot stand in for them.
// The files are kept in memory all the same: anonymous memory files
// (memfd_create), named by their /proc/self/fd paths; standard input is one
// of them, and a judge interface's standard output and error are caught in
// two more. Nothing is written to a disk.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "checkers.h"
#include "fuzz_input.h"
#include "judges.h"
#include "sightcheck_check.h"
#include "text.h"

namespace {

using jury::Explanation;
using jury::Finding;
using jury::Verdict;

// A file in memory, named by a path any open or fopen takes.
struct MemoryFile {
    int fd = -1;
    std::string path;
    explicit MemoryFile(const char* name) : fd(memfd_create(name, MFD_CLOEXEC)) {
        if (fd < 0) {
            std::perror("explain_fuzz: memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    void hold(const std::string& bytes) const {
        if (ftruncate(fd, 0) != 0) std::abort();
        for (std::size_t at = 0; at < bytes.size();) {
            ssize_t n = pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
            if (n <= 0) std::abort();
            at += static_cast<std::size_t>(n);
        }
    }
    std::string bytes() const {
        struct stat info {};
        if (fstat(fd, &info) != 0) std::abort();
        std::string out(static_cast<std::size_t>(info.st_size), '\0');
        for (std::size_t at = 0; at < out.size();) {
            ssize_t n = pread(fd, out.data() + at, out.size() - at, static_cast<off_t>(at));
            if (n <= 0) std::abort();
            at += static_cast<std::size_t>(n);
        }
        return out;
    }
};

// Standard input, the fuzzed files, the poison files, and what a judge prints.
struct Memory {
    MemoryFile input{"input"}, data{"data"}, reference{"reference"}, answer{"answer"};
    MemoryFile poison_data{"poison_data"}, poison_reference{"poison_reference"}, poison_answer{"poison_answer"};
    MemoryFile out{"stdout"}, err{"stderr"};
    int real_out = -1, real_err = -1;
    Memory() {
        if (dup2(input.fd, 0) != 0) std::abort();
        real_out = dup(1);
        real_err = dup(2);
        // A sanitizer's report goes where standard error really is, even
        // while a judge interface's is being caught.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(real_err)));
    }
};

Memory& memory_files() {
    static Memory files;
    return files;
}

void rewind_input() {
    if (lseek(0, 0, SEEK_SET) != 0) std::abort();
}

const std::string missing_directory = "/proc/self/fd/";  // no such name in it
const std::string a_directory = "/";

// A part placed as fuzz::place does: there (0, 1), missing (2) or a directory (3).
std::string placed(const MemoryFile& file, const char* missing_name, const std::string& bytes, std::uint8_t flags,
                   std::size_t i) {
    unsigned how = (flags >> (2 * i)) & 3;
    if (how == 2) return missing_directory + missing_name;
    if (how == 3) return a_directory;
    file.hold(bytes);
    return file.path;
}

struct Picked {
    jury::Mode mode;
    bool from_input = false;
    unsigned judge = 0;
    bool contestant_reason = false;
};

Picked mode_of(std::uint8_t bits) {
    Picked m;
    m.mode.text = bits & 1;
    m.mode.sound = bits & 2;
    m.mode.compare = bits & 4;
    m.mode.seconds = 0;  // no bound: a run ends the same way every time
    m.from_input = bits & 8;
    m.judge = ((bits >> 4) & 7) % 5;
    m.contestant_reason = bits & 0x80;
    return m;
}

// The checker's files from its fuzz input; standard input holds what it reads there.
jury::Files files_of(const jury::Checker& checker, const Picked& m, const std::uint8_t* data, std::size_t size) {
    Memory& mem = memory_files();
    std::uint8_t flags = 0;
    jury::Files files;
    std::string input;
    if (checker.data != nullptr) {
        std::vector<std::string> part = fuzz::parts(data, size, 3, flags);
        bool task1 = checker.entry == jury::sightcheck_checker.entry;
        std::size_t answer = task1 ? 1 : 2, reference = task1 ? 2 : 1;
        files.data = placed(mem.data, checker.data, part[0], flags, 0);
        files.reference = placed(mem.reference, checker.reference, part[reference], flags, reference);
        if (m.from_input) input = part[answer];
        else files.answer = placed(mem.answer, checker.answer, part[answer], flags, answer);
    } else {
        std::vector<std::string> part = fuzz::parts(data, size, 5, flags);
        files.reference = placed(mem.reference, "first", part[2], flags, 0);
        if (m.from_input) input = part[1];
        else files.answer = placed(mem.answer, "second", part[3], flags, 1);
    }
    mem.input.hold(input);
    return files;
}

// Files that fill every table a check keeps, for what a later check might
// take from them.
jury::Files poison_files(const jury::Checker& checker) {
    Memory& mem = memory_files();
    std::string data, reference, answer;
    if (checker.data == nullptr) {
        reference = "777777\r\n";
        answer = "-31\r\n";
    } else if (checker.task == nullptr) {
        data = "40\r\n";
        for (int i = 1; i <= 40; ++i) data += std::to_string(7000 + 13 * i) + " ";
        answer = "3 9\r\n";
        reference = "2 8\r\n";
    } else {
        std::string start, target;
        for (int i = 1; i <= 40; ++i) {
            start += std::to_string(9000 + i) + " ";
            target += std::to_string(9041 - i) + " ";
        }
        data = "40\r\n" + start + "\r\n" + target + "\r\n";
        reference = "39\r\n";
        answer = "2\r\n" + std::string(1, checker.front[1]) + " 9001\r\n" + std::string(1, checker.back[1]) + " 9040\r\n";
    }
    mem.poison_data.hold(data);
    mem.poison_reference.hold(reference);
    mem.poison_answer.hold(answer);
    return {checker.data ? mem.poison_data.path : "", mem.poison_reference.path, mem.poison_answer.path};
}

// What the tool shows: printable ASCII, so one line with no CR or LF.
bool printable(const std::string& line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) return false;
    return true;
}

// Lines of printable ASCII, each ended by LF.
bool printable_lines(const std::string& text) {
    if (!text.empty() && text.back() != '\n') return false;
    for (char c : text)
        if (c != '\n' && (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)) return false;
    return true;
}

bool same(const std::vector<Finding>& x, const std::vector<Finding>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].fault != y[i].fault || x[i].file != y[i].file || x[i].text != y[i].text || x[i].lone_lf != y[i].lone_lf ||
            x[i].truth != y[i].truth)
            return false;
    return true;
}

bool same(const jury::Run& x, const jury::Run& y) {
    return x.status == y.status && x.timed_out == y.timed_out && x.score == y.score && x.score_name == y.score_name &&
           x.output == y.output && x.error == y.error;
}

bool starts(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// The checker run on the files by an engine of our own, as explain binds them.
jury::Run fresh_run(const jury::Checker& checker, const jury::Files& files, bool text) {
    jury::Engine engine;
    if (checker.data != nullptr) {
        engine.inputs = {{checker.data, files.data}, {checker.reference, files.reference}, {checker.answer, files.answer}};
    } else {  // as numcheck_check.cpp names FIRST and SECOND
        engine.inputs = {{"first", files.reference}, {"second", files.answer}};
        engine.line = " numcheck first second score";
    }
    engine.text = text;
    rewind_input();
    jury::Run r = engine.run(checker.entry, checker.reset);
    engine.release(checker.reset);
    return r;
}

Explanation explain(const jury::Checker& checker, const jury::Files& files, const jury::Mode& mode,
                    std::string* svg = nullptr) {
    rewind_input();
    if (svg != nullptr) return jury::picture_sightcheck(files, mode, svg);
    return checker.explain(files, mode);
}

// Every line an explanation tells is one line of printable ASCII; a jury
// fault is told by its first fault.
void require_told(const Explanation& x) {
    fuzz::require(printable(x.kind) && printable(x.reason) && printable(x.task));
    for (const std::string& line : x.read) fuzz::require(printable(line));
    for (const Finding& f : x.findings) fuzz::require(printable(f.text));
    if (x.verdict == Verdict::jury_fault) {
        const Finding* fault = jury::first_fault(x.findings);
        fuzz::require(fault != nullptr && x.kind == "jury" && x.reason == fault->text);
    }
}

// The judge's outcome for an explanation's verdict: a stop of the
// contestant's reading is a wrong answer, any other no verdict a failure.
jury::Outcome outcome_of(const Explanation& x) {
    switch (x.verdict) {
    case Verdict::accepted: return jury::Outcome::accepted;
    case Verdict::rejected: return jury::Outcome::wrong_answer;
    case Verdict::failed: return x.contestant_stop ? jury::Outcome::wrong_answer : jury::Outcome::failure;
    case Verdict::jury_fault: break;
    }
    return jury::Outcome::failure;
}

struct Printed {
    int status;
    std::string out, err;
};

// A judge interface run on the files, its standard output and error caught in memory.
Printed through(const jury::Judge& judge, const jury::Checker& checker, const jury::Options& options,
                const std::vector<std::string>& args) {
    Memory& mem = memory_files();
    std::fflush(stdout);
    std::fflush(stderr);
    mem.out.hold("");
    mem.err.hold("");
    if (dup2(mem.out.fd, 1) != 1 || dup2(mem.err.fd, 2) != 2) std::abort();
    lseek(1, 0, SEEK_SET);
    lseek(2, 0, SEEK_SET);
    rewind_input();
    int status = judge.run(checker, options, args);
    std::fflush(stdout);
    std::fflush(stderr);
    if (dup2(mem.real_out, 1) != 1 || dup2(mem.real_err, 2) != 2) std::abort();
    return {status, mem.out.bytes(), mem.err.bytes()};
}

// One judge interface on the files: its output lines of printable ASCII,
// and the exit status its convention gives the judge message's outcome.
void require_interface(unsigned which, const jury::Checker& checker, const jury::Files& files,
                       const jury::Options& options, const jury::Judged& j) {
    using jury::Outcome;
    const jury::Judge* const judges[] = {&jury::cms_judge, &jury::ejudge_judge, &jury::dmoj_judge, &jury::testlib_judge,
                                         &jury::sio2_judge};
    // Each judge's order of the three files, and its exit statuses: accepted, wrong answer.
    const jury::Judge& judge = *judges[which];
    std::vector<std::string> args = which == 0 ? std::vector<std::string>{files.data, files.reference, files.answer}
                                               : std::vector<std::string>{files.data, files.answer, files.reference};
    const int accepted[] = {0, 0, 0, 0, 0}, wrong[] = {0, 5, 1, 1, 0};
    Printed p = through(judge, checker, options, args);
    fuzz::require(printable_lines(p.out) && printable_lines(p.err));
    int status = j.outcome == Outcome::accepted       ? accepted[which]
                 : j.outcome == Outcome::wrong_answer ? wrong[which]
                                                      : judge.failure_status;
    fuzz::require(p.status == status);
}

// A move task's optimal answer, as `jury solve` gives it, and what the check
// makes of it beside the fewest count as the reference.
void require_solution(const jury::Checker& checker, const jury::Files& files, const jury::Mode& mode,
                      const std::vector<Finding>& validated) {
    jury::Solution s = checker.solve(files, mode);
    for (const Finding& f : s.findings) fuzz::require(printable(f.text));
    // Jury files at no fault are a data file that can be solved.
    if (jury::first_fault(validated) == nullptr) fuzz::require(s.solved);
    if (!s.solved) {
        fuzz::require(s.answer.empty());
        return;
    }
    fuzz::require(jury::first_fault(s.findings) == nullptr);
    // The count, then one move a line: the checker's upper-case letter, a blank and the element.
    std::size_t at = s.answer.find("\r\n");
    fuzz::require(at != std::string::npos && s.answer.substr(0, at) == std::to_string(s.fewest));
    unsigned moves = 0;
    for (at += 2; at < s.answer.size(); ++moves) {
        std::size_t end = s.answer.find("\r\n", at);
        fuzz::require(end != std::string::npos && end >= at + 3);
        char letter = s.answer[at];
        fuzz::require((letter == checker.front[1] || letter == checker.back[1]) && s.answer[at + 1] == ' ');
        for (std::size_t i = at + 2; i < end; ++i) fuzz::require(s.answer[i] >= '0' && s.answer[i] <= '9');
        at = end + 2;
    }
    fuzz::require(moves == s.fewest);

    // With the fewest count as the reference the jury's files are at no
    // fault, and what the truth accepts of the fuzzed answer the checker
    // accepts too.
    Memory& mem = memory_files();
    mem.reference.hold(std::to_string(s.fewest) + "\r\n");
    jury::Files fewest{files.data, mem.reference.path, files.answer};
    fuzz::require(jury::first_fault(checker.validate(fewest, mode)) == nullptr);
    jury::Mode m = mode;
    m.sound = false;
    Explanation by_checker = explain(checker, fewest, m);
    m.sound = true;
    Explanation by_truth = explain(checker, fewest, m);
    fuzz::require(by_checker.verdict != Verdict::jury_fault && by_truth.verdict != Verdict::jury_fault);
    if (by_truth.verdict == Verdict::accepted) fuzz::require(by_checker.verdict == Verdict::accepted);

    // And the solution itself is accepted both ways.
    mem.answer.hold(s.answer);
    jury::Files solved{files.data, mem.reference.path, mem.answer.path};
    for (bool sound : {false, true}) {
        m.sound = sound;
        Explanation x = explain(checker, solved, m);
        fuzz::require(x.verdict == Verdict::accepted);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"sightcheck", "movecheck4", "movecheck3", "numcheck"};
    if (size < 2) return 0;
    const jury::Checker& checker = *jury::find_checker(names[data[0] % 4]);
    const bool moves = checker.task != nullptr, task1 = checker.entry == jury::sightcheck_checker.entry;
    const Picked m = mode_of(data[1]);
    const jury::Mode& mode = m.mode;
    const jury::Files files = files_of(checker, m, data + 2, size - 2);

    // The explanation in the mode, and in the mode with the other side's verdict given.
    Explanation x = explain(checker, files, mode);
    jury::Mode flipped = mode;
    flipped.sound = !mode.sound;
    std::string svg;
    Explanation y = explain(checker, files, flipped, task1 ? &svg : nullptr);
    require_told(x);
    require_told(y);
    // Task 1 draws a picture exactly where there is a verdict to draw.
    if (task1)
        fuzz::require(svg.empty() == (y.verdict == Verdict::jury_fault || y.verdict == Verdict::failed) &&
                      (svg.empty() || (starts(svg, "<svg ") && svg.size() > 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0)));

    // The run an explanation tells is the checker's own on those files; where
    // the contest's checker is given, so is its verdict, unless the jury's
    // files are at fault.
    const jury::Run fresh = fresh_run(checker, files, mode.text);
    const Explanation& exact = mode.sound ? y : x;
    const Explanation& sound = mode.sound ? x : y;
    for (const Explanation* e : {&x, &y})
        if (e->verdict != Verdict::jury_fault) fuzz::require(same(e->run, fresh));
    if (exact.verdict != Verdict::jury_fault) fuzz::require(exact.verdict == jury::verdict_of(fresh));
    if (!moves && !task1) fuzz::require(x.verdict == y.verdict);  // numcheck's truth is its comparison
    // What the task's truth accepts the contest's checker accepts (move_truth.h).
    if (moves && sound.verdict == Verdict::accepted)
        fuzz::require(exact.verdict == Verdict::accepted && jury::verdict_of(fresh) == Verdict::accepted);

    // The task line: only with compare; "agrees" exactly when the other
    // side's verdict (the flipped explanation's) is the one given.
    if (!mode.compare) fuzz::require(x.task.empty());
    if (!x.task.empty()) {
        fuzz::require(starts(x.task, "agrees: ") || starts(x.task, "differs: "));
        fuzz::require(starts(x.task, "agrees: ") == (x.verdict == y.verdict));
    }
    if (mode.compare && (moves || task1) && x.verdict != Verdict::failed && y.verdict != Verdict::failed)
        fuzz::require(!x.task.empty());

    // Validation finds what the explanation finds of the jury's files, as the
    // side given judges them: a fault exactly when the verdict is a jury fault.
    const std::vector<Finding> validated = checker.validate(files, mode);
    for (const Finding& f : validated) fuzz::require(printable(f.text));
    const std::vector<Finding> judged = mode.sound ? validated : jury::as_the_contest_judged(validated);
    fuzz::require(same(x.findings, judged));
    fuzz::require((x.verdict == Verdict::jury_fault) == (jury::first_fault(judged) != nullptr));

    // The judge message: its outcome the explanation's verdict, and the
    // same after a check of other files has filled the checker's tables.
    jury::Options options;
    options.mode = mode;
    options.mode.seconds = 0;
    options.mode.compare = mode.sound;  // a judge shows the verdict not given only by the truth
    options.contestant_reason = m.contestant_reason;
    rewind_input();
    const jury::Judged first = jury::judge(checker, files, options);
    (void)explain(checker, poison_files(checker), mode);
    rewind_input();
    const jury::Judged j = jury::judge(checker, files, options);
    fuzz::require(j.outcome == first.outcome && j.reason == first.reason && j.detail == first.detail);
    fuzz::require(printable(j.reason));
    for (const std::string& line : j.detail) fuzz::require(printable(line));
    fuzz::require(j.outcome == outcome_of(x));
    require_interface(m.judge, checker, files, options, j);

    fuzz::require((checker.solve != nullptr) == moves);
    if (moves) require_solution(checker, files, mode, validated);
    return 0;
}
