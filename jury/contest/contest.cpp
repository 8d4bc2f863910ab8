// The contest run: the tests and contestants found, each test's jury files
// looked over once, every answer judged by the checker's own explanation in
// worker processes, and the lines, the table and the page made from the
// matrix in the tests' and contestants' natural order.
#include "contest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <unordered_map>

#include "held.h"
#include "movecheck_check.h"
#include "process.h"
#include "progress.h"
#include "room.h"
#include "sightcheck_check.h"
#include "text.h"
#include "tool.h"
#include "workers.h"

namespace jury::contest {

namespace {

// The verdict of an explanation, as explain's lines say it.
std::string verdict_text(const Explanation& x) {
    // The failed case leaves the switch for the last return, the one text that carries the check's
    // exit status.
    switch (x.verdict) {
    case Verdict::accepted: return "accepted (score 10)";
    case Verdict::rejected: return "rejected (score 0)";
    case Verdict::jury_fault: return "none, the jury's files are at fault";
    case Verdict::failed: break;
    }
    return "none, the check stopped (exit status " + str(x.run.status) + ")";
}

// No verdict maps to Score::none; judge sets that score itself when a contestant has no answer.
Score score_of(Verdict v) {
    switch (v) {
    case Verdict::accepted: return Score::accepted;
    case Verdict::rejected: return Score::rejected;
    case Verdict::jury_fault: return Score::fault;
    case Verdict::failed: break;
    }
    return Score::failed;
}

// One cell as a worker gives it back.
struct Judged {
    // Starting as failed lets judge return early for an unreadable test or answer by filling in
    // the text alone.
    Score score = Score::failed;
    bool differs = false;
    bool pair = false;  // task 1: the answer's pair, as the checker read it
    std::int32_t first = 0, second = 0;
    std::string text;   // the explanation
};

std::string fault_text(const std::string& fault) {
    return "verdict: none, the jury's files are at fault\nreason: jury: " + fault;
}

// Settles one cell, stopping at the first thing that decides it: an unreadable test, an unreadable
// answer, no answer, and only then the checker's own explanation. It needs take_look to have
// filled in the test's fault flags.
Judged judge(const Checker& checker, const Test& t, const Contestant& c, const Mode& mode) {
    Judged j;
    if (!t.found.error.empty()) {
        j.text = "verdict: none, the test cannot be read\nreason: cannot read: " + clamp(t.found.error);
        return j;
    }
    Answer a = answer_of(checker, t, c);
    if (a.kind == Answer::unreadable) {
        j.text = "verdict: none, the answer cannot be read\nreason: " + clamp(a.why);
        return j;
    }
    if (a.kind == Answer::none) {
        // As the judges judge a solution that wrote nothing.
        // The other side rejects it too, unless it finds the jury's files at fault where this side does not, or the other way round.
        j.differs = t.at_fault != t.other_at_fault;
        // A jury fault outranks a missing answer, so the contestant is not marked as having
        // written nothing on a broken set.
        if (t.at_fault) {
            j.score = Score::fault;
            j.text = fault_text(t.fault);
        } else {
            j.score = Score::none;
            j.text = "verdict: rejected (score 0)\nreason: none: no answer to this test, which the judges reject as a "
                     "solution that wrote nothing";
        }
        return j;
    }
    // A copy, because the test is shared by all the contestants and only the answer's path changes
    // between them.
    Files files = t.found.files;
    files.answer = a.path;
    Explanation x = checker.explain(files, mode);
    j.score = score_of(x.verdict);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the task's text begins with "differs".
    j.differs = x.task.rfind("differs", 0) == 0;
    j.text = "verdict: " + verdict_text(x) + "\nreason: " + x.kind + ": " + x.reason;
    if (!x.task.empty()) j.text += "\ntask: " + x.task;
    if (&checker == &sightcheck_checker && x.verdict != Verdict::jury_fault && x.read.size() > 1) {
        // The answer's line: "zad1.res: a1 = A, b1 = B".
        const std::string& line = x.read[1];
        // The markers are 6 and 7 characters long, which puts strtol on the first character of
        // each number: "zad1.res: a1 = 3, b1 = 8" gives the pair 3 and 8. A line lacking either
        // marker leaves `pair` false.
        const std::size_t at = line.find(" a1 = "), then = line.find(", b1 = ");
        if (at != std::string::npos && then != std::string::npos) {
            char* end = nullptr;
            const long first = std::strtol(line.c_str() + at + 6, &end, 10);
            const long second = std::strtol(line.c_str() + then + 7, &end, 10);
            j.pair = true;
            j.first = static_cast<std::int32_t>(first);
            j.second = static_cast<std::int32_t>(second);
        }
    }
    return j;
}

// Bytes in and out of a worker's results.
void put_u32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
// The length goes first, so the text may hold line breaks or any other byte: "ab" takes 4 + 2 = 6
// bytes. Numbers are in the machine's own byte order, which Reader copies straight back.
void put_text(std::string& out, const std::string& text) {
    put_u32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}
// Takes back what put_u32 and put_text wrote, in the same order. Once `ok` is false it stays
// false, so a caller may read several values and test it once. It refers to the string without
// owning it, so the string must outlive the reader.
struct Reader {
    const std::string& in;
    std::size_t at = 0;
    bool ok = true;
    std::uint32_t u32() {
        std::uint32_t v = 0;
        // A short input yields 0 and leaves the position where it was, so nothing beyond the end
        // is read.
        if (at + sizeof v > in.size()) {
            ok = false;
            return 0;
        }
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string text() {
        std::uint32_t n = u32();
        // `ok` is tested first: a length that could not be read comes back as 0 and would
        // otherwise pass for an empty text.
        if (!ok || at + n > in.size()) {
            ok = false;
            return "";
        }
        std::string s = in.substr(at, n);
        at += n;
        return s;
    }
};

unsigned workers_for(const Options& o) {
    if (o.jobs > 0) return o.jobs;
    // The library may answer 0 when it cannot tell the number of processors; one worker is then
    // used.
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

// Each test's jury files looked over once: its findings, whether the
// verdicts rest on a fault, and the reference beside the truth.
std::string look_over(const Checker& checker, const Test& t) {
    // Runs in a worker and returns bytes that take_look reads in the same order: the fault bits,
    // the fault's text, the findings with their count, the reference lines with theirs. A change
    // to one function needs the same change in the other. An unreadable test gives an empty
    // result.
    std::string out;
    if (!t.found.error.empty()) return out;
    std::vector<Finding> findings = checker.validate(t.found.files, t.mode);
    // With `sound` every finding can count as a fault, otherwise those the contest's judging
    // leaves. `other` below is worked out from the opposite choice, so that judge can tell when
    // the two sides disagree about the jury's files.
    std::vector<Finding> judged = t.mode.sound ? findings : as_the_contest_judged(findings);
    const Finding* fault = first_fault(judged);
    const bool other = first_fault(t.mode.sound ? as_the_contest_judged(findings) : findings) != nullptr;
    // Bit 1 is a fault on this side and bit 2 one on the other: 3 means both, 2 the other side
    // alone.
    put_u32(out, (fault != nullptr ? 1 : 0) | (other ? 2 : 0));
    put_text(out, fault != nullptr ? fault->text : "");
    put_u32(out, static_cast<std::uint32_t>(findings.size()));
    for (const Finding& f : findings) {
        put_u32(out, (f.fault ? 1 : 0) | (f.truth ? 2 : 0));
        put_text(out, f.text);
    }
    // The reference judged as an answer tells what was read of it, and the truth's view.
    std::vector<std::string> reference;
    Files files = t.found.files;
    files.answer = files.reference;
    Explanation x = checker.explain(files, t.mode);
    if (checker.data != nullptr && x.read.size() > 1) reference.push_back(x.read[&checker == &sightcheck_checker ? 2 : 1]);
    else if (checker.data == nullptr && !x.read.empty()) reference.push_back(x.read[0]);
    // The truth comes from the solver where the checker has one. A checker with a data file but no
    // solver shows how the reference fares as an answer, left out when that gave no verdict. A
    // checker without a data file has only its comparison.
    if (checker.solve != nullptr) {
        Solution s = checker.solve(t.found.files, t.mode);
        reference.push_back(s.solved ? "the task's truth: the fewest count is " + str(s.fewest)
                                     : std::string("the task's truth: no fewest count (the data file is at fault)"));
    } else if (checker.data != nullptr && x.verdict != Verdict::jury_fault && x.verdict != Verdict::failed) {
        reference.push_back("the reference pair as an answer: " + verdict_text(x) + "; " + x.kind + ": " + x.reason);
        if (!x.task.empty()) reference.push_back("task: " + x.task);
    } else if (checker.data == nullptr) {
        reference.push_back("the task's truth: the same comparison");
    }
    put_u32(out, static_cast<std::uint32_t>(reference.size()));
    for (const std::string& r : reference) put_text(out, clamp(r));
    return out;
}

// The counts come from the worker's bytes, so both loops also stop as soon as a read fails; a
// damaged count cannot keep them running past the input.
void take_look(Test& t, const std::string& in) {
    Reader r{in};
    const std::uint32_t faults = r.u32();
    t.at_fault = (faults & 1) != 0;
    t.other_at_fault = (faults & 2) != 0;
    t.fault = r.text();
    for (std::uint32_t n = r.u32(); r.ok && n > 0; --n) {
        // The flags precede the text in the bytes, so they are read in a statement of their own
        // before the finding is built.
        std::uint32_t flags = r.u32();
        Finding f{(flags & 1) != 0, "", r.text()};
        f.truth = (flags & 2) != 0;
        t.findings.push_back(f);
    }
    for (std::uint32_t n = r.u32(); r.ok && n > 0; --n) t.reference.push_back(r.text());
}

// The picture of a test: task 1 the profile with the reference and the
// answers' pairs, tasks 4 and 3 the start and the target with what the
// fewest moves do.
std::string picture_of(const Checker& checker, const Test& t) {
    // An unreadable test or a checker without a data file has no picture, and neither has a
    // checker that matches none of the addresses compared below.
    if (!t.found.error.empty() || checker.data == nullptr) return "";
    Files files = t.found.files;
    files.answer = files.reference;
    std::string svg;
    if (&checker == &sightcheck_checker) {
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        // The counts are dropped: the picture gets each distinct pair once, most frequent first,
        // as explain_contest sorted them.
        for (const Pair& p : t.pairs) pairs.emplace_back(p.first, p.second);
        picture_sightcheck(files, t.mode, &svg, &pairs);
    } else if (&checker == &task4::checker) {
        task4::picture(files, t.mode, &svg, false, draw_moves);
    } else if (&checker == &task3::checker) {
        task3::picture(files, t.mode, &svg, false, draw_moves);
    }
    return svg;
}

std::string joined_names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

}  // namespace

const char* score_text(Score score) {
    switch (score) {
    case Score::accepted: return "10";
    case Score::rejected: return "0";
    case Score::none: return "none";
    case Score::fault: return "fault";
    case Score::failed: break;
    }
    return "failed";
}

// Counts along one contestant's row of the matrix, so the cells must be filled in first.
std::size_t Contest::accepted(std::size_t contestant) const {
    std::size_t n = 0;
    for (std::size_t t = 0; t < tests.size(); ++t) n += at(contestant, t).score == Score::accepted ? 1 : 0;
    return n;
}

// Runs in stages that build on each other: tests, contestants, the look at the jury files, the
// judging, the printed lines, then the table and the page. Returns could_not_run at once when the
// tests, the contestants or an output file fail, otherwise the worst status met in the cells.
int explain_contest(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                    const Mode& mode, const Options& options) {
    Contest k;
    k.checker = &checker;
    k.mode = mode;
    packages::Scratch scratch;
    std::vector<packages::Found> found = packages::tests_of(checker, paths, names, false, scratch);
    std::map<std::string, std::string> seen;
    for (packages::Found& f : found) {
        Test t;
        // Both this flag and the name are taken before `f` is moved into the test below.
        const bool package = f.text;
        t.name = test_name(f, package);
        t.mode = mode;
        // Text mode holds if either the command line or the test itself asks for it.
        t.mode.text = mode.text || f.text;
        t.found = std::move(f);
        // Answers are found by test name, so two tests sharing one would be judged on the same
        // answer files. emplace keeps the first, whose full name then goes into the message.
        auto [it, fresh] = seen.emplace(t.name, t.found.name);
        if (!fresh) {
            std::fprintf(stderr, "jury: two tests named %s: %s and %s\n", clamp(t.name).c_str(), clamp(it->second).c_str(),
                         clamp(t.found.name).c_str());
            return status::could_not_run;
        }
        // With an empty name, answer_of would take the contestant's own folder for the test's
        // answer folder.
        if (t.name.empty()) {
            std::fprintf(stderr, "jury: %s: a test without a name\n", clamp(t.found.name).c_str());
            return status::could_not_run;
        }
        k.tests.push_back(std::move(t));
    }
    std::string error;
    if (k.tests.empty()) error = "no tests";
    // The returned bool is not needed: a failure shows as a non-empty `error`, tested next.
    if (error.empty()) contestants_of(checker, options.answers, k.tests, k.contestants, error);
    if (!error.empty()) {
        std::fprintf(stderr, "jury: %s\n", clamp(error).c_str());
        return status::could_not_run;
    }
    const unsigned workers = workers_for(options);
    // Neither count is zero, as both empty cases have returned above; the divisions below rely on
    // that.
    const std::size_t tests = k.tests.size(), people = k.contestants.size();

    // Each test's jury files, once.
    sys::spread(
        tests, workers, [&](std::size_t t) { return look_over(checker, k.tests[t]); },
        [&](std::size_t t, bool done, std::string& result) {
            // An unreadable test also gives an empty result, and its own error is kept. Any other
            // test gets an error at this point, so that judge reports it as unreadable and the
            // summary lists it as not read.
            if (!done || result.empty()) {
                if (k.tests[t].found.error.empty()) k.tests[t].found.error = "the check of its jury files ended the worker";
                return;
            }
            take_look(k.tests[t], result);
        });

    // Every answer: a unit is one test's answers of a run of contestants.
    const std::size_t wanted_units = std::max<std::size_t>(1, std::size_t{workers} * 8);
    const std::size_t per_test = std::max<std::size_t>(1, (wanted_units + tests - 1) / tests);
    const std::size_t chunk = std::max<std::size_t>(1, (people + per_test - 1) / per_test);
    const std::size_t chunks = (people + chunk - 1) / chunk;
    // The matrix lies contestant by contestant: the cell of contestant c on test t is at c * tests
    // + t.
    k.cells.assign(tests * people, Cell{});
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::string> texts;
    // One map a test, from an answer's pair to the number of contestants who gave it.
    std::vector<std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t>> pairs(tests);
    Progress progress(tests * people, "checks");
    std::size_t done_cells = 0;
    // Keeps each different explanation once and gives its number, since many cells share the same
    // text. A new text gets the next free index, which stays valid because `texts` only grows
    // while results come in.
    auto intern = [&](std::string&& text) {
        auto [it, fresh] = ids.emplace(std::move(text), static_cast<std::uint32_t>(texts.size()));
        if (fresh) texts.push_back(it->first);
        return it->second;
    };
    sys::spread(
        tests * chunks, workers,
        [&](std::size_t unit) {
            // Units run through the chunks of test 0, then those of test 1, and so on. With 4
            // chunks of 8 and 30 contestants, unit 6 is test 1, contestants 16 up to but not
            // including 24.
            const std::size_t t = unit / chunks, from = unit % chunks * chunk, to = std::min(people, from + chunk);
            // The test's jury files, read once for all the answers this worker judges on it in a row.
            static Held held;
            // Both statics last from one unit to the next in a worker. SIZE_MAX matches no test,
            // so the first unit loads the files, and later ones load again only when the test
            // changes.
            static std::size_t held_test = SIZE_MAX;
            const Test& test = k.tests[t];
            if (held_test != t) {
                held.hold(checker.data != nullptr ? std::vector<std::string>{test.found.files.data, test.found.files.reference}
                                                  : std::vector<std::string>{test.found.files.reference},
                          std::size_t{64} << 20);
                held_test = t;
            }
            // The test is const and its mode holds no pointer to this worker's files, so the
            // pointer goes into a copy.
            Mode reading = test.mode;
            reading.files = &held;
            std::string out;
            for (std::size_t c = from; c < to; ++c) {
                Judged j = judge(checker, test, k.contestants[c], reading);
                // The score takes the low byte with the two flags above it: score 3 with `differs`
                // set travels as 0x103. The reading side masks the same bits.
                put_u32(out, static_cast<std::uint32_t>(j.score) | (j.differs ? 0x100 : 0) | (j.pair ? 0x200 : 0));
                // A negative number survives the trip: -1 goes out as 0xFFFFFFFF and is cast back
                // to -1.
                put_u32(out, static_cast<std::uint32_t>(j.first));
                put_u32(out, static_cast<std::uint32_t>(j.second));
                put_text(out, j.text);
            }
            return out;
        },
        [&](std::size_t unit, bool done, std::string& result) {
            // The same arithmetic as in the worker; if the two differed, results would land in
            // other contestants' cells.
            const std::size_t t = unit / chunks, from = unit % chunks * chunk, to = std::min(people, from + chunk);
            Reader r{result};
            for (std::size_t c = from; c < to; ++c) {
                Cell& cell = k.cells[c * tests + t];
                std::uint32_t flags = done ? r.u32() : 0;
                // The order matters: the declaration reads `first` before `second`, as the worker
                // wrote them.
                std::int32_t first = static_cast<std::int32_t>(r.u32()), second = static_cast<std::int32_t>(r.u32());
                std::string text = r.text();
                // In a finished but short result, the cells before the break keep their verdicts
                // and the rest become failed, because the reader never recovers. When the worker
                // did not finish, the whole unit is failed.
                if (!done || !r.ok) {
                    cell.score = Score::failed;
                    cell.explanation = intern("verdict: none, the check could not run\nreason: the worker judging it ended");
                    continue;
                }
                cell.score = static_cast<Score>(flags & 0xFF);
                cell.differs = (flags & 0x100) != 0;
                cell.explanation = intern(std::move(text));
                // Only cells that carried a pair are counted, so the zeros sent in place of a
                // missing pair are not taken for an answer.
                if ((flags & 0x200) != 0) ++pairs[t][{first, second}];
            }
            // Failed cells count as well, so the progress still reaches its total.
            done_cells += to - from;
            progress.show(done_cells);
        });
    progress.clear();
    ids.clear();
    // The explanations numbered as the matrix first gives them, whatever order the workers gave them in.
    std::vector<std::uint32_t> renumbered(texts.size(), UINT32_MAX);
    for (Cell& cell : k.cells) {
        // UINT32_MAX marks a text without a new number. The text is moved out at its first use
        // only, and later cells just take the number: old numbers 2, 0, 2 become 0, 1, 0.
        std::uint32_t& to = renumbered[cell.explanation];
        if (to == UINT32_MAX) {
            to = static_cast<std::uint32_t>(k.explanations.size());
            k.explanations.push_back(std::move(texts[cell.explanation]));
        }
        cell.explanation = to;
    }
    texts.clear();
    for (std::size_t t = 0; t < tests; ++t) {
        for (const auto& [pair, count] : pairs[t]) k.tests[t].pairs.push_back({pair.first, pair.second, count});
        // The map yields the pairs in rising order, and the stable sort keeps that order among
        // pairs given equally often.
        std::stable_sort(k.tests[t].pairs.begin(), k.tests[t].pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.answers > b.answers; });
    }

