// What a path on the command line holds: one task file set, a folder of
// them, or a package of one of the formats, recognised by its files.
#include <algorithm>

#include "names.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

// Links are followed, and a path that cannot be examined counts as no folder instead of throwing.
bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
bool is_dir(const std::string& p) { return is_dir(sys::path_of(p)); }

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
bool is_file(const std::string& p) { return is_file(sys::path_of(p)); }

// Joins as text, since Files and the messages hold strings. A closing slash of either kind is not
// doubled: "t/" and "t" both give "t/1.in". An empty folder gives the bare name.
std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// The names in a folder that are not hidden, files or folders, in plain order.
std::vector<std::string> names_in(const std::string& dir, bool folders) {
    std::vector<std::string> out;
    std::error_code ec;
    // increment(ec) reports an error where ++ would throw. The loop ends at the first error with
    // the names found so far; a folder that cannot be opened gives none.
    for (fs::directory_iterator it(sys::path_of(dir), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (folders ? is_dir(it->path()) : is_file(it->path())) out.push_back(name);
    }
    // A directory is listed in no promised order; sorting makes the result the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Case counts: "1.IN" does not end in ".in".
bool ends_in(const std::string& name, std::initializer_list<const char*> extensions) {
    for (const char* e : extensions)
        if (name.ends_with(e)) return true;
    return false;
}

// The one file of the folder named so, or with one of the extensions.
bool one_file(const std::string& dir, const std::string& named, std::initializer_list<const char*> extensions,
              std::string& path, bool& ambiguous) {
    ambiguous = false;
    // A given name decides alone: the extensions are not looked at, and `ambiguous` stays false.
    if (!named.empty()) {
        path = is_file(joined(dir, named)) ? joined(dir, named) : "";
        return !path.empty();
    }
    path.clear();
    // Goes on past the first match to learn of a second. With "1.ans" and "1.out" both there,
    // `ambiguous` is set and the result is false, which lets a message say "more than one" instead
    // of "no".
    for (const std::string& name : names_in(dir, false)) {
        if (!ends_in(name, extensions)) continue;
        if (!path.empty()) ambiguous = true;
        path = joined(dir, name);
    }
    return !path.empty() && !ambiguous;
}

// One of the files is enough, so a set that lacks another is still taken as a set and its lack can
// be reported, where a stricter test would have it skipped.
bool is_set(const Checker& checker, const std::string& dir, const SetNames& names) {
    if (checker.data != nullptr) {
        for (const char* name : {checker.data, checker.reference, checker.answer})
            if (is_file(joined(dir, name))) return true;
        return false;
    }
    std::string path;
    bool ambiguous = false;
    // Two candidates make a set too. `ambiguous` is read right after each call because one_file
    // resets it at its start.
    return one_file(dir, names.input, {".in", ".dat"}, path, ambiguous) || ambiguous ||
           one_file(dir, names.reference, {".ans", ".out", ".kom"}, path, ambiguous) || ambiguous;
}

// A subfolder of a folder of sets that is one of its sets: it holds one of
// the task's files; for numcheck, whose files have no names of their own, any file.
bool sub_set(const Checker& checker, const std::string& dir, const SetNames& names) {
    // A numcheck folder whose files have other extensions is kept as a set, so that set_files can
    // say what is missing.
    return is_set(checker, dir, names) || (checker.data == nullptr && !names_in(dir, false).empty());
}

// On failure the reason stays in `error` and `shown` is left empty. Files on disk are shown by the
// paths they are read from, so otherwise the two are equal.
Found set_test(const Checker& checker, const std::string& dir, const SetNames& names, bool answers) {
    Found f;
    f.name = dir;
    if (set_files(checker, dir, names, answers, f.files, f.error)) f.shown = f.files;
    return f;
}

}  // namespace

// The match is exact, case included.
const Format* find_format(const std::string& name) {
    for (const Format* f : {&kattis_format, &cms_format, &dmoj_format, &sio2_format})
        if (name == f->name) return f;
    return nullptr;
}

const Format* format_of(const fs::path& path) {
    std::vector<std::string> members;
    // The members are listed once and handed to each format in turn; null tells it to look at the
    // path itself. The first format to claim the path wins, so the order would matter if two did.
    bool zip = is_zip(path, &members);
    for (const Format* f : {&kattis_format, &cms_format, &dmoj_format, &sio2_format})
        if (f->is(path, zip ? &members : nullptr)) return f;
    return nullptr;
}

bool set_files(const Checker& checker, const std::string& dir, const SetNames& names, bool answer, Files& files,
               std::string& error) {
    if (checker.data != nullptr) {
        // Only builds the paths: true does not mean that the files exist, which is left to whoever
        // reads them.
        files = {joined(dir, checker.data), joined(dir, checker.reference), joined(dir, checker.answer)};
        return true;
    }
    // numcheck's files have no names of their own: the input (which it does
    // not read), the reference, and for an explanation the answer.
    bool ambiguous = false;
    // The reference is the one file numcheck cannot do without, so its lack fails the set whatever
    // `answer` asks for.
    if (!one_file(dir, names.reference, {".ans", ".out", ".kom"}, files.reference, ambiguous)) {
        error = names.reference.empty()
                    ? std::string(ambiguous ? "more than one" : "no") + " reference file (.ans, .out, .kom): name it with --reference"
                    : "no file " + names.reference;
        return false;
    }
    one_file(dir, names.input, {".in", ".dat"}, files.data, ambiguous);
    // SetNames has no name for the answer, so it is found by its extension alone.
    if (answer && !one_file(dir, "", {".res"}, files.answer, ambiguous)) {
        error = std::string(ambiguous ? "more than one" : "no") + " answer (.res) to explain";
        return false;
    }
    return true;
}

bool holds_many(const Checker& checker, const std::string& path, const SetNames& names) {
    // A zip archive counts even when no format knows it.
    if (format_of(sys::path_of(path)) != nullptr || is_zip(sys::path_of(path))) return true;
    if (!is_dir(path)) return false;
    std::vector<std::string> subs = names_in(path, true);
    // Without subfolders it is one set, even if it holds nothing; reading it then tells what is
    // missing.
    if (subs.empty()) return false;
    // Subfolders and no task file of its own: a folder of sets, even if none of the subfolders
    // proves to be one. sets_in then returns an empty list, which its callers report.
    if (!is_set(checker, path, names)) return true;
    // The folder looks like a set itself, so it takes a subfolder holding a set to make it a
    // folder of sets; other subfolders leave it a single set.
    for (const std::string& sub : subs)
        if (sub_set(checker, joined(path, sub), names)) return true;
    return false;
}

std::vector<std::string> sets_in(const Checker& checker, const std::string& dir, const SetNames& names,
                                 std::vector<std::string>& notes) {
    std::vector<std::string> subs = names_in(dir, true), sets;
    // Ties such as "01" and "1" keep the plain order names_in gave them, because the sort is
    // stable.
    std::stable_sort(subs.begin(), subs.end(), [](const std::string& a, const std::string& b) { return natural_compare(a, b) < 0; });
    // The folder's own task files are listed in a note, so that nobody takes them for a test that
    // was run.
    if (is_set(checker, dir, names)) {
        std::string files;
        for (const std::string& name : names_in(dir, false)) {
            bool own = checker.data != nullptr ? name == checker.data || name == checker.reference || name == checker.answer
                                               : ends_in(name, {".in", ".dat", ".ans", ".out", ".kom", ".res"});
            if (own) files += (files.empty() ? "" : ", ") + name;
        }
        notes.push_back(dir + ": " + files + " at the top is no test: the folder is read as a folder of sets");
    }
    for (const std::string& sub : subs) {
        std::string path = joined(dir, sub);
        if (sub_set(checker, path, names)) sets.push_back(path);
        else notes.push_back(path + ": holds none of the task's files: skipped");
    }
    return sets;
}

std::vector<Found> tests_of(const Checker& checker, const std::vector<std::string>& paths, const SetNames& names,
                            bool answers, Scratch& scratch) {
    std::vector<Found> tests;
    for (const std::string& path : paths) {
        // The order of these branches matters. A format is asked first, then a missing path and a
        // zip of no known format are told apart, because holds_many says yes to any zip while
        // sets_in could find no folders in one.
        if (const Format* format = format_of(sys::path_of(path))) {
            std::string error;
            std::vector<Found> found;
            if (format->read(sys::path_of(path), checker, scratch, found, error)) {
                for (Found& f : found) {
                    f.name = path + ": " + f.name;
                    f.text = true;
                    // A package's answer file stands for the contestant's output, as its verifier feeds it.
                    f.files.answer = f.files.reference;
                    f.shown.answer = f.shown.reference;
                }
                tests.insert(tests.end(), found.begin(), found.end());
            } else {
                // A package that cannot be read becomes one entry with its reason, and the
                // remaining paths are still read.
                tests.push_back({path, {}, {}, false, format->name + std::string(" package: ") + error, ""});
            }
        } else if (std::error_code ec; !fs::exists(sys::path_of(path), ec)) {
            tests.push_back({path, {}, {}, false, "no such file or folder", ""});
        } else if (is_zip(sys::path_of(path))) {
            std::vector<std::string> members;
            std::string why;
            // is_zip is asked again, now for the members, to tell an archive that cannot be listed
            // from one that lists well but fits no format.
            tests.push_back({path, {}, {}, false,
                             !is_zip(sys::path_of(path), &members, &why)
                                 ? "a zip archive whose members cannot be listed: " + why
                                 : "a zip archive of no package the tool reads: not a Kattis zip (problem.yaml and data/ "
                                   "at its top), a DMOJ archive (tests X.in and X.out at its top) or a SIO2 package "
                                   "(one folder with in/ and out/)",
                             ""});
        } else if (holds_many(checker, path, names)) {
            std::vector<std::string> notes;
            std::vector<std::string> sets = sets_in(checker, path, names, notes);
            // The notes first, in the order of the names they are about.
            for (const std::string& note : notes) tests.push_back({path, {}, {}, false, "", note});
            for (const std::string& set : sets) tests.push_back(set_test(checker, set, names, answers));
            // Notes are not tests, so a folder without sets still gets an error of its own.
            if (sets.empty()) tests.push_back({path, {}, {}, false, "holds no task file set, nor a folder that does", ""});
        } else if (checker.data != nullptr && !is_dir(path)) {
            tests.push_back({path, {}, {}, false, "not a folder (a folder holding the task file set is wanted)", ""});
        } else if (checker.data == nullptr && !is_dir(path)) {
            // numcheck's reference file alone.
            Found f{path, {"", path, path}, {"", path, path}, false, "", ""};
            // The lone file was put in as reference and answer both. An explanation needs a
            // contestant's answer of its own, so the entry carries an error instead.
            if (answers) f.error = "explain numcheck takes FIRST SECOND, or sets and packages";
            tests.push_back(f);
        } else {
            // A folder read as one set; where set_files cannot tell its files, the entry holds the
            // reason.
            tests.push_back(set_test(checker, path, names, answers));
        }
    }
    return tests;
}

}  // namespace jury::packages
