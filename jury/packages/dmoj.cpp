// The DMOJ problem folder as its judge loads it:
//   NAME/init.yml      the archive, every test case named with its points, the bridged checker
//   NAME/NAME.zip      the tests, NN.in and NN.out, the samples first
//   NAME/CHECKER.cpp   the source bundle, a plain file beside them (the judge compiles it)
// DMOJ hands the checker its input and answer with LF line ends (no
// binary_data): the checker reads each LF alone as CR LF, as the contest's
// files had them, so it reads the tests as they were validated.
#include <algorithm>
#include <map>

#include "bundle.h"
#include "judges.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

bool name_ok(const std::string& name) {
    return !name.empty() && name.size() <= 255 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool write(const Contest& c, std::vector<ZipEntry>& files, std::vector<std::string>& notes, std::string& error) {
    const std::string checker = std::string(c.checker->name) + ".cpp";
    std::string yaml = "archive: " + yaml_quoted(c.name + ".zip") +
                       "\nchecker:\n  name: bridged\n  args:\n    files: " + yaml_quoted(checker) +
                       "\n    lang: CPP20\n    type: default\ntest_cases:\n";
    std::vector<ZipEntry> tests;
    std::size_t width = std::max<std::size_t>(2, std::to_string(c.tests.size()).size());
    for (std::size_t i = 0; i < c.tests.size(); ++i) {
        std::string stem = padded(i + 1, width);
        tests.push_back({stem + ".in", c.tests[i].in, 0644});
        tests.push_back({stem + ".out", c.tests[i].answer, 0644});
        // Every case scores: a failed case of 0 points would stop the cases after it.
        yaml += "- {in: " + yaml_quoted(stem + ".in") + ", out: " + yaml_quoted(stem + ".out") + ", points: 1}\n";
    }
    std::string archive;
    if (!zip(tests, release_date(), archive)) {
        error = "the tests are too large for a zip";
        return false;
    }
    const std::string dir = c.name + "/";
    files.push_back({dir, "", 0755});
    files.push_back({dir + "init.yml", yaml, 0644});
    files.push_back({dir + c.name + ".zip", archive, 0644});
    files.push_back({dir + checker, single_source(dmoj_judge, *c.checker, c.options), 0644});
    notes.push_back("the statement goes on the site, with the problem");
    if (std::any_of(c.submissions.begin(), c.submissions.end(), [](const Contest::Submission& s) { return !s.own; }))
        notes.push_back("DMOJ's problem folder keeps no solutions: submit them on the site");
    if (c.seconds_given || c.mib_given)
        notes.push_back("DMOJ takes the limits from the site, not from init.yml: set them there with the problem");
    return true;
}

// The problem's folder, or its archive alone: tests X.in and X.out at its top.
bool is(const fs::path& path, const std::vector<std::string>* members) {
    std::error_code ec;
    if (members == nullptr) return fs::is_regular_file(path / "init.yml", ec);
    bool tests = false;
    for (const std::string& m : *members) {
        if (m.find('/') != std::string::npos || m == "problem.yaml") return false;
        tests = tests || m.ends_with(".in");
    }
    return tests;
}

// The archive alone: each X.in with its X.out, in natural order.
bool read_archive(const fs::path& path, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::vector<ZipEntry> entries;
    if (!read_zip(path, entries, error)) return false;
    std::map<std::string, const std::string*> members;
    for (const ZipEntry& e : entries) members[e.name] = &e.bytes;
    std::vector<std::string> inputs;
    for (const auto& [name, bytes] : members)
        if (name.size() > 3 && name.ends_with(".in")) inputs.push_back(name);
    std::sort(inputs.begin(), inputs.end(), [](const std::string& a, const std::string& b) { return natural_compare(a, b) < 0; });
    for (const std::string& in : inputs) {
        std::string out = in.substr(0, in.size() - 3) + ".out";
        Found f;
        f.name = in;
        auto o = members.find(out);
        if (o == members.end()) {
            f.error = "no " + out + " in the archive";
        } else {
            f.files = {scratch.place(*members[in]), scratch.place(*o->second), ""};
            f.shown = {path.generic_string() + ":" + in, path.generic_string() + ":" + out, ""};
            if (f.files.data.empty() || f.files.reference.empty()) f.error = "cannot write a scratch file";
        }
        tests.push_back(f);
    }
    return true;
}

// The value of `key` in a flow or block mapping on one line ("- {in: a, out: b}", "  out: b"), unquoted.
std::string value_on(const std::string& line, const std::string& key) {
    for (std::size_t at = line.find(key + ":"); at != std::string::npos; at = line.find(key + ":", at + 1)) {
        if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '{' && line[at - 1] != ',' && line[at - 1] != '-') continue;
        std::size_t first = line.find_first_not_of(' ', at + key.size() + 1);
        if (first == std::string::npos) return "";
        std::size_t last = line.find_first_of(",}\r#", first);
        std::string value = line.substr(first, last == std::string::npos ? std::string::npos : last - first);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

bool read(const fs::path& path, const Checker&, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::error_code not_read;
    if (fs::is_regular_file(path, not_read)) return read_archive(path, scratch, tests, error);
    std::string yaml;
    if (!read_file(path / "init.yml", yaml)) {
        error = "cannot read init.yml";
        return false;
    }
    // The cases as init.yml lists them: each `in` begins one.
    std::vector<std::pair<std::string, std::string>> cases;
    bool listed = false;
    std::size_t from = 0;
    while (from < yaml.size()) {
        std::size_t end = std::min(yaml.find('\n', from), yaml.size());
        std::string line = yaml.substr(from, end - from);
        from = end + 1;
        if (line.rfind("test_cases:", 0) == 0) {
            listed = true;
            continue;
        }
        if (!listed) continue;
        if (!line.empty() && line[0] != ' ' && line[0] != '-' && line[0] != '#') break;
        std::string in = value_on(line, "in"), out = value_on(line, "out");
        if (!in.empty()) cases.push_back({in, out});
        else if (!out.empty() && !cases.empty()) cases.back().second = out;
    }
    if (cases.empty()) {
        error = "init.yml lists no test case (cases found in the archive by name are not read)";
        return false;
    }
    // A case's file is a plain file of the folder first, else the archive's member.
    std::map<std::string, std::string> members;
    std::string archive_name = yaml_value(yaml, "archive");
    if (!archive_name.empty()) {
        std::string archive;
        std::vector<ZipEntry> entries;
        if (!inside(archive_name) || !read_file(path / archive_name, archive) || !unzip(archive, entries, error)) {
            error = archive_name + ": " + (error.empty() ? "cannot be read" : error);
            return false;
        }
        for (ZipEntry& e : entries) members[e.name] = std::move(e.bytes);
    }
    auto locate = [&](const std::string& name, std::string& file, std::string& shown) {
        std::error_code ec;
        if (!inside(name)) return false;
        if (fs::is_regular_file(path / name, ec)) {
            file = shown = (path / name).generic_string();
            return true;
        }
        auto member = members.find(name);
        if (member == members.end()) return false;
        file = scratch.place(member->second);
        shown = (path / archive_name).generic_string() + ":" + name;
        return !file.empty();
    };
    for (const auto& [in, out] : cases) {
        Found f;
        f.name = in;
        if (!locate(in, f.files.data, f.shown.data) || !locate(out, f.files.reference, f.shown.reference))
            f.error = "no file " + (f.files.data.empty() ? in : out) + " in the folder or the archive";
        tests.push_back(f);
    }
    return true;
}

}  // namespace

// The limits are the site's, set with the problem, not init.yml's.
const Format dmoj_format = {"dmoj", "lower-case letters and digits ([a-z0-9]+), as the folder's name", name_ok, write,
                            is, read, 0, 0, "none: the site sets them"};

}  // namespace jury::packages