    // The lines: a contestant each, then the summary.
    int worst = status::accepted;
    std::vector<std::string> at_fault, unread;
    for (const Test& t : k.tests) {
        // An unread test is listed only as unread, never as at fault too.
        if (!t.found.error.empty()) unread.push_back(t.name);
        else if (t.at_fault) at_fault.push_back(t.name);
    }
    for (std::size_t c = 0; c < people; ++c) {
        // Indexed by the value of Score: 0 accepted, 2 without an answer, 3 at fault, 4 failed.
        // Reordering or adding scores means changing this array and the lines that read it.
        std::size_t counts[5] = {0, 0, 0, 0, 0};
        std::vector<std::string> differs;
        for (std::size_t t = 0; t < tests; ++t) {
            const Cell& cell = k.at(c, t);
            ++counts[static_cast<int>(cell.score)];
            if (cell.differs) differs.push_back(k.tests[t].name);
            // Only faults and failures raise the exit status; a rejected or missing answer leaves
            // it as it is.
            if (cell.score == Score::fault) worst = std::max(worst, int{status::jury_fault});
            if (cell.score == Score::failed) worst = std::max(worst, int{status::could_not_run});
        }
        std::string line = k.contestants[c].name + ": " + str(std::uint64_t{counts[0]}) + " of " + str(std::uint64_t{tests}) +
                           " accepted";
        std::string more;
        if (counts[2] > 0) more += ", " + str(std::uint64_t{counts[2]}) + " without an answer";
        if (counts[3] > 0) more += ", " + str(std::uint64_t{counts[3]}) + " at fault";
        if (counts[4] > 0) more += ", " + str(std::uint64_t{counts[4]}) + " failed";
        // Each part begins with ", ", and dropping the first two characters leaves, say, " (2
        // without an answer, 1 failed)". Rejected answers are not listed.
        if (!more.empty()) line += " (" + more.substr(2) + ")";
        // Names the side that did not give the printed verdicts: the contest's checker under
        // `sound`, the task's truth otherwise.
        line += differs.empty() ? std::string("; the ") + (mode.sound ? "contest's checker" : "task's truth") + " agrees"
                                : std::string("; the ") + (mode.sound ? "contest's checker" : "task's truth") +
                                      " gives the other verdict on " + joined_names(differs);
        std::printf("%s\n", clamp(line).c_str());
    }
    std::string summary = str(std::uint64_t{tests}) + (tests == 1 ? " test, " : " tests, ") + str(std::uint64_t{people}) +
                          (people == 1 ? " contestant: " : " contestants: ");
    summary += at_fault.empty() ? std::string("no set at fault")
                                : str(std::uint64_t{at_fault.size()}) + (at_fault.size() == 1 ? " set" : " sets") +
                                      " at fault (" + joined_names(at_fault) + ")";
    if (!unread.empty()) summary += "; " + str(std::uint64_t{unread.size()}) + " not read (" + joined_names(unread) + ")";
    std::printf("%s\n", clamp(summary).c_str());
    // Puts the lines out before the slower work on the files, and ahead of any error message about
    // them.
    std::fflush(stdout);

    if (!options.table.empty()) {
        // The length is tested first because the subtraction would wrap for a name under four
        // characters. The ending must be in lower case; other names get the other table form.
        const bool tsv = options.table.size() >= 4 && options.table.compare(options.table.size() - 4, 4, ".tsv") == 0;
        if (!write_whole(options.table, table_text(k, tsv), error)) {
            std::fprintf(stderr, "jury: %s\n", clamp(error).c_str());
            return status::could_not_run;
        }
    }
    // Pictures are drawn only when a page is asked for, and all of them are back before
    // report_text runs.
    if (!options.report.empty()) {
        // The pictures, once the answers' pairs are known.
        sys::spread(
            tests, workers, [&](std::size_t t) { return picture_of(checker, k.tests[t]); },
            [&](std::size_t t, bool, std::string& svg) { k.tests[t].picture = std::move(svg); });
        if (!write_whole(options.report, report_text(k), error)) {
            std::fprintf(stderr, "jury: %s\n", clamp(error).c_str());
            return status::could_not_run;
        }
    }
    // Reached once every requested file is written; a failed write returns could_not_run earlier,
    // although the lines are already printed.
    return worst;
}

}  // namespace jury::contest
