// The sinol package of SIO2 (oioioi), a zip with explicit directory
// entries, which its loader needs to find the task's folder:
//   NAME/in/NAME0.in (NAME0a.in, NAME0b.in, ... for several)  the samples, group 0
//   NAME/in/NAMEk.in                                           secret test k, group k
//   NAME/out/NAME0.out, ...
//   NAME/prog/NAMEchk.cpp   the source bundle, compiled by the judge with warnings as errors
//   NAME/prog/NAME.EXT, NAME2.EXT, ...   model solutions: the tool's for tasks 4 and 3, then each --submission
//   NAME/config.yml         title, limits in ms and KiB
//   NAME/doc/NAMEzad.pdf    a placeholder naming the task
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "bundle.h"
#include "judges.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

constexpr unsigned max_kib = 262144;  // the loader's limit on a test's memory
// The extensions of a model solution's languages.
const std::string source_extensions[] = {"c", "cpp", "cc", "pas", "java", "py"};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters only: the loader takes a test's prefix as the letters before its first digit.
bool name_ok(const std::string& name) {
    return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), is_letter);
}

bool write(const Contest& c, std::vector<ZipEntry>& files, std::vector<std::string>& notes, std::string& error) {
    std::size_t samples = std::count_if(c.tests.begin(), c.tests.end(), [](const Test& t) { return t.sample; });
    if (samples > 26) {
        error = "sio2 names at most 26 samples (" + c.name + "0a to " + c.name + "0z)";
        return false;
    }
    long long ms = std::llround(c.seconds * 1000);  // held to 1 and more by the tool
    const std::string dir = c.name + "/";
    std::vector<ZipEntry> tree = {
        {dir, "", 0755},
        {dir + "config.yml", "title: " + yaml_quoted(c.title) + "\ntime_limit: " + std::to_string(ms) +
                                 "\nmemory_limit: " + std::to_string(c.mib * 1024) + "\n", 0644},
        {dir + "doc/", "", 0755},
        {dir + "doc/" + c.name + "zad.pdf", placeholder_pdf(c.title, c.name), 0644},
    };
    std::vector<std::string> names;
    std::size_t sample = 0, secret = 0;
    for (const Test& t : c.tests) {
        if (t.sample) names.push_back(samples == 1 ? "0" : std::string("0") + static_cast<char>('a' + sample++));
        else names.push_back(std::to_string(++secret));
    }
    for (const char* part : {"in", "out"}) {
        tree.push_back({dir + part + "/", "", 0755});
        for (std::size_t i = 0; i < c.tests.size(); ++i)
            tree.push_back({dir + part + "/" + c.name + names[i] + "." + part, part[0] == 'i' ? c.tests[i].in : c.tests[i].answer,
                            0644});
    }
    tree.push_back({dir + "prog/", "", 0755});
    tree.push_back({dir + "prog/" + c.name + "chk.cpp", single_source(sio2_judge, *c.checker, c.options), 0644});
    // Model solutions NAME.EXT, NAME2.EXT, ...: the loader takes NAME, digits and the extension as one.
    for (std::size_t i = 0; i < c.submissions.size(); ++i) {
        const std::string& file = c.submissions[i].name;
        std::size_t dot = file.rfind('.');
        std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
        if (std::find(std::begin(source_extensions), std::end(source_extensions), extension) == std::end(source_extensions)) {
            error = file + ": sio2 takes a solution whose extension names its language (.c, .cpp, .cc, .pas, .java, .py)";
            return false;
        }
        std::string name = dir + "prog/" + c.name;
        if (i > 0) name += std::to_string(i + 1);
        name += ".";
        name += extension;
        tree.push_back({name, c.submissions[i].bytes, 0644});
    }
    std::string archive;
    if (!zip(tree, release_date(), archive)) {
        error = "the package is too large for a zip";
        return false;
    }
    files.push_back({c.name + ".zip", archive, 0644});
    notes.push_back("replace doc/" + c.name + "zad.pdf, a placeholder, by the task's statement");
    return true;
}

bool has_in_and_out(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "in", ec) && fs::is_directory(dir / "out", ec);
}

// A folder with in/ and out/, or an archive whose members lie in such a
// folder (its loader then needs their directory entries, which reading checks).
bool is(const fs::path& path, const std::vector<std::string>* members) {
    std::error_code ec;
    if (members == nullptr) return fs::is_directory(path, ec) && has_in_and_out(path);
    for (const std::string& m : *members) {
        std::size_t slash = m.find('/');
        if (slash != std::string::npos && (m.compare(slash, 4, "/in/") == 0 || m.compare(slash, 5, "/out/") == 0)) return true;
    }
    return false;
}

