// `jury package`: the sets read, validated as the judges will read them,
// and written as one judge's package into a fresh folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "checkers.h"
#include "judge.h"
#include "names.h"
#include "package.h"
#include "text.h"
#include "tool.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

const char usage[] =
    "usage: jury package FORMAT CHECKER [OPTIONS] SET... -o OUT\n"
    "  FORMAT kattis, cms, dmoj or sio2; each SET a folder holding a task file set (or a folder of them,\n"
    "  each subfolder a set in natural order); for numcheck a set holds the input (.in or .dat) and the\n"
    "  reference (.ans, .out or .kom). The package is written into OUT, which must be new or empty.\n"
    "  --name ID           the short name, held to the judge's rule (required)\n"
    "  --title TEXT        the title, printable ASCII (default: the short name)\n"
    "  --time-limit S      seconds (default 1)\n"
    "  --memory-limit MIB  MiB (default 256)\n"
    "  --sample SET        a sample or example test (may repeat); a sample also named as a SET is a sample only\n"
    "  --lf                text files with LF line ends (default: byte for byte as the sets hold them)\n"
    "  --sound             the packaged checker judges by the task's truth; for tasks 4 and 3 the answer\n"
    "                      files then hold an optimal answer after the count\n"
    "  --force             package sets at fault anyway, with a warning\n"
    "  --zip               kattis: also OUT/ID.zip, the zip DOMjudge imports\n"
    "  --input NAME, --reference NAME   numcheck: the names of a set's two files\n"
    "exits 0 written, 2 a set is at fault (nothing written), 3 refused or cannot write.\n";

int misuse(const std::string& why) {
    std::fprintf(stderr, "jury package: %s\n%s", clamp(why).c_str(), usage);
    return status::could_not_run;
}

// A request refused for what it asks, not for how it is put: no usage.
int refuse(const std::string& why) {
    std::fprintf(stderr, "jury package: %s\n", clamp(why).c_str());
    return status::could_not_run;
}

void say(const std::string& line) { std::printf("%s\n", clamp(line).c_str()); }

bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

std::string lf(std::string bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

struct Request {
    const Format* format = nullptr;
    const Checker* checker = nullptr;
    Contest contest;
    SetNames names;
    std::vector<std::string> sets, samples;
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
    if (format_of(sys::path_of(arg)) != nullptr) {
        error = arg + ": a package, not a set";
        return false;
    }
    if (!holds_many(*r.checker, arg, r.names)) {
        sets.push_back(arg);
        return true;
    }
    std::vector<std::string> subs;
    for (fs::directory_iterator it(sys::path_of(arg), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && fs::is_directory(it->path(), ec)) {
            std::string sub = arg;
            if (sub.back() != '/') sub += '/';
            subs.push_back(sub + name);
        }
    }
    sets.insert(sets.end(), subs.begin(), subs.end());
    return true;
}

// The sets in natural order, each once; two that sort as one ("1" and "01") are refused.
bool ordered(std::vector<std::string>& sets, std::set<fs::path>& seen, std::string& error) {
    std::stable_sort(sets.begin(), sets.end(), [](const std::string& a, const std::string& b) { return natural_compare(a, b) < 0; });
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::error_code ec;
        if (!seen.insert(fs::weakly_canonical(sys::path_of(sets[i]), ec)).second) {
            error = sets[i] + " is named twice";
            return false;
        }
        if (i > 0 && natural_compare(sets[i - 1], sets[i]) == 0) {
            error = sets[i - 1] + " and " + sets[i] + " would get one name: their order is not told by their names";
            return false;
        }
    }
    return true;
}

