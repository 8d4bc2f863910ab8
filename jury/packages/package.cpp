// `jury package`: the sets read, validated as the judges will read them,
// and written as one judge's package into a fresh folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "bundle.h"
#include "checkers.h"
#include "judge.h"
#include "names.h"
#include "options.h"
#include "package.h"
#include "text.h"
#include "tool.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

// Returns the exit status, so that parse can print the reason with the usage and leave in one
// statement.
int misuse(const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(usage_error(command::package, why)).c_str());
    return status::could_not_run;
}

// A request refused for what it asks, not for how it is put: no usage.
int refuse(const std::string& why) {
    std::fprintf(stderr, "jury package: %s\n", clamp(why).c_str());
    return status::could_not_run;
}

void say(const std::string& line) { std::printf("%s\n", clamp(line).c_str()); }

// Space to tilde only, so tabs and line breaks fail. A byte of 128 or more fails whether char is
// signed (it is negative, so below 32) or unsigned (it is not below 127). Empty text passes, as an
// absent --rights-owner must.
bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

// Drops a CR only where an LF follows at once; a lone CR, or one at the very end, stays. It is a
// single pass: "a\r\r\n" loses its second CR alone and comes out as "a\r\n".
std::string lf(std::string bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

// What the command line asks for. parse fills it; package_command then adds the tests and
// submissions to `contest`, which the format writes. `format` and `checker` are null until parse
// has found them. `sets` and `samples` are the arguments as typed, not yet expanded.
struct Request {
    const Format* format = nullptr;
    const Checker* checker = nullptr;
    Contest contest;
    SetNames names;
    std::vector<std::string> sets, samples, submissions;
    std::string out;
    bool lf = false, force = false;
};

// The sets an argument names: a set, or each subfolder of a folder of them in natural order.
bool expand(const Request& r, const std::string& arg, std::vector<std::string>& sets, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(sys::path_of(arg), ec)) {
        error = arg + ": not a folder";
        return false;
    }
    // Asked before holds_many, which says yes to a package as well as to a folder of sets.
    if (format_of(sys::path_of(arg)) != nullptr) {
        error = arg + ": a package, not a set";
        return false;
    }
    // Taken as one set without a look at whether its files are there; that is left to the reading
    // and validating in package_command.
    if (!holds_many(*r.checker, arg, r.names)) {
        sets.push_back(arg);
        return true;
    }
    std::vector<std::string> notes;
    std::vector<std::string> subs = sets_in(*r.checker, arg, r.names, notes);
    for (const std::string& n : notes) say("note: " + n);
    if (subs.empty()) {
        error = arg + ": holds no task file set, nor a folder that does";
        return false;
    }
    sets.insert(sets.end(), subs.begin(), subs.end());
    return true;
}

// The sets in natural order, each once; two that sort as one ("1" and "01") are refused.
bool ordered(std::vector<std::string>& sets, std::set<fs::path>& seen, std::string& error) {
    // Sorted over all the arguments together, so the order they were typed in does not count.
    // Digit runs compare by value: "t/2" comes before "t/10".
    std::stable_sort(sets.begin(), sets.end(), [](const std::string& a, const std::string& b) { return natural_compare(a, b) < 0; });
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::error_code ec;
        // The canonical path finds one folder under two spellings, such as "a" and "./a". `seen`
        // outlives the call: the samples' paths are still in it when the sets are ordered.
        if (!seen.insert(fs::weakly_canonical(sys::path_of(sets[i]), ec)).second) {
            error = sets[i] + " is named twice";
            return false;
        }
        // Sorting has put equal names side by side, so comparing neighbours is enough to find a
        // tie.
        if (i > 0 && natural_compare(sets[i - 1], sets[i]) == 0) {
            error = sets[i - 1] + " and " + sets[i] + " would get one name: their order is not told by their names";
            return false;
        }
    }
    return true;
}

