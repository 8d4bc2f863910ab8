// The Kattis problem package, legacy format, as problemtools, Kattis and
// DOMjudge load it:
//   NAME/problem.yaml                    name, uuid, license and rights owner when given, validation: custom
//   NAME/problem_statement/problem.en.tex a placeholder with \problemname{TITLE}
//   NAME/data/sample/NN.in, NN.ans       zero-padded, in the sets' natural order
//   NAME/data/secret/NN.in, NN.ans
//   NAME/input_validators/CHECKER/       build and run: the data file on standard input, exit 42 / 43
//   NAME/output_validators/CHECKER/      the folder bundle
//   NAME/submissions/accepted/optimal.cpp an optimal solution, for tasks 4 and 3, and each --submission
// and with --zip NAME.zip, the same files at its top, which DOMjudge imports.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <regex>

#include "bundle.h"
#include "names.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t output_limit = std::size_t{8} << 20;  // limits.output's default, which an answer file must keep to
constexpr std::size_t file_limit = std::size_t{1000} << 20;  // any file of the package
constexpr int valid_status = 42, invalid_status = 43;
constexpr int max_depth = 16;  // groups within groups read back
constexpr std::size_t code_limit = std::size_t{128} << 10;  // limits.code's default, for each submission
const std::regex file_name("^[a-zA-Z0-9_][a-zA-Z0-9_.-]{0,254}$");  // every file's and folder's name

bool name_ok(const std::string& name) {
    return !name.empty() && name.size() <= 255 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string latex_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '_':
        case '%': (out += '\\') += c; break;
        case '^': out += "\\^{}"; break;
        case '~': out += "\\~{}"; break;
        default: out += c;
        }
    }
    return out;
}

bool write(const Contest& c, std::vector<ZipEntry>& files, std::vector<std::string>& notes, std::string& error) {
    const Checker& checker = *c.checker;
    std::vector<ZipEntry> tree;
    std::string yaml = "name: " + yaml_quoted(c.title) + "\nuuid: " + name_uuid(c.name) + "\n";
    if (!c.license.empty()) yaml += "license: " + c.license + "\n";
    if (!c.rights_owner.empty()) yaml += "rights_owner: " + yaml_quoted(c.rights_owner) + "\n";
    yaml += "validation: custom\n";
    if (c.mib_given) yaml += "limits:\n  memory: " + std::to_string(c.mib) + "\n";
    tree.push_back({"problem.yaml", yaml, 0644});
    tree.push_back({"problem_statement/", "", 0755});
    tree.push_back({"problem_statement/problem.en.tex",
                    "\\problemname{" + latex_text(c.title) +
                        "}\n\nThis statement is a placeholder, to be replaced by the statement of the task.\n",
                    0644});
    tree.push_back({"data/", "", 0755});
    for (bool sample : {true, false}) {
        std::size_t count = std::count_if(c.tests.begin(), c.tests.end(), [&](const Test& t) { return t.sample == sample; });
        if (count == 0) continue;
        std::string dir = sample ? "data/sample/" : "data/secret/";
        tree.push_back({dir, "", 0755});
        std::size_t width = std::max<std::size_t>(2, std::to_string(count).size()), number = 0;
        for (const Test& t : c.tests) {
            if (t.sample != sample) continue;
            if (t.answer.size() > output_limit || t.in.size() > file_limit) {
                error = t.in.size() > file_limit ? "an input above 1000 MiB, more than problemtools takes"
                                                 : "an answer file above 8 MiB, the output limit problemtools holds it to";
                return false;
            }
            std::string stem = dir + padded(++number, width);
            tree.push_back({stem + ".in", t.in, 0644});
            tree.push_back({stem + ".ans", t.answer, 0644});
        }
    }
    std::string checker_name = checker.name;
    for (const char* role : {"input", "output"}) {
        std::string program;
        bool input = role[0] == 'i';
        if (!made_program(input ? "input" : "kattis", checker_name, input ? std::vector<std::string>() : c.options,
                          program, error, c.platform))
            return false;
        std::string dir = std::string(role) + "_validators/";
        tree.push_back({dir, "", 0755});
        tree.push_back({dir + checker_name + "/", "", 0755});
        tree.push_back({dir + checker_name + "/build", validator_build, 0755});
        tree.push_back({dir + checker_name + "/run", program, 0755});
    }
    notes.push_back("replace problem_statement/problem.en.tex, a placeholder, by the task's statement");
    const std::vector<Contest::Submission>& accepted = c.submissions;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        const Contest::Submission& s = accepted[i];
        if (!std::regex_match(s.name, file_name)) {
            error = "a submission's name that problemtools refuses: " + s.name + " (letters, digits, '_', '.' and '-')";
            return false;
        }
        if (s.bytes.size() > code_limit) {
            error = s.name + ": a submission above 128 KiB, the code size limit problemtools holds it to";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j)
            if (accepted[j].name == s.name) {
                error = "two submissions named " + s.name + (accepted[j].own ? ", the tool's own solution's name" : "");
                return false;
            }
        if (i == 0) {
            tree.push_back({"submissions/", "", 0755});
            tree.push_back({"submissions/accepted/", "", 0755});
        }
        tree.push_back({"submissions/accepted/" + s.name, s.bytes, 0644});
    }
    if (accepted.empty())
        notes.push_back("the Kattis package still needs an accepted submission, which the verifier requires: give one "
                        "with --submission FILE (the goal of " + std::string(checker.name) + "'s task is not in its files)");
    if (c.license.empty())
        notes.push_back("problem.yaml holds no license, which the verifier warns of: give one with --license");
    if (c.seconds_given)
        notes.push_back("the legacy format has no time limit: the judge takes the slowest accepted submission's time, "
                        "times 5, rounded up to a second");
    files.push_back({c.name + "/", "", 0755});
    for (const ZipEntry& e : tree) files.push_back({c.name + "/" + e.name, e.bytes, e.mode});
    if (c.zip) {
        std::string archive;
        if (!zip(tree, release_date(), archive)) {
            error = "the package is too large for a zip";
            return false;
        }
        files.push_back({c.name + ".zip", archive, 0644});
    }
    return true;
}

