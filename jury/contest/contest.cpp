// The contest run: the tests and contestants found, each test's jury files
// looked over once, every answer judged by the checker's own explanation in
// worker processes, and the lines, the table and the page made from the
// matrix in the tests' and contestants' natural order.
#include "contest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <unordered_map>

#include "held.h"
#include "movecheck_check.h"
#include "process.h"
#include "room.h"
#include "sightcheck_check.h"
#include "text.h"
#include "tool.h"
#include "workers.h"

namespace jury::contest {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

bool is_dir(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string base_name(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    std::size_t at = p.find_last_of("/\\:");
    return at == std::string::npos ? p : p.substr(at + 1);
}

std::string stem(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A test's name: its set's folder, or in a package its file's name without the extension.
std::string test_name(const packages::Found& t, bool package) {
    if (!package) return base_name(t.name);
    const std::string& file = !t.shown.data.empty() ? t.shown.data : t.shown.reference;
    return stem(base_name(file));
}

// The answer's name in a contestant's folder: numcheck's sets name none of their own.
std::string answer_file_name(const Checker& checker, const std::string& test) {
    return test + (checker.data != nullptr ? ".res" : ".out");
}

struct Answer {
    enum Kind { file, none, unreadable } kind = none;
    std::string path;   // file: the answer
    std::string why;    // unreadable: the reason
};

bool readable(const std::string& path, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

Answer answer_of(const Checker& checker, const Test& t, const Contestant& c) {
    Answer a;
    const std::string file = joined(c.dir, answer_file_name(checker, t.name));
    const std::string folder = joined(c.dir, t.name);
    const bool has_file = exists(file), has_folder = is_dir(folder);
    std::error_code ec;
    if (has_file && has_folder) {
        a.kind = Answer::unreadable;
        a.why = "both " + file + " and " + folder + "/ are there: which is the answer?";
    } else if (has_file) {
        if (!fs::is_regular_file(file, ec)) {
            a.kind = Answer::unreadable;
            a.why = file + " is not a file";
        } else if (readable(file, a.why)) {
            a.kind = Answer::file;
            a.path = file;
        } else {
            a.kind = Answer::unreadable;
        }
    } else if (has_folder) {
        std::string inside;
        if (checker.answer != nullptr) {
            inside = joined(folder, checker.answer);
        } else {
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".out" && fs::is_regular_file(it->path(), ec)) {
                    if (!inside.empty()) {
                        a.kind = Answer::unreadable;
                        a.why = folder + "/ holds more than one .out file";
                        return a;
                    }
                    inside = it->path().string();
                }
        }
        if (inside.empty() || !fs::is_regular_file(inside, ec)) {
            a.kind = Answer::unreadable;
            a.why = folder + "/ holds no " + (checker.answer != nullptr ? checker.answer : std::string(".out file"));
        } else if (readable(inside, a.why)) {
            a.kind = Answer::file;
            a.path = inside;
        } else {
            a.kind = Answer::unreadable;
        }
    }
    return a;
}

// The verdict of an explanation, as explain's lines say it.
std::string verdict_text(const Explanation& x) {
    switch (x.verdict) {
    case Verdict::accepted: return "accepted (score 10)";
    case Verdict::rejected: return "rejected (score 0)";
    case Verdict::jury_fault: return "none, the jury's files are at fault";
    case Verdict::failed: break;
    }
    return "none, the check stopped (exit status " + str(x.run.status) + ")";
}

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
    Score score = Score::failed;
    bool differs = false;
    bool pair = false;  // task 1: the answer's pair, as the checker read it
    std::int32_t first = 0, second = 0;
    std::string text;   // the explanation
};

std::string fault_text(const std::string& fault) {
    return "verdict: none, the jury's files are at fault\nreason: jury: " + fault;
}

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
    Files files = t.found.files;
    files.answer = a.path;
    Explanation x = checker.explain(files, mode);
    j.score = score_of(x.verdict);
    j.differs = x.task.rfind("differs", 0) == 0;
    j.text = "verdict: " + verdict_text(x) + "\nreason: " + x.kind + ": " + x.reason;
    if (!x.task.empty()) j.text += "\ntask: " + x.task;
    if (&checker == &sightcheck_checker && x.verdict != Verdict::jury_fault && x.read.size() > 1) {
        // The answer's line: "zad1.res: a1 = A, b1 = B".
        const std::string& line = x.read[1];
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
void put_text(std::string& out, const std::string& text) {
    put_u32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}
struct Reader {
    const std::string& in;
    std::size_t at = 0;
    bool ok = true;
    std::uint32_t u32() {
        std::uint32_t v = 0;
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
        if (!ok || at + n > in.size()) {
            ok = false;
            return "";
        }
        std::string s = in.substr(at, n);
        at += n;
        return s;
    }
};

// A count of the checks done, on standard error where a person watches it.
class Progress {
public:
    Progress(std::size_t total, const char* what)
        : total_(total), what_(what), shown_(total > 5 && sys::is_terminal(sys::standard_error())) {}
    ~Progress() { clear(); }
    void show(std::size_t done) {
        if (!shown_) return;
        std::fprintf(stderr, "\r%zu of %zu %s", done, total_, what_);
        std::fflush(stderr);
        drawn_ = true;
    }
    void clear() {
        if (!drawn_) return;
        std::fprintf(stderr, "\r%*s\r", 50, "");
        std::fflush(stderr);
        drawn_ = false;
    }

private:
    std::size_t total_;
    const char* what_;
    bool shown_, drawn_ = false;
};

unsigned workers_for(const Options& o) {
    if (o.jobs > 0) return o.jobs;
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

// Each test's jury files looked over once: its findings, whether the
// verdicts rest on a fault, and the reference beside the truth.
std::string look_over(const Checker& checker, const Test& t) {
    std::string out;
    if (!t.found.error.empty()) return out;
    std::vector<Finding> findings = checker.validate(t.found.files, t.mode);
    std::vector<Finding> judged = t.mode.sound ? findings : as_the_contest_judged(findings);
    const Finding* fault = first_fault(judged);
    const bool other = first_fault(t.mode.sound ? as_the_contest_judged(findings) : findings) != nullptr;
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

void take_look(Test& t, const std::string& in) {
    Reader r{in};
    const std::uint32_t faults = r.u32();
    t.at_fault = (faults & 1) != 0;
    t.other_at_fault = (faults & 2) != 0;
    t.fault = r.text();
    for (std::uint32_t n = r.u32(); r.ok && n > 0; --n) {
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
    if (!t.found.error.empty() || checker.data == nullptr) return "";
    Files files = t.found.files;
    files.answer = files.reference;
    std::string svg;
    if (&checker == &sightcheck_checker) {
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        for (const Pair& p : t.pairs) pairs.emplace_back(p.first, p.second);
        picture_sightcheck(files, t.mode, &svg, &pairs);
    } else if (&checker == &task4::checker) {
        task4::picture(files, t.mode, &svg, false, draw_moves);
    } else if (&checker == &task3::checker) {
        task3::picture(files, t.mode, &svg, false, draw_moves);
    }
    return svg;
}

// The contestants: DIR's folders that hold an answer to some test, in natural order.
bool contestants_of(const Checker& checker, const std::string& dir, const std::vector<Test>& tests,
                    std::vector<Contestant>& out, std::string& error) {
    if (!is_dir(dir)) {
        error = "--answers " + dir + ": not a folder";
        return false;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        names.push_back(name);
    }
    if (ec) {
        error = "--answers " + dir + ": " + ec.message();
        return false;
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = packages::natural_compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& name : names) {
        const std::string path = joined(dir, name);
        bool any = false;
        if (is_dir(path))
            for (const Test& t : tests)
                if (exists(joined(path, answer_file_name(checker, t.name))) || is_dir(joined(path, t.name))) {
                    any = true;
                    break;
                }
        if (!any) {
            std::fprintf(stderr, "jury: note: %s is no contestant's folder (it holds no answer to any test): skipped\n",
                         clamp(path).c_str());
            continue;
        }
        out.push_back({name, path});
    }
    if (out.empty()) {
        error = "--answers " + dir + ": no contestant's folder (one a contestant, holding TEST" +
                (checker.data != nullptr ? ".res" : ".out") + " or TEST/ for each test)";
        return false;
    }
    return true;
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

std::size_t Contest::accepted(std::size_t contestant) const {
    std::size_t n = 0;
    for (std::size_t t = 0; t < tests.size(); ++t) n += at(contestant, t).score == Score::accepted ? 1 : 0;
    return n;
}

bool take_options(std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        std::string* value = a == "--answers" ? &o.answers
                             : a == "--answer" ? &o.answer
                             : a == "--table"  ? &o.table
                             : a == "--report" ? &o.report
                                               : nullptr;
        if (value == nullptr && a != "--jobs") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = a + " needs a value";
            return false;
        }
        if (value != nullptr) {
            *value = args[i + 1];
        } else {
            char* end = nullptr;
            unsigned long n = std::strtoul(args[i + 1].c_str(), &end, 10);
            if (*end != '\0' || n == 0 || n > 1024) {
                error = "--jobs takes a number of workers from 1 to 1024, not " + args[i + 1];
                return false;
            }
            o.jobs = static_cast<unsigned>(n);
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (!o.answer.empty() && !o.answers.empty()) {
        error = "--answer judges one answer, --answers a contest's: not both";
        return false;
    }
    if (o.answers.empty() && (!o.table.empty() || !o.report.empty())) {
        error = std::string(o.table.empty() ? "--report" : "--table") + " needs --answers DIR";
        return false;
    }
    if (o.answers.empty() && o.jobs > 0) {
        error = "--jobs spreads a contest's checks: it needs --answers DIR";
        return false;
    }
    return true;
}

bool answer_files(const Checker& checker, const std::vector<std::string>& paths, const packages::SetNames& names,
                  const std::string& answer, Files& files, std::string& error) {
    if (paths.size() != 1 || packages::holds_many(checker, paths[0], names) ||
        (checker.data == nullptr && !is_dir(paths[0]))) {
        error = "--answer judges one answer against one set: explain " + std::string(checker.name) + " DIR --answer FILE";
        return false;
    }
    if (!packages::set_files(checker, paths[0], names, false, files, error)) {
        error = paths[0] + ": " + error;
        return false;
    }
    files.answer = answer;
    return true;
}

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
        const bool package = f.text;
        t.name = test_name(f, package);
        t.mode = mode;
        t.mode.text = mode.text || f.text;
        t.found = std::move(f);
        auto [it, fresh] = seen.emplace(t.name, t.found.name);
        if (!fresh) {
            std::fprintf(stderr, "jury: two tests named %s: %s and %s\n", clamp(t.name).c_str(), clamp(it->second).c_str(),
                         clamp(t.found.name).c_str());
            return status::could_not_run;
        }
        if (t.name.empty()) {
            std::fprintf(stderr, "jury: %s: a test without a name\n", clamp(t.found.name).c_str());
            return status::could_not_run;
        }
        k.tests.push_back(std::move(t));
    }
    std::string error;
    if (k.tests.empty()) error = "no tests";
    if (error.empty()) contestants_of(checker, options.answers, k.tests, k.contestants, error);
    if (!error.empty()) {
        std::fprintf(stderr, "jury: %s\n", clamp(error).c_str());
        return status::could_not_run;
    }
    const unsigned workers = workers_for(options);
    const std::size_t tests = k.tests.size(), people = k.contestants.size();

    // Each test's jury files, once.
    sys::spread(
        tests, workers, [&](std::size_t t) { return look_over(checker, k.tests[t]); },
        [&](std::size_t t, bool done, std::string& result) {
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
    k.cells.assign(tests * people, Cell{});
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::string> texts;
    std::vector<std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t>> pairs(tests);
    Progress progress(tests * people, "checks");
    std::size_t done_cells = 0;
    auto intern = [&](std::string&& text) {
        auto [it, fresh] = ids.emplace(std::move(text), static_cast<std::uint32_t>(texts.size()));
        if (fresh) texts.push_back(it->first);
        return it->second;
    };
    sys::spread(
        tests * chunks, workers,
        [&](std::size_t unit) {
            const std::size_t t = unit / chunks, from = unit % chunks * chunk, to = std::min(people, from + chunk);
            // The test's jury files, read once for all the answers this worker judges on it in a row.
            static Held held;
            static std::size_t held_test = SIZE_MAX;
            const Test& test = k.tests[t];
            if (held_test != t) {
                held.hold(checker.data != nullptr ? std::vector<std::string>{test.found.files.data, test.found.files.reference}
                                                  : std::vector<std::string>{test.found.files.reference},
                          std::size_t{64} << 20);
                held_test = t;
            }
            Mode reading = test.mode;
            reading.files = &held;
            std::string out;
            for (std::size_t c = from; c < to; ++c) {
                Judged j = judge(checker, test, k.contestants[c], reading);
                put_u32(out, static_cast<std::uint32_t>(j.score) | (j.differs ? 0x100 : 0) | (j.pair ? 0x200 : 0));
                put_u32(out, static_cast<std::uint32_t>(j.first));
                put_u32(out, static_cast<std::uint32_t>(j.second));
                put_text(out, j.text);
            }
            return out;
        },
        [&](std::size_t unit, bool done, std::string& result) {
            const std::size_t t = unit / chunks, from = unit % chunks * chunk, to = std::min(people, from + chunk);
            Reader r{result};
            for (std::size_t c = from; c < to; ++c) {
                Cell& cell = k.cells[c * tests + t];
                std::uint32_t flags = done ? r.u32() : 0;
                std::int32_t first = static_cast<std::int32_t>(r.u32()), second = static_cast<std::int32_t>(r.u32());
                std::string text = r.text();
                if (!done || !r.ok) {
                    cell.score = Score::failed;
                    cell.explanation = intern("verdict: none, the check could not run\nreason: the worker judging it ended");
                    continue;
                }
                cell.score = static_cast<Score>(flags & 0xFF);
                cell.differs = (flags & 0x100) != 0;
                cell.explanation = intern(std::move(text));
                if ((flags & 0x200) != 0) ++pairs[t][{first, second}];
            }
            done_cells += to - from;
            progress.show(done_cells);
        });
    progress.clear();
    ids.clear();
    // The explanations numbered as the matrix first gives them, whatever order the workers gave them in.
    std::vector<std::uint32_t> renumbered(texts.size(), UINT32_MAX);
    for (Cell& cell : k.cells) {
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
        std::stable_sort(k.tests[t].pairs.begin(), k.tests[t].pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.answers > b.answers; });
    }

    // The lines: a contestant each, then the summary.
    int worst = status::accepted;
    std::vector<std::string> at_fault, unread;
    for (const Test& t : k.tests) {
        if (!t.found.error.empty()) unread.push_back(t.name);
        else if (t.at_fault) at_fault.push_back(t.name);
    }
    for (std::size_t c = 0; c < people; ++c) {
        std::size_t counts[5] = {0, 0, 0, 0, 0};
        std::vector<std::string> differs;
        for (std::size_t t = 0; t < tests; ++t) {
            const Cell& cell = k.at(c, t);
            ++counts[static_cast<int>(cell.score)];
            if (cell.differs) differs.push_back(k.tests[t].name);
            if (cell.score == Score::fault) worst = std::max(worst, int{status::jury_fault});
            if (cell.score == Score::failed) worst = std::max(worst, int{status::could_not_run});
        }
        std::string line = k.contestants[c].name + ": " + str(std::uint64_t{counts[0]}) + " of " + str(std::uint64_t{tests}) +
                           " accepted";
        std::string more;
        if (counts[2] > 0) more += ", " + str(std::uint64_t{counts[2]}) + " without an answer";
        if (counts[3] > 0) more += ", " + str(std::uint64_t{counts[3]}) + " at fault";
        if (counts[4] > 0) more += ", " + str(std::uint64_t{counts[4]}) + " failed";
        if (!more.empty()) line += " (" + more.substr(2) + ")";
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
    std::fflush(stdout);

    if (!options.table.empty()) {
        const bool tsv = options.table.size() >= 4 && options.table.compare(options.table.size() - 4, 4, ".tsv") == 0;
        if (!write_whole(options.table, table_text(k, tsv), error)) {
            std::fprintf(stderr, "jury: %s\n", clamp(error).c_str());
            return status::could_not_run;
        }
    }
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
    return worst;
}

}  // namespace jury::contest
