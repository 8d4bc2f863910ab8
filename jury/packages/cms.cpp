// The CMS task folder as its italy_yaml loader imports it:
//   NAME/task.yaml                name, title, limits, n_input, standard input and output, no tokens, English
//   NAME/statement/statement.pdf  a placeholder naming the task
//   NAME/input/inputI.txt, NAME/output/outputI.txt   from 0, the samples first
//   NAME/check/checker            the static cms bundle
//   NAME/sol/FILE                 optimal.cpp for tasks 4 and 3, and each --submission
#include <algorithm>
#include <cstdio>
#include <limits>

#include "bundle.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

// write uses the name as the top folder of every path, so neither a slash nor a dot may pass. The
// ranges are spelled out, so the locale does not matter.
bool name_ok(const std::string& name) {
    return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Seconds as a YAML float: at least one decimal, at most three.
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    // Trailing zeros go until one stands right after the point: 1.250 becomes 1.25, and 2.000
    // becomes 2.0, still a float.
    std::string out = text;
    while (out.size() > 1 && out.back() == '0' && out[out.size() - 2] != '.') out.pop_back();
    return out;
}

bool write(const Contest& c, std::vector<ZipEntry>& files, std::vector<std::string>& notes, std::string& error) {
    std::string samples;
    for (std::size_t i = 0; i < c.tests.size(); ++i)
        if (c.tests[i].sample) samples += (samples.empty() ? "" : ",") + std::to_string(i);
    std::string yaml = "name: " + yaml_quoted(c.name) + "\ntitle: " + yaml_quoted(c.title) +
                       "\ntime_limit: " + seconds_text(c.seconds) + "\nmemory_limit: " + std::to_string(c.mib) +
                       "\nn_input: " + std::to_string(c.tests.size()) +
                       "\ninfile: \"\"\noutfile: \"\"\ntoken_mode: disabled\nprimary_language: en\n";
    if (!samples.empty()) yaml += "public_testcases: " + yaml_quoted(samples) + "\n";
    std::string checker;
    if (!made_program("cms", c.checker->name, c.options, checker, error, c.platform)) return false;
    const std::string dir = c.name + "/";
    files.push_back({dir, "", 0755});
    files.push_back({dir + "task.yaml", yaml, 0644});
    files.push_back({dir + "statement/", "", 0755});
    files.push_back({dir + "statement/statement.pdf", placeholder_pdf(c.title, c.name), 0644});
    files.push_back({dir + "input/", "", 0755});
    for (std::size_t i = 0; i < c.tests.size(); ++i)
        files.push_back({dir + "input/input" + std::to_string(i) + ".txt", c.tests[i].in, 0644});
    files.push_back({dir + "output/", "", 0755});
    for (std::size_t i = 0; i < c.tests.size(); ++i)
        files.push_back({dir + "output/output" + std::to_string(i) + ".txt", c.tests[i].answer, 0644});
    files.push_back({dir + "check/", "", 0755});
    files.push_back({dir + "check/checker", checker, 0755});
    // The organiser's solutions where the task folder keeps them; the loader imports none.
    if (!c.submissions.empty()) {
        files.push_back({dir + "sol/", "", 0755});
        for (const Contest::Submission& s : c.submissions) files.push_back({dir + "sol/" + s.name, s.bytes, 0644});
        notes.push_back("sol/ holds the accepted solutions; the loader imports none: submit them to the contest");
    }
    notes.push_back("replace statement/statement.pdf, a placeholder, by the task's statement");
    notes.push_back("each test scores 100/" + std::to_string(c.tests.size()) + ", the samples too (no gen/GEN)");
    return true;
}

bool is(const fs::path& path, const std::vector<std::string>* members) {
    std::error_code ec;
    return members == nullptr && fs::is_regular_file(path / "task.yaml", ec);
}

// Lists the tests by their paths without reading the test files. A missing file is an error of its
// own test, so the others are still listed; false is for a folder with no usable count or no test.
bool read(const fs::path& path, const Checker&, Scratch&, std::vector<Found>& tests, std::string& error) {
    std::string yaml;
    if (!read_file(path / "task.yaml", yaml)) {
        error = "cannot read task.yaml";
        return false;
    }
    // n_input when it is given, else the inputs there are from 0.
    std::string n = yaml_value(yaml, "n_input");
    // Without n_input the count stops at the first gap: input0, input1 and input3 give 2.
    std::size_t count = 0;
    std::error_code ec;
    if (!n.empty()) {
        // At most six digits and nothing else, so stoul below can neither throw nor overflow.
        if (n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) {
            error = "n_input is no count: " + n;
            return false;
        }
        count = std::stoul(n);
    } else {
        while (fs::exists(path / "input" / ("input" + std::to_string(count) + ".txt"), ec)) ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        fs::path in = path / "input" / ("input" + std::to_string(i) + ".txt");
        fs::path out = path / "output" / ("output" + std::to_string(i) + ".txt");
        Found f;
        // Three digits keep the names in number order as plain text up to 999: test 7 is 007.
        f.name = padded(i, 3);
        f.files = {in.generic_string(), out.generic_string(), ""};
        f.shown = f.files;
        if (!fs::is_regular_file(in, ec) || !fs::is_regular_file(out, ec))
            f.error = "input" + std::to_string(i) + ".txt or output" + std::to_string(i) + ".txt is missing";
        tests.push_back(f);
    }
    // Reached with no tests when n_input is 0, or when it is absent and there is no input0.txt.
    if (tests.empty()) error = "no test (n_input is 0)";
    return !tests.empty();
}

}  // namespace

// task.yaml: seconds with three decimals, whole MiB; the database refuses a time limit of 0.
const Format cms_format = {"cms", "letters, digits, '_' and '-' ([A-Za-z0-9_-]+)", name_ok, write, is, read, 0.001,
                           std::numeric_limits<unsigned>::max(), "seconds with three decimals and whole MiB"};

}  // namespace jury::packages