bool is(const fs::path& path, const std::vector<std::string>* members) {
    std::error_code ec;
    if (members == nullptr) return fs::is_regular_file(path / "problem.yaml", ec) && fs::is_directory(path / "data", ec);
    // The zip DOMjudge imports: the same files at its top.
    bool yaml = false, data = false;
    for (const std::string& m : *members) {
        yaml = yaml || m == "problem.yaml";
        data = data || m.rfind("data/", 0) == 0;
    }
    return yaml && data;
}

// The tests under a folder of data/, each X.ans with its X.in, and each
// sub-folder (a group) where it stands, in plain order as the verifier
// lists them. A folder that is a link is no group: it could lead back up.
void read_group(const fs::path& dir, const std::string& group, int depth, std::vector<Found>& tests) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& p : entries) {
        std::string name = p.filename().string();
        if (fs::is_directory(p, ec)) {
            if (depth < max_depth && !fs::is_symlink(p, ec)) read_group(p, group + name + "/", depth + 1, tests);
        } else if (name.size() > 4 && name.ends_with(".ans")) {
            std::string stem = name.substr(0, name.size() - 4);
            fs::path in = dir / sys::path_of(stem + ".in");
            Found f;
            f.name = group + stem;
            f.files = {in.generic_string(), p.generic_string(), ""};
            f.shown = f.files;
            if (!fs::is_regular_file(in, ec)) f.error = "an answer file without its " + stem + ".in";
            tests.push_back(f);
        }
    }
}

// Names as the verifier lists them, a folder's entries in plain order:
// by each part of the path in turn.
bool listed_before(const std::string& a, const std::string& b) {
    auto part = [](char c) { return c == '/' ? '\0' : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return static_cast<unsigned char>(part(x)) <
                                                                     static_cast<unsigned char>(part(y)); });
}

// The same tests in the zip's members under data/.
bool read_zip_tests(const fs::path& path, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::vector<ZipEntry> entries;
    if (!read_zip(path, entries, error)) return false;
    std::map<std::string, const std::string*> members;
    for (const ZipEntry& e : entries)
        if (e.name.back() != '/') members[e.name] = &e.bytes;
    std::vector<std::string> answers;
    for (const auto& [name, bytes] : members)
        if (name.rfind("data/", 0) == 0 && name.size() > 9 && name.ends_with(".ans") && name[name.size() - 5] != '/')
            answers.push_back(name);
    std::sort(answers.begin(), answers.end(), listed_before);
    for (const std::string& ans : answers) {
        std::string stem = ans.substr(0, ans.size() - 4);
        Found f;
        f.name = stem.substr(5);
        auto in = members.find(stem + ".in");
        if (!inside(ans)) {
            f.error = "a member's name that leaves the archive";
        } else if (in == members.end()) {
            f.error = "an answer file without its " + stem.substr(stem.rfind('/') + 1) + ".in";
        } else {
            f.files = {scratch.place(*in->second), scratch.place(*members[ans]), ""};
            f.shown = {path.generic_string() + ":" + stem + ".in", path.generic_string() + ":" + ans, ""};
            if (f.files.data.empty() || f.files.reference.empty()) f.error = "cannot write a scratch file";
        }
        tests.push_back(f);
    }
    return true;
}

bool read(const fs::path& path, const Checker&, Scratch& scratch, std::vector<Found>& tests, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        if (!read_zip_tests(path, scratch, tests, error)) return false;
    } else {
        read_group(path / "data", "", 0, tests);
    }
    if (tests.empty()) error = "no test in data/";
    return !tests.empty();
}

}  // namespace

// The legacy format holds no time limit (the judge takes it from the
// accepted submissions), and the memory limit in whole MiB.
const Format kattis_format = {"kattis", "lower-case letters and digits ([a-z0-9]+), as the folder's name", name_ok,
                              write, is, read, 0, std::numeric_limits<unsigned>::max(), "whole MiB, and no time limit"};

int input_validator(const Checker& checker) {
    Mode mode;
    mode.text = true;  // as the judges read it, and the package's checker
    std::vector<Finding> findings;
    if (checker.solve != nullptr) {
        findings = checker.solve(Files{}, mode).findings;  // the data file alone, from standard input
    } else if (checker.data != nullptr) {
        // The jury's files with no reference file (a folder where a file
        // is expected reads as missing); what is found in the data file alone.
        for (const Finding& f : checker.validate(Files{"", ".", "."}, mode))
            if (f.file.empty()) findings.push_back(f);
    } else {
        std::printf("%s reads no input file: any input is valid\n", checker.name);
    }
    bool fault = false;
    for (const Finding& f : findings) {
        fault = fault || f.fault;
        std::printf("%s: standard input%s\n", f.fault ? "fault" : "warning", f.text.c_str());
    }
    return fault ? invalid_status : valid_status;
}

}  // namespace jury::packages