int parse(const std::vector<std::string>& args, Request& r) {
    std::vector<std::string> words;
    Contest& c = r.contest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool value = i + 1 < args.size();
        if ((a == "--name" || a == "--title" || a == "--time-limit" || a == "--memory-limit" || a == "--sample" ||
             a == "--input" || a == "--reference" || a == "-o") && !value)
            return misuse(a + " needs a value");
        if (a == "--name") c.name = args[++i];
        else if (a == "--title") c.title = args[++i];
        else if (a == "--sample") r.samples.push_back(args[++i]);
        else if (a == "--input") r.names.input = args[++i];
        else if (a == "--reference") r.names.reference = args[++i];
        else if (a == "-o") r.out = args[++i];
        else if (a == "--lf") r.lf = true;
        else if (a == "--sound") c.sound = true;
        else if (a == "--force") r.force = true;
        else if (a == "--zip") c.zip = true;
        else if (a == "--time-limit") {
            char* end = nullptr;
            c.seconds = std::strtod(args[++i].c_str(), &end);
            if (*end != '\0' || !std::isfinite(c.seconds) || !(c.seconds > 0) || c.seconds > 86400)
                return misuse("--time-limit takes seconds above 0");
            c.seconds_given = true;
        } else if (a == "--memory-limit") {
            const std::string& m = args[++i];
            if (m.empty() || m.size() > 7 || m.find_first_not_of("0123456789") != std::string::npos || std::stoul(m) == 0)
                return misuse("--memory-limit takes a whole number of MiB above 0");
            c.mib = static_cast<unsigned>(std::stoul(m));
            c.mib_given = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return misuse("no option " + a);
        } else {
            words.push_back(a);
        }
    }
    if (words.size() < 2) return misuse("name a format and a checker");
    if ((r.format = find_format(words[0])) == nullptr) return misuse("no format named " + words[0]);
    if ((r.checker = find_checker(words[1])) == nullptr) return misuse("no checker named " + words[1]);
    r.sets.assign(words.begin() + 2, words.end());
    c.checker = r.checker;
    if (c.name.empty()) return misuse("--name ID is needed: the package's short name");
    if (!r.format->name_ok(c.name))
        return refuse(std::string(r.format->name) + " takes a short name of " + r.format->name_rule + ", not \"" + c.name + "\"");
    if (c.title.empty()) c.title = c.name;
    if (!printable(c.title) || c.title.size() > 200) return misuse("--title takes up to 200 printable ASCII characters");
    if (c.zip && r.format != &kattis_format) return misuse("--zip is for kattis: the zip DOMjudge imports");
    if (r.checker->data != nullptr && (!r.names.input.empty() || !r.names.reference.empty()))
        return misuse("--input and --reference name numcheck's files; " + std::string(r.checker->name) + "'s are its own");
    for (const std::string* n : {&r.names.input, &r.names.reference})
        if (!n->empty() && !inside(*n)) return misuse("--input and --reference take a file's name in the set");
    if (r.out.empty()) return misuse("-o OUT is needed: the folder the package is written into");
    if (r.sets.empty()) return misuse("name the sets: at least one that is not a sample");
    if (c.sound) c.options.push_back("--sound");
    return -1;
}

// Every file of the package into OUT; on a failure what was written is taken away again.
bool write_out(const std::string& out, const std::vector<ZipEntry>& files, std::string& error) {
    std::error_code ec;
    const fs::path top_folder = sys::path_of(out);
    bool made = !fs::exists(top_folder, ec);
    fs::create_directories(top_folder, ec);
    std::vector<fs::path> tops;
    for (const ZipEntry& e : files) {
        fs::path path = top_folder / e.name;
        std::string top = e.name.substr(0, e.name.find('/'));
        if (std::find(tops.begin(), tops.end(), top_folder / top) == tops.end()) tops.push_back(top_folder / top);
        bool written = e.name.back() == '/' ? fs::create_directories(path, ec) || fs::is_directory(path, ec)
                                            : write_file(path.string(), e.bytes);
        if (written && e.mode == 0755 && e.name.back() != '/') {
            using fs::perms;
            fs::permissions(path, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                      perms::others_exec, ec);
            written = !ec;
        }
        if (!written) {
            error = "cannot write " + path.generic_string();
            for (const fs::path& t : tops) fs::remove_all(t, ec);
            if (made) fs::remove(top_folder, ec);
            return false;
        }
    }
    return true;
}

}  // namespace