// Fills the request. -1 means go on; 0 or more is the exit status, its message already printed.
// Later checks lean on earlier ones: the format and the checker are found before anything is asked
// of them, and -1 is reached only with a name, an output folder and at least one set argument.
int parse(const std::vector<std::string>& args, Request& r) {
    Parsed p = jury::parse(args, command::package);
    if (!p.error.empty()) return misuse(p.error);
    const std::vector<std::string>& words = p.words;
    Contest& c = r.contest;
    c.name = p.value("--name");
    c.title = p.value("--title");
    r.samples = p.values("--sample");
    r.names.input = p.value("--input");
    r.names.reference = p.value("--reference");
    r.out = p.value("-o");
    r.lf = p.has("--lf");
    c.sound = p.has("--sound");
    r.force = p.has("--force");
    c.zip = p.has("--zip");
    c.seconds_given = p.has("--time-limit");
    c.seconds = p.seconds("--time-limit", c.seconds);
    c.mib_given = p.has("--memory-limit");
    // Converted only when the option is given, so that the default of 256 stands without it: stoul
    // throws on text that holds no number.
    if (c.mib_given) c.mib = static_cast<unsigned>(std::stoul(p.value("--memory-limit")));
    // The package's metadata, the organiser's solutions, and the system of its programs.
    r.submissions = p.values("--submission");
    c.license = p.value("--license");
    c.rights_owner = p.value("--rights-owner");
    c.platform = p.value("--platform");
    if (words.size() < 2) return misuse("name a format and a checker");
    if ((r.format = find_format(words[0])) == nullptr)
        return misuse("no format named " + words[0] + nearest(words[0], {"kattis", "cms", "dmoj", "sio2"}));
    if ((r.checker = find_checker(words[1])) == nullptr)
        return misuse("no checker named " + words[1] + nearest(words[1], {"sightcheck", "movecheck4", "movecheck3", "numcheck"}));
    r.sets.assign(words.begin() + 2, words.end());
    c.checker = r.checker;
    if (c.name.empty()) return misuse("--name ID is needed: the package's short name");
    if (!r.format->name_ok(c.name))
        return refuse(std::string(r.format->name) + " takes a short name of " + r.format->name_rule + ", not \"" + c.name + "\"");
    // Comes after the name's own check, so the title cannot be left empty.
    if (c.title.empty()) c.title = c.name;
    if (!printable(c.title) || c.title.size() > 200) return misuse("--title takes up to 200 printable ASCII characters");
    // Limits the format can write and its judge takes; refused the same way for every format.
    const Format& f = *r.format;
    // Refuses a limit that rounds to no step at all. With a step of 1 s, 0.4 gives llround(0.4) =
    // 0 and is refused, while 0.5 rounds away from zero to 1 and passes. The step is tested first
    // because it is the divisor.
    if (f.time_step > 0 && std::llround(c.seconds / f.time_step) < 1)
        return refuse(std::string(f.name) + " holds limits in " + f.limits_rule + ": a time limit of " + p.value("--time-limit") +
                      " s rounds to 0");
    if (f.max_mib > 0 && c.mib > f.max_mib)
        return refuse(std::string(f.name) + " holds limits in " + f.limits_rule + ": its judge takes no memory limit of " +
                      std::to_string(c.mib) + " MiB");
    // Each format is one global object, so its address tells which one was chosen.
    if (c.zip && r.format != &kattis_format) return misuse("--zip is for kattis: the zip DOMjudge imports");
    if ((!c.license.empty() || !c.rights_owner.empty()) && r.format != &kattis_format)
        return misuse("--license and --rights-owner are for kattis: problem.yaml's");
    if (!printable(c.rights_owner) || c.rights_owner.size() > 200)
        return misuse("--rights-owner takes up to 200 printable ASCII characters");
    // With a non-null `data` the checker has fixed file names and set_files does not look at these
    // two, so they are refused rather than silently ignored.
    if (r.checker->data != nullptr && (!r.names.input.empty() || !r.names.reference.empty()))
        return misuse("--input and --reference name numcheck's files; " + std::string(r.checker->name) + "'s are its own");
    // Each name is joined to the folder of every set, so it must not lead out of it.
    for (const std::string* n : {&r.names.input, &r.names.reference})
        if (!n->empty() && !inside(*n)) return misuse("--input and --reference take a file's name in the set");
    if (r.out.empty()) return misuse("-o OUT is needed: the folder the package is written into");
    if (r.sets.empty()) return misuse("name the sets: at least one that is not a sample");
    // The packaged checker has to judge as this run validates: mode.sound comes from the same
    // flag.
    if (c.sound) c.options.push_back("--sound");
    return -1;
}

