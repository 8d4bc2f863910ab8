// A judge's whole problem package, made from a contest's test sets (one
// folder per test, each holding the task file set), and read back: the
// tests of a package, of a folder of sets or of one set, for the commands
// that run over many tests. One file per format holds its layout; what
// they share is here and in package.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "check.h"
#include "zip.h"

namespace jury::packages {

// One test as a package holds it.
struct Test {
    std::string in;      // the data file (numcheck: the input, which it does not read)
    std::string answer;  // the reference file the checker reads, and what a verifier feeds it as a contestant's output
    bool sample = false;
};

// What a package is made of, once the sets are read and validated.
struct Contest {
    const Checker* checker = nullptr;
    std::string name, title;
    double seconds = 1;  // the time limit
    bool seconds_given = false;
    unsigned mib = 256;  // the memory limit
    bool mib_given = false;
    std::vector<std::string> options;  // the tool's options its checker judges with ("--sound")
    bool sound = false;
    bool zip = false;                  // kattis: also the zip DOMjudge imports
    std::string license, rights_owner;  // kattis: problem.yaml's, when given
    std::string platform;               // the system of its programs; empty: the judge's (linux)
    std::vector<Test> tests;           // the samples first, each part in the sets' natural order
    // The accepted solutions: for tasks 4 and 3 first the tool's own
    // (optimal.cpp, jury solve --source), then the organiser's, each
    // file's name and bytes.
    struct Submission {
        std::string name, bytes;
        bool own = false;  // the tool's
    };
    std::vector<Submission> submissions;
};

// One test found on disk: the files a check reads, the names they are
// shown by (an archive's member by its name in the archive), and how the
// judge reads them.
struct Found {
    std::string name;   // the set's path, or the package's path and the package's own name for the test
    Files files;        // numcheck: the reference and the answer; `data` is the input, which it does not read
    Files shown;
    bool text = false;  // a package: read as its judge's checker reads it, as text
    std::string error;  // not empty: the path could not be read, and why
    std::string note;   // not empty: no test, but what a folder of sets holds beside its sets
};

// Files an archive's members are unpacked to, so that a check can read
// them; removed with it. Members are stored under names of its own, so no
// name from an archive becomes a path.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch();
    // The path the bytes were written to; empty when they cannot be.
    std::string place(const std::string& bytes);

private:
    std::filesystem::path dir_;
    unsigned count_ = 0;
};

struct Format {
    const char* name;
    const char* name_rule;  // the short name's rule, as a message says it
    bool (*name_ok)(const std::string& name);
    // The package's files and folders (a folder's path ends with '/'), all
    // paths under OUT; false, with the reason, for a contest the format
    // cannot hold. `notes` gets what the organiser should know.
    bool (*write)(const Contest& contest, std::vector<ZipEntry>& files, std::vector<std::string>& notes,
                  std::string& error);
    // Whether the path is a package of this format, by its files: a
    // folder's, or where it is a zip archive, the names of its members.
    bool (*is)(const std::filesystem::path& path, const std::vector<std::string>* members);
    // Its tests, in its own order and naming.
    bool (*read)(const std::filesystem::path& path, const Checker& checker, Scratch& scratch, std::vector<Found>& tests,
                 std::string& error);
    // The limits it writes, as its judge takes them: the step the time
    // limit is written in, in seconds (0: it holds none), and the largest
    // memory limit in MiB (0: it holds none).
    double time_step;
    unsigned max_mib;
    const char* limits_rule;  // the unit and bound, as a message says them
};

extern const Format kattis_format;
extern const Format cms_format;
extern const Format dmoj_format;
extern const Format sio2_format;

// The format of that name, or null; the format whose package the path is, or null.
const Format* find_format(const std::string& name);
const Format* format_of(const std::filesystem::path& path);

// How a numcheck set names its two files; empty: by their extensions (the
// input .in or .dat, the reference .ans, .out or .kom, an answer .res).
struct SetNames {
    std::string input, reference;
};

// The tests of each path: a task file set, a folder of them (each
// subfolder in natural order) or a package of any format; a path that
// cannot be read gives a test with its error. `answers`: each test needs
// a contestant's answer (explain): a set's, or a package's answer file.
std::vector<Found> tests_of(const Checker& checker, const std::vector<std::string>& paths, const SetNames& names,
                            bool answers, Scratch& scratch);
// The files of the set in `dir`; false, with the reason, where numcheck's
// files cannot be told (or, with `answer`, there is no answer).
bool set_files(const Checker& checker, const std::string& dir, const SetNames& names, bool answer, Files& files,
               std::string& error);
// Whether the path is a folder of sets or a package: otherwise one set (or,
// for numcheck, one file), which the commands tell in full. A folder whose
// subfolders hold sets is a folder of sets, whatever files stand beside them.
bool holds_many(const Checker& checker, const std::string& path, const SetNames& names);
// The sets of a folder of sets, in natural order; `notes` get each
// subfolder that holds none of the task's files (skipped) and the task's
// files at the top beside the sets (no test).
std::vector<std::string> sets_in(const Checker& checker, const std::string& dir, const SetNames& names,
                                 std::vector<std::string>& notes);

// What the formats share.
int natural_compare(const std::string& a, const std::string& b);  // digit runs by their value
std::string padded(std::size_t number, std::size_t width);
std::string yaml_quoted(const std::string& text);
// The uuid a package of that short name is given: a name-based (version 5)
// uuid, so that the same name gives the same uuid and the same package.
std::string name_uuid(const std::string& name);
// A one-page PDF that names the task and says it stands for its statement.
std::string placeholder_pdf(const std::string& title, const std::string& name);
bool read_file(const std::filesystem::path& path, std::string& bytes);
// Whether the path is a file that begins as a zip archive does; with
// `names`, the names of its members, false where they cannot be listed
// (and, with `error`, why).
bool is_zip(const std::filesystem::path& path, std::vector<std::string>* names = nullptr, std::string* error = nullptr);
// The stored members of the zip archive at the path, or why not.
bool read_zip(const std::filesystem::path& path, std::vector<ZipEntry>& entries, std::string& error);
// A name from a package that stays inside it: relative, no "..", no drive.
bool inside(const std::string& name);
// The first line of a simple YAML file that sets `key` at its top level, its value unquoted; empty: none.
std::string yaml_value(const std::string& yaml, const std::string& key);

// `jury package FORMAT CHECKER [OPTIONS] SET... -o OUT`.
int package_command(const std::vector<std::string>& args);

// The Kattis input validator: the data file on standard input, judged as
// `validate` judges it; exit 42 sound, 43 at fault.
int input_validator(const Checker& checker);

}  // namespace jury::packages