// A test's name when `file` is one of the task's inputs ("abc1a.in" gives "1a"); empty otherwise.
std::string test_name(const std::string& task, const std::string& file) {
    if (file.size() <= task.size() + 3 || file.compare(0, task.size(), task) != 0 || !file.ends_with(".in")) return "";
    std::string tail = file.substr(task.size(), file.size() - task.size() - 3);
    std::size_t digits = tail.find_first_not_of("0123456789");
    if (digits == 0) return "";
    for (std::size_t i = digits == std::string::npos ? tail.size() : digits; i < tail.size(); ++i)
        if (!((tail[i] >= 'a' && tail[i] <= 'z') || (tail[i] >= '0' && tail[i] <= '9'))) return "";
    return tail;
}

// The tests of task `task` from the names of its inputs, in natural order.
// `find` fills a test's files from its input's and its output's names, false when the output is missing.
using Finder = std::function<bool(const std::string& in, const std::string& out, Found& f)>;
void add_tests(const std::string& task, std::vector<std::string> inputs, const Finder& find, std::vector<Found>& tests) {
    std::sort(inputs.begin(), inputs.end(), [](const std::string& a, const std::string& b) { return natural_compare(a, b) < 0; });
    for (const std::string& in : inputs) {
        Found f;
        std::string name = test_name(task, in);
        f.name = name.empty() ? in : name;
        if (name.empty()) f.error = "an input the loader does not recognise as a test of " + task;
        else if (!find(in, task + name + ".out", f)) f.error = "no out file for test " + name;
        tests.push_back(f);
    }
}

bool read_zip_tests(const fs::path& path, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::vector<ZipEntry> entries;
    if (!read_zip(path, entries, error)) return false;
    // The loader lists only directory entries: the task's folder is the one top folder with in/ and out/.
    std::vector<std::string> tasks;
    std::map<std::string, std::string> members;
    for (ZipEntry& e : entries) {
        std::string name = e.name;
        if (name.size() > 4 && name.ends_with("/in/") && name.find('/') == name.size() - 4) {
            std::string task = name.substr(0, name.size() - 4);
            for (const ZipEntry& other : entries)
                if (other.name == task + "/out/") tasks.push_back(task);
        }
        members[name] = std::move(e.bytes);
    }
    if (tasks.size() != 1) {
        error = tasks.empty() ? "no top folder with in/ and out/ entries" : "more than one top folder with in/ and out/";
        return false;
    }
    const std::string task = tasks[0];
    if (!inside(task)) {
        error = "a folder name that leaves the archive";
        return false;
    }
    std::vector<std::string> inputs;
    const std::string in_dir = task + "/in/";
    for (const auto& [name, unused] : members)
        if (name.compare(0, in_dir.size(), in_dir) == 0 && name.size() > in_dir.size() && name.ends_with(".in") &&
            name.find('/', in_dir.size()) == std::string::npos)
            inputs.push_back(name.substr(in_dir.size()));
    auto find = [&](const std::string& in, const std::string& out, Found& f) {
        auto i = members.find(task + "/in/" + in), o = members.find(task + "/out/" + out);
        if (o == members.end()) return false;
        f.files = {scratch.place(i->second), scratch.place(o->second), ""};
        f.shown = {path.generic_string() + ":" + task + "/in/" + in, path.generic_string() + ":" + task + "/out/" + out, ""};
        return !f.files.data.empty() && !f.files.reference.empty();
    };
    add_tests(task, inputs, find, tests);
    return true;
}

bool read(const fs::path& path, const Checker&, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        if (!read_zip_tests(path, scratch, tests, error)) return false;
    } else {
        // The task's folder itself, unpacked.
        fs::path dir = path;
        if (dir.filename().empty()) dir = dir.parent_path();
        std::string task = dir.filename().string();
        std::vector<std::string> inputs;
        for (fs::directory_iterator it(path / "in", ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (name.ends_with(".in") && fs::is_regular_file(it->path(), ec)) inputs.push_back(name);
        }
        auto find = [&path](const std::string& in, const std::string& out, Found& f) {
            std::error_code e;
            f.files = {(path / "in" / in).generic_string(), (path / "out" / out).generic_string(), ""};
            f.shown = f.files;
            return fs::is_regular_file(path / "out" / out, e);
        };
        add_tests(task, inputs, find, tests);
    }
    if (tests.empty()) error = "no test in in/";
    return !tests.empty();
}

}  // namespace

// config.yml: whole milliseconds, at least 1, and KiB up to the loader's
// bound on a test's memory.
const Format sio2_format = {"sio2", "letters only ([A-Za-z]+): the loader reads a test's task as the letters before its digits",
                            name_ok, write, is, read, 0.001, max_kib / 1024,
                            "whole milliseconds and KiB, the memory at most 262144 KiB (256 MiB)"};

}  // namespace jury::packages