// Every file of the package into OUT; on a failure what was written is taken away again.
bool write_out(const std::string& out, const std::vector<ZipEntry>& files, std::string& error) {
    std::error_code ec;
    const fs::path top_folder = sys::path_of(out);
    // Must be asked before create_directories, or the clean-up could not tell a folder made here
    // from one that was already there.
    bool made = !fs::exists(top_folder, ec);
    fs::create_directories(top_folder, ec);
    std::vector<fs::path> tops;
    for (const ZipEntry& e : files) {
        fs::path path = top_folder / e.name;
        // The first part of the path: "data/secret/1.in" gives "data", and a file at the top gives
        // its whole name, since substr takes npos as the rest.
        std::string top = e.name.substr(0, e.name.find('/'));
        // Noted before the write, so that a file left half written is taken away too.
        if (std::find(tops.begin(), tops.end(), top_folder / top) == tops.end()) tops.push_back(top_folder / top);
        // A name ending in '/' is a folder. create_directories returns false for one that is there
        // already, say as the parent of an earlier entry, so is_directory settles whether that was
        // a failure.
        bool written = e.name.back() == '/' ? fs::create_directories(path, ec) || fs::is_directory(path, ec)
                                            : write_file(path.string(), e.bytes);
        // A program's mode is part of the package: if it cannot be set, the entry counts as not
        // written.
        if (written && e.mode == 0755 && e.name.back() != '/') {
            using fs::perms;
            fs::permissions(path, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                      perms::others_exec, ec);
            written = !ec;
        }
        if (!written) {
            error = "cannot write " + path.generic_string();
            // Whole trees go, which relies on package_command having found OUT absent or empty:
            // what stands under these names then came from this call. OUT itself goes only if it
            // was made here.
            for (const fs::path& t : tops) fs::remove_all(t, ec);
            if (made) fs::remove(top_folder, ec);
            return false;
        }
    }
    return true;
}

}  // namespace

