// Where the contest's files are: each test's name, each contestant's folder
// and answers, and the command line's contest options.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "contest.h"
#include "names.h"
#include "room.h"
#include "text.h"

namespace jury::contest {

namespace fs = std::filesystem;

namespace {

// An empty `dir` gives the name alone, and a `dir` that already ends in a separator gets no second
// one: "a/" and "x" give "a/x".
std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// folder. Links are followed.
bool is_dir(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(sys::path_of(p), ec);
}

// Takes the link itself, not its target, so a dangling link exists. answer_of can then call it
// unreadable instead of treating the answer as missing.
bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(sys::path_of(p), ec));
}

// Trailing separators go first, since "sets/a/" would otherwise give an empty name instead of "a".
// A colon separates too, so "C:a" gives "a".
std::string base_name(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    std::size_t at = p.find_last_of("/\\:");
    return at == std::string::npos ? p : p.substr(at + 1);
}

// Cuts at the last dot only: "a.b.in" gives "a.b". A name whose only dot comes first, like ".in",
// stays whole.
std::string stem(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The answer's name in a contestant's folder: numcheck's sets name none of their own.
std::string answer_file_name(const Checker& checker, const std::string& test) {
    return test + (checker.data != nullptr ? ".res" : ".out");
}

// Opens the file and closes it again to learn early whether it can be read; `why` is written only
// on failure.
bool readable(const std::string& path, std::string& why) {
    std::FILE* f = sys::open_stream(path.c_str(), "rb");
    if (f == nullptr) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

}  // namespace

// A test's name: its set's folder, or in a package its file's name without the extension.
std::string test_name(const packages::Found& t, bool package) {
    if (!package) return base_name(t.name);
    // The data file names the test; a test without one takes its name from the reference.
    const std::string& file = !t.shown.data.empty() ? t.shown.data : t.shown.reference;
    return stem(base_name(file));
}

// Looks for the answer in two places, a file named after the test and a folder of that name. When
// neither is there, `a` goes back untouched, and judge handles that as no answer.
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
        // This check follows links, so a dangling link or a folder bearing the answer file's name
        // ends as unreadable.
        if (!fs::is_regular_file(sys::path_of(file), ec)) {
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
        // A checker that names its answer file has it looked up directly; for the others the
        // folder is searched for a single .out file.
        if (checker.answer != nullptr) {
            inside = joined(folder, checker.answer);
        } else {
            for (fs::directory_iterator it(sys::path_of(folder), ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".out" && fs::is_regular_file(it->path(), ec)) {
                    // Folder order is unspecified, so taking the first match could judge a
                    // different file from run to run. A second match makes the answer unreadable
                    // instead.
                    if (!inside.empty()) {
                        a.kind = Answer::unreadable;
                        a.why = folder + "/ holds more than one .out file";
                        return a;
                    }
                    inside = it->path().string();
                }
        }
        // `inside` is empty when the search found nothing; a fixed name is first checked for
        // existence by this same test.
        if (inside.empty() || !fs::is_regular_file(sys::path_of(inside), ec)) {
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


// The contestants: DIR's folders that hold an answer to some test, in natural order.
bool contestants_of(const Checker& checker, const std::string& dir, const std::vector<Test>& tests,
                    std::vector<Contestant>& out, std::string& error) {
    if (!is_dir(dir)) {
        error = "--answers " + dir + ": not a folder";
        return false;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(sys::path_of(dir), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Dot names are passed over silently, while other entries that turn out to be no
        // contestant get a note.
        if (name.empty() || name[0] == '.') continue;
        names.push_back(name);
    }
    if (ec) {
        error = "--answers " + dir + ": " + ec.message();
        return false;
    }
    // Names that natural order holds equal are told apart by plain comparison, so the order of
    // contestants does not depend on the folder listing.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = packages::natural_compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& name : names) {
        const std::string path = joined(dir, name);
        // One answer to one test is enough, and only its presence counts: an unreadable answer
        // still makes a contestant. A plain file in DIR fails is_dir and is skipped with the note.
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

// Options not given become empty strings, and the checks below read empty as absent. On false,
// `error` holds the reason and `o` is already partly filled.
bool options_of(const Parsed& p, Options& o, std::string& error) {
    o.answers = p.value("--answers");
    o.answer = p.value("--answer");
    o.table = p.value("--table");
    o.report = p.value("--report");
    // Without --jobs the field keeps its earlier value; workers_for takes 0 as leave to choose the
    // number itself.
    if (p.has("--jobs")) o.jobs = static_cast<unsigned>(std::strtoul(p.value("--jobs").c_str(), nullptr, 10));
    if (o.answers.empty() && (!o.table.empty() || !o.report.empty())) {
        // With both options given, --table is the one named.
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
    // The count is tested first because `paths[0]` is read by the tests after it. A checker
    // without a data file takes only a folder.
    if (paths.size() != 1 || packages::holds_many(checker, paths[0], names) ||
        (checker.data == nullptr && !is_dir(paths[0]))) {
        error = "--answer judges one answer against one set: explain " + std::string(checker.name) + " DIR --answer FILE";
        return false;
    }
    if (!packages::set_files(checker, paths[0], names, false, files, error)) {
        error = paths[0] + ": " + error;
        return false;
    }
    // Set after set_files, so the path given on the command line is the one that holds. Whether it
    // can be read is not checked at this point.
    files.answer = answer;
    return true;
}

}  // namespace jury::contest