int package_command(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s", usage);
            return status::accepted;
        }
    }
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
    if (!ordered(samples, seen, error)) return refuse(error);
    // A sample named among the sets too is a sample only.
    sets.erase(std::remove_if(sets.begin(), sets.end(),
                              [&](const std::string& s) { return seen.count(fs::weakly_canonical(sys::path_of(s), ec)) > 0; }),
               sets.end());
    if (sets.empty()) return refuse("no set besides the samples: every judge needs a test that is not a sample");
    if (!ordered(sets, seen, error)) return refuse(error);

    // Validated as the judges will read them: as text, and by the truth with --sound.
    Mode mode;
    mode.text = true;
    mode.sound = c.sound;
    std::vector<std::pair<std::string, Files>> chosen;
    std::vector<std::string> at_fault;
    for (bool sample : {true, false}) {
        for (const std::string& set : sample ? samples : sets) {
            Files files;
            if (!set_files(*r.checker, set, r.names, false, files, error)) return refuse(error.insert(0, set + ": "));
            if (r.checker->data == nullptr && files.data.empty())
                return refuse(set + ": no input file (.in, .dat): name it with --input");
            std::vector<Finding> findings = r.checker->validate(files, mode);
            for (const Finding& f : findings) say((f.fault ? "fault: " : "warning: ") + f.text);
            if (first_fault(findings) != nullptr) at_fault.push_back(set);
            chosen.push_back({set, files});
            c.tests.push_back({"", "", sample});
        }
    }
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
        if (!read_file(sys::path_of(files.data), t.in)) return refuse(set + ": cannot read " + files.data);
        if (!read_file(sys::path_of(files.reference), t.answer)) return refuse(set + ": cannot read " + files.reference);
        // A bare count is no answer to the truth: an optimal answer follows it.
        if (c.sound && r.checker->solve != nullptr) {
            Solution s = r.checker->solve(files, mode);
            if (s.solved) t.answer = s.answer;
            else say("warning: " + set + ": no optimal answer to its data file: its reference file is packaged");
        }
        if (r.lf) {
            t.in = lf(t.in);
            t.answer = lf(t.answer);
        }
        // Every judge's tooling feeds the answer file to the checker as a
        // contestant's output: the packaged checker must accept it.
        Files packaged{scratch.place(t.in), "", ""};
        packaged.reference = packaged.answer = scratch.place(t.answer);
        if (packaged.data.empty() || packaged.answer.empty()) return refuse("cannot write a scratch file to check " + set);
        Explanation x = r.checker->explain(packaged, mode);
        if (x.verdict != Verdict::accepted && std::find(at_fault.begin(), at_fault.end(), set) == at_fault.end()) {
            std::string why = x.kind + ": " + x.reason;
            for (const auto& [path, name] : {std::pair{packaged.answer, files.reference}, std::pair{packaged.data, files.data}})
                for (std::size_t at = why.find(path); at != std::string::npos; at = why.find(path, at + name.size()))
                    why.replace(at, path.size(), name);
            if (r.checker->solve != nullptr && !c.sound) why += " (with --sound it holds an optimal answer instead)";
            why.insert(0, "fault: " + set + ": its answer file, as a contestant's output, is not accepted by the packaged checker: ");
            say(why);
            at_fault.push_back(set);
        }
    }
    if (!at_fault.empty() && !r.force) return stop_at_fault();
    for (const std::string& set : at_fault) say("warning: " + set + " is at fault, and packaged anyway (--force)");

    std::vector<ZipEntry> files;
    std::vector<std::string> notes;
    if (!r.format->write(c, files, notes, error)) return refuse(error);
    if (!write_out(r.out, files, error)) return refuse(error);
    for (const std::string& n : notes) say("note: " + n);
    std::size_t count = c.tests.size(), sample_count = samples.size();
    say(std::string(r.format->name) + " package of " + r.checker->name + ", " + std::to_string(sample_count) +
        (sample_count == 1 ? " sample and " : " samples and ") + std::to_string(count - sample_count) +
        (count - sample_count == 1 ? " secret test" : " secret tests") + (c.sound ? ", judged by the task's truth" : "") +
        ":");
    for (const ZipEntry& e : files) {
        std::size_t slash = e.name.find('/');
        if (slash == std::string::npos || slash == e.name.size() - 1)
            say("  " + (sys::path_of(r.out) / e.name.substr(0, slash)).generic_string());
    }
    return status::accepted;
}

}  // namespace jury::packages