// Works in stages, each of which can end the command: parse, expand and order the sets, validate
// them all, build each test's two files and try them on the checker, then have the format lay the
// package out. OUT is written to by write_out alone, so a refusal before that leaves nothing in
// it.
int package_command(const std::vector<std::string>& args) {
    Request r;
    if (int refused = parse(args, r); refused >= 0) return refused;
    Contest& c = r.contest;
    std::error_code ec;
    if (const fs::path out = sys::path_of(r.out); fs::exists(out, ec) && (!fs::is_directory(out, ec) || !fs::is_empty(out, ec)))
        return refuse(r.out + " exists and is not an empty folder: the package is written into a fresh one");

    std::vector<std::string> samples, sets;
    std::string error;
    for (const std::string& s : r.samples)
        if (!expand(r, s, samples, error)) return refuse(error);
    for (const std::string& s : r.sets)
        if (!expand(r, s, sets, error)) return refuse(error);
    std::set<fs::path> seen;
    // The samples go first, so that `seen` holds just their paths when the sets are filtered by
    // it.
    if (!ordered(samples, seen, error)) return refuse(error);
    // A sample named among the sets too is a sample only.
    sets.erase(std::remove_if(sets.begin(), sets.end(),
                              [&](const std::string& s) { return seen.count(fs::weakly_canonical(sys::path_of(s), ec)) > 0; }),
               sets.end());
    if (sets.empty()) return refuse("no set besides the samples: every judge needs a test that is not a sample");
    // Uses the same `seen`. The samples have been taken out of `sets`, so only a set repeated
    // among the sets themselves is reported as named twice.
    if (!ordered(sets, seen, error)) return refuse(error);

    // Validated as the judges will read them: as text, and by the truth with --sound.
    Mode mode;
    mode.text = true;
    mode.sound = c.sound;
    std::vector<std::pair<std::string, Files>> chosen;
    std::vector<std::string> at_fault;
    // `chosen` and c.tests grow together, so one index means the same set in both; the loop that
    // fills the tests depends on it.
    for (bool sample : {true, false}) {
        for (const std::string& set : sample ? samples : sets) {
            Files files;
            // The false asks for no contestant's answer: the reference takes its place further
            // down.
            if (!set_files(*r.checker, set, r.names, false, files, error)) return refuse(error.insert(0, set + ": "));
            if (r.checker->data == nullptr && files.data.empty())
                return refuse(set + ": no input file (.in, .dat): name it with --input");
            std::vector<Finding> findings = r.checker->validate(files, mode);
            for (const Finding& f : findings) say((f.fault ? "fault: " : "warning: ") + f.text);
            // Warnings alone do not put a set at fault. The loop goes on after a fault, so one run
            // reports the faults of all the sets.
            if (first_fault(findings) != nullptr) at_fault.push_back(set);
            chosen.push_back({set, files});
            c.tests.push_back({"", "", sample});
        }
    }
    // Captures by reference, so the count is up to date at both places that call it.
    auto stop_at_fault = [&]() {
        say("at fault: " + std::to_string(at_fault.size()) + " of " + std::to_string(chosen.size()) +
            " sets; nothing written (--force packages them anyway)");
        return status::jury_fault;
    };
    if (!at_fault.empty() && !r.force) return stop_at_fault();

    Scratch scratch;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const auto& [set, files] = chosen[i];
        Test& t = c.tests[i];
        // Replaces the empty strings the test was pushed with; both files are read whole into
        // memory.
        if (!read_file(sys::path_of(files.data), t.in)) return refuse(set + ": cannot read " + files.data);
        if (!read_file(sys::path_of(files.reference), t.answer)) return refuse(set + ": cannot read " + files.reference);
        // Tasks 4 and 3: an answer file is an answer, the reference's count
        // (the only number the checker reads of it) and an optimal list of
        // moves. A set at fault, packaged anyway, keeps its reference's bytes.
        bool sound_set = std::find(at_fault.begin(), at_fault.end(), set) == at_fault.end();
        // Without a solver, with a set at fault or with no solution found, the answer stays the
        // reference's own bytes.
        if (r.checker->solve != nullptr && sound_set) {
            Solution s = r.checker->solve(files, mode);
            if (s.solved) t.answer = s.answer;
        }
        // Done before the check that follows, so the checker reads the very bytes the package will
        // hold.
        if (r.lf) {
            t.in = lf(t.in);
            t.answer = lf(t.answer);
        }
        // Every judge's tooling feeds the answer file to the checker as a
        // contestant's output: the packaged checker must accept it.
        Files packaged{scratch.place(t.in), "", ""};
        // Reference and answer are one file here, so the expected output is judged against itself.
        packaged.reference = packaged.answer = scratch.place(t.answer);
        if (packaged.data.empty() || packaged.answer.empty()) return refuse("cannot write a scratch file to check " + set);
        Explanation x = r.checker->explain(packaged, mode);
        // A set already at fault gets this far only with --force; it is let through, and not added
        // to the list a second time.
        if (x.verdict != Verdict::accepted && sound_set) {
            std::string why = x.kind + ": " + x.reason;
            // The reason may name scratch files the organiser has never seen, so their paths are
            // replaced by the set's own. The search resumes behind the inserted text, so it ends
            // even where a name contains the path it replaces.
            for (const auto& [path, name] : {std::pair{packaged.answer, files.reference}, std::pair{packaged.data, files.data}})
                for (std::size_t at = why.find(path); at != std::string::npos; at = why.find(path, at + name.size()))
                    why.replace(at, path.size(), name);
            why.insert(0, "fault: " + set + ": its answer file, as a contestant's output, is not accepted by the packaged checker: ");
            say(why);
            at_fault.push_back(set);
        }
    }
    // A second gate, for sets that passed validation and failed only as an answer file.
    if (!at_fault.empty() && !r.force) return stop_at_fault();
    for (const std::string& set : at_fault) say("warning: " + set + " is at fault, and packaged anyway (--force)");

    if (std::string solver = solver_source(*r.checker); !solver.empty())
        c.submissions.push_back({"optimal.cpp", solver, true});
    for (const std::string& path : r.submissions) {
        // Only the file's name goes into the package, not the folders that lead to it; `own` stays
        // false.
        Contest::Submission s{fs::path(path).filename().string(), ""};
        if (!inside(s.name) || !printable(s.name)) return refuse("--submission " + path + ": not a file's name a package can hold");
        if (!fs::is_regular_file(sys::path_of(path), ec) || !read_file(sys::path_of(path), s.bytes)) return refuse("--submission " + path + ": cannot read it");
        c.submissions.push_back(std::move(s));
    }

    std::vector<ZipEntry> files;
    std::vector<std::string> notes;
    // The layout is built in memory first, so a contest the format cannot hold is refused before
    // OUT is touched.
    if (!r.format->write(c, files, notes, error)) return refuse(error);
    if (!write_out(r.out, files, error)) return refuse(error);
    for (const std::string& n : notes) say("note: " + n);
    std::size_t count = c.tests.size(), sample_count = samples.size();
    say(std::string(r.format->name) + " package of " + r.checker->name + ", " + std::to_string(sample_count) +
        (sample_count == 1 ? " sample and " : " samples and ") + std::to_string(count - sample_count) +
        (count - sample_count == 1 ? " secret test" : " secret tests") + (c.sound ? ", judged by the task's truth" : "") +
        ":");
    // Tells only the top of OUT. A name without a slash or with its first slash at the end is
    // listed, so "data/" shows as "data", while "data/secret/1.in" is passed over.
    for (const ZipEntry& e : files) {
        std::size_t slash = e.name.find('/');
        if (slash == std::string::npos || slash == e.name.size() - 1)
            say("  " + (sys::path_of(r.out) / e.name.substr(0, slash)).generic_string());
    }
    // Also the status when --force let sets at fault in; their warnings were printed above.
    return status::accepted;
}

}  // namespace jury::packages
