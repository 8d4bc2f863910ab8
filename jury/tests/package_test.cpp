// `jury package` as an organiser runs it and as each judge then takes the
// package: a table of small contests (a sample and secret sets with CR LF
// and with LF, the largest set the checker takes), each packaged by the
// tool; the package's tree and configuration parsed back here (YAML by a
// small reader of its own, zips by zipinfo and unzip) and held to the
// loader's rules; the packaged checker run as that judge runs it on every
// test, the answer file as the contestant's output (accepted) and a wrong
// answer (rejected); the Kattis solver and input validator run on every
// input. Then what the tool refuses.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "by_name.h"

namespace fs = std::filesystem;
using e2e::text;

namespace {

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string and no exception, so a missing file shows up as a failed comparison in the caller.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes the folders on the way and replaces a file that is there. The stream is a temporary,
// closed at the end of its statement, so a program started next finds the whole file.
void spill(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A shell command's standard output (and error), and its exit status.
std::string shell(const std::string& command, int* status = nullptr) {
    std::string out;
    // The redirection is added at the end of the text, so in a list joined by && it covers the
    // last command. Its errors then come back in the same string as its output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    int s = pclose(pipe);
    // A command ended by a signal has no exit status and is reported as -1, which no caller takes
    // for success.
    if (status != nullptr) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

// Single quotes keep blanks and dollar signs in a path from the shell. The path itself must hold
// no single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// An ELF program of 64 bits for x86-64, as Linux judges run; a PE one for Windows x86-64.
bool linux_x86_64(const std::string& bytes) {
    // The literal is split after \x7F because the E that follows would be read as one more
    // hexadecimal digit. Byte 4 tells the 64-bit class, and bytes 18 and 19 hold the machine
    // number, low byte first; the size test comes first so that these can be read.
    return bytes.size() > 20 && bytes.compare(0, 4, "\x7F" "ELF") == 0 && bytes[4] == 2 && bytes[18] == 0x3E && bytes[19] == 0;
}
bool windows_x86_64(const std::string& bytes) {
    if (bytes.size() < 64 || bytes.compare(0, 2, "MZ") != 0) return false;
    // Bytes 60 and 61 give the place of the PE header, low byte first: 0x80 and 0x00 mean 128. The
    // casts keep a byte above 0x7F from becoming negative.
    std::size_t pe = static_cast<unsigned char>(bytes[60]) | static_cast<std::size_t>(static_cast<unsigned char>(bytes[61])) << 8;
    // The signature has two zero bytes, so its length is passed along; without it the string would
    // end at "PE". The machine number 0x8664 follows, low byte first.
    return pe + 6 < bytes.size() && bytes.compare(pe, 4, std::string("PE\0\0", 4)) == 0 &&
           static_cast<unsigned char>(bytes[pe + 4]) == 0x64 && static_cast<unsigned char>(bytes[pe + 5]) == 0x86;
}

bool executable(const fs::path& p) {
    std::error_code ec;
    return (fs::status(p, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// ---- YAML, as far as the packages use it: block mappings by their
// indentation, lists of block or flow mappings, quoted and plain scalars.
struct Yaml {
    // A node is a scalar, a mapping or a list, told apart by the two flags; a node with neither
    // flag is a scalar, possibly empty.
    std::string scalar;
    std::vector<std::string> names;  // a mapping's keys, in order, and their values
    std::vector<Yaml> values;
    std::vector<Yaml> list;
    bool is_map = false, is_list = false;
    // Keeps names and values the same length, which at relies on when it uses one index for both.
    // A repeated key is stored twice, and at finds the first.
    void add(const std::string& key, Yaml value) {
        names.push_back(key);
        values.push_back(std::move(value));
    }
    const Yaml* at(const std::string& key) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == key) return &values[i];
        return nullptr;
    }
    // An absent key reads as "(none)", so it cannot pass for a key whose value is empty. A key
    // that holds a mapping or a list reads as an empty string, since its scalar was never set.
    std::string operator[](const std::string& key) const {
        const Yaml* v = at(key);
        return v ? v->scalar : "(none)";
    }
    // As a set, the keys can be compared with the allowed ones whatever their order in the file.
    std::set<std::string> keys() const { return {names.begin(), names.end()}; }
};

// Also right for a string of blanks alone: the first erase removes everything, and in the second
// npos + 1 wraps to 0. Only blanks are cut, so a carriage return stays.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

Yaml scalar_or_flow(std::string v);

// "a: 1, b: {c: 2}" split at the top level's commas.
std::vector<std::string> flow_items(const std::string& inner) {
    std::vector<std::string> items;
    int depth = 0;
    bool quote = false;
    std::string item;
    // A comma separates items only outside quotes and at depth 0. "a: 1, b: {c: 2, d: 3}"
    // therefore gives "a: 1" and "b: {c: 2, d: 3}", the inner comma being at depth 1.
    for (char c : inner) {
        if (c == '"') quote = !quote;
        if (!quote && (c == '{' || c == '[')) ++depth;
        if (!quote && (c == '}' || c == ']')) --depth;
        if (!quote && depth == 0 && c == ',') {
            items.push_back(trimmed(item));
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma behind it and is added here; an empty inside, as of {}, adds
    // nothing.
    if (!trimmed(item).empty()) items.push_back(trimmed(item));
    return items;
}

// The separator is a colon with a blank, and the first one counts, so a title may hold ": "
// itself. "limits:" gives the key and an empty value; an item without a colon gives an empty key,
// by which block knows a plain list item.
std::pair<std::string, std::string> key_value(const std::string& item) {
    std::size_t colon = item.find(": ");
    if (colon == std::string::npos && !item.empty() && item.back() == ':') return {item.substr(0, item.size() - 1), ""};
    if (colon == std::string::npos) return {"", item};
    return {trimmed(item.substr(0, colon)), trimmed(item.substr(colon + 2))};
}

// Chooses by the first and last character: braces for a mapping, square brackets for a list,
// double quotes for a quoted string, anything else taken as it stands. Values inside a flow come
// back through here, so flows may nest.
Yaml scalar_or_flow(std::string v) {
    Yaml y;
    v = trimmed(v);
    if (v.size() >= 2 && v.front() == '{' && v.back() == '}') {
        y.is_map = true;
        for (const std::string& item : flow_items(v.substr(1, v.size() - 2))) {
            auto [k, val] = key_value(item);
            y.add(k, scalar_or_flow(val));
        }
    } else if (v.size() >= 2 && v.front() == '[' && v.back() == ']') {
        y.is_list = true;
        for (const std::string& item : flow_items(v.substr(1, v.size() - 2))) y.list.push_back(scalar_or_flow(item));
    } else if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            // Skips a backslash and keeps the character after it, so \" becomes a bare quote. The
            // bound leaves the closing quote out of this.
            if (v[i] == '\\' && i + 2 < v.size()) ++i;
            y.scalar += v[i];
        }
    } else {
        y.scalar = v;
    }
    return y;
}

struct Line {
    std::size_t indent;
    std::string text;
};

// Reads the lines that stand at exactly this indentation and leaves i at the first one that does
// not, for the caller to go on from. Nested blocks share the same i, so no line is read twice.
Yaml block(const std::vector<Line>& lines, std::size_t& i, std::size_t indent) {
    Yaml y;
    while (i < lines.size() && lines[i].indent == indent) {
        const std::string& t = lines[i].text;
        if (t.rfind("- ", 0) == 0) {
            y.is_list = true;
            std::string rest = t.substr(2);
            // Moves on before anything nested is read, since the further keys of this item begin
            // on the next line.
            ++i;
            auto [k, v] = key_value(rest);
            if (rest.front() == '{' || k.empty()) {
                y.list.push_back(scalar_or_flow(rest));
            } else {
                // "- key: value" opens a block mapping that goes on two columns in.
                std::vector<Line> head = {{indent + 2, rest}};
                // The text behind the dash is parsed as a block of one line, and the lines two
                // columns further in are added to it. "- in: a" followed by "  out: b" thus
                // becomes one mapping with the keys in and out.
                std::size_t j = 0;
                Yaml item = block(head, j, indent + 2);
                Yaml more = block(lines, i, indent + 2);
                for (std::size_t m = 0; m < more.names.size(); ++m) item.add(more.names[m], more.values[m]);
                y.list.push_back(item);
            }
            continue;
        }
        auto [k, v] = key_value(t);
        y.is_map = true;
        ++i;
        // A value on the key's own line is read there. Otherwise the value is the deeper block
        // that follows, or a list at the key's own indentation, which YAML allows; with neither,
        // the key is kept with an empty value.
        if (!v.empty()) {
            y.add(k, scalar_or_flow(v));
        } else if (i < lines.size() && (lines[i].indent > indent || (lines[i].indent == indent && lines[i].text.rfind("- ", 0) == 0))) {
            y.add(k, block(lines, i, lines[i].indent));
        } else {
            y.add(k, Yaml{});
        }
    }
    return y;
}

// Splits the text into lines with their indentation, leaving out blank lines and those whose first
// visible character is "#". A "#" further along a line is not treated as a comment.
Yaml parse_yaml(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#') continue;
        lines.push_back({indent, line.substr(indent)});
    }
    std::size_t i = 0;
    Yaml y = block(lines, i, 0);
    // block stops at an indentation it does not expect, so lines left over mean that the file is
    // laid out wrongly or uses more of YAML than this reader knows.
    EXPECT_EQ(i, lines.size()) << "YAML not read past line " << i << ":\n" << text;
    return y;
}

// ---- Zips, as zipinfo lists them.
struct Member {
    std::string perms, method, date, time;
};
// Lists an archive by member name. The name is read as one word, so this suits names without
// blanks, such as those the packages use.
std::map<std::string, Member> zip_members(const fs::path& zip) {
    std::map<std::string, Member> out;
    int status = 0;
    std::istringstream lines(shell("zipinfo " + quoted(zip), &status));
    EXPECT_EQ(status, 0) << "zipinfo " << zip;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string perms, version, system, size, kind, method, date, time, name;
        if (!(words >> perms >> version >> system >> size >> kind >> method >> date >> time >> name)) continue;
        // The heading and the closing totals can also have nine words, as in "Zip file size: 1234
        // bytes, number of entries: 5". A member's line is known by its first word, a permission
        // string of ten characters.
        if (perms.size() != 10) continue;
        out[name] = {perms, method, date, time};
    }
    return out;
}

// The -o lets an archive be unpacked again over its own files without a question. A failed
// assertion leaves just this helper, so a caller that must stop has to ask HasFatalFailure.
void unzip_into(const fs::path& zip, const fs::path& dir) {
    int status = 0;
    std::string out = shell("unzip -q -o " + quoted(zip) + " -d " + quoted(dir), &status);
    ASSERT_EQ(status, 0) << out;
}

// Every explicit directory entry a loader that lists only those needs:
// each folder that holds a member; every member stored and dated so.
void expect_zip_entries(const fs::path& zip, const std::string& date) {
    std::map<std::string, Member> members = zip_members(zip);
    ASSERT_FALSE(members.empty()) << zip;
    for (const auto& [name, m] : members) {
        EXPECT_EQ(m.method, "stor") << name;
        EXPECT_EQ(m.date + " " + m.time, date) << name;
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        EXPECT_NE(name[0], '/') << name;
        // For data/secret/01.in this asks for the entries data/ and data/secret/. The test of
        // slash + 1 ends the loop at a folder's own trailing slash, so a folder is not asked to
        // account for itself here.
        for (std::size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
             slash = name.find('/', slash + 1))
            EXPECT_TRUE(members.count(name.substr(0, slash + 1))) << "no directory entry " << name.substr(0, slash + 1);
        if (name.back() == '/') {
            EXPECT_EQ(m.perms[0], 'd') << name;
        }
    }
}

// ---- Compiling a source as a judge does, once for each source and flags.
std::string compiled(const fs::path& source, const std::string& flags) {
    // Flags and source together make the key, since the same source built with other flags is
    // another program. The hash of the key becomes the file name, which lets later tests find the
    // program already built.
    std::string key = flags + "\n" + slurp(source);
    std::uint64_t hash = 1469598103934665603ull;
    // The multiplication wraps at 64 bits by design. Reading the key as unsigned char keeps bytes
    // above 0x7F from spreading their sign over the upper half.
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    const char* cache = std::getenv("JURY_COMPILED");
    fs::path dir = cache ? fs::path(cache) : fs::temp_directory_path() / "jury-compiled";
    fs::create_directories(dir);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    fs::path exe = dir / name;
    if (fs::exists(exe)) return exe.string();
    // Compiles under a name with the process number and renames when done, so that another test
    // process sees either no program or a finished one. Two processes may build the same source at
    // once; the later rename replaces the earlier result.
    fs::path made = dir / (std::string(name) + ".made." + std::to_string(getpid()));
    int status = 0;
    std::string log = shell("g++ " + flags + " -o " + quoted(made) + " " + quoted(source), &status);
    EXPECT_EQ(status, 0) << "g++ " << flags << " " << source << ":\n" << log.substr(0, 4000);
    // An empty name tells the caller that there is no program. Nothing is stored under the final
    // name then, so the next call compiles again.
    if (status != 0) return "";
    fs::rename(made, exe);
    return exe.string();
}

// ---- The contests.
struct Set {
    std::string folder;                // under sets/
    // The input first and the reference second; expected_tests takes them by these positions.
    std::vector<e2e::File> files;
    bool sample = false;
};

// One case of the suite: the format and checker to package for, the tool's options and the sets to
// put in place. The name also goes into the test's name.
struct Contest {
    std::string name;                  // the case's name
    std::string format, checker;
    std::vector<std::string> options;  // the tool's, such as --sound, --lf, --zip
    std::vector<Set> sets;
};
// GoogleTest prints parameters through this. Without it a failure would show the contest's raw
// bytes.
void PrintTo(const Contest& c, std::ostream* os) { *os << c.name; }

bool has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Expects text with bare LF; a line that ended in CR LF already would come out with two CR.
std::string crlf(const std::string& lf_text) {
    std::string out;
    for (char c : lf_text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string task_of(const std::string& checker) {
    return checker == "sightcheck" ? "1" : checker == "movecheck4" ? "4" : "3";
}

// A task's set: the data and the reference, LF line ends turned CR LF unless `lf`.
Set task_set(const std::string& checker, std::string folder, std::string data, std::string reference, bool lf) {
    std::string zad = "zad" + task_of(checker);
    if (!lf) {
        data = crlf(data);
        reference = crlf(reference);
    }
    return {std::move(folder), {text(zad + ".dat", data), text(zad + ".kom", reference)}};
}

// 5504 heights: a 10 at each end and 5502 zeros between them, for i from 2 to 5503. The ends see
// each other over the whole length, hence the reference "1 5504".
std::string largest_heights() {
    std::string d = "5504\n10";
    for (int i = 2; i < 5504; ++i) d += " 0";
    return d + " 10\n";
}
// 10000 numbers in order, and as the target the same row with its 1 moved to the end. Moving that
// one number is enough, hence the reference count 1.
std::string largest_sequence() {
    std::string start = "10000\n", target;
    for (int i = 1; i <= 10000; ++i) start += std::to_string(i) + (i < 10000 ? " " : "\n");
    for (int i = 2; i <= 10000; ++i) target += std::to_string(i) + " ";
    return start + target + "1\n";
}

// Four sets for each checker: a sample, a set with CR LF, one with LF and a largest one. The
// folder names 1, 2 and 10 are chosen for their order, because sorted as text 10 would come before
// 2.
std::vector<Set> sets_of(const std::string& checker) {
    std::vector<Set> sets;
    if (checker == "sightcheck") {
        sets = {task_set(checker, "s1", "5\n0 1 4 5 8\n", "1 3\n", false),
                task_set(checker, "1", "4\n10 0 0 10\n", "1 4\n", false),
                task_set(checker, "2", "5\n0 1 4 5 8\n", "1 3\n", true),
                task_set(checker, "10", largest_heights(), "1 5504\n", false)};
    } else if (checker == "numcheck") {
        // numcheck's files have names of their own instead of the zad names, and inputs that are
        // not numbers at all. The references include a negative number and the largest signed
        // 64-bit one.
        sets = {{"s1", {text("a.in", "1 2\r\n"), text("a.ans", "3\r\n")}},
                {"1", {text("b.in", "x\r\n"), text("b.ans", "-7\r\n")}},
                {"2", {text("c.in", "y\n"), text("c.ans", "42\n")}},
                {"10", {text("d.in", std::string(100000, 'z') + "\n"), text("d.ans", "9223372036854775807\n")}}};
    } else {
        sets = {task_set(checker, "s1", "5\n3 1 4 5 2\n4 2 1 3 5\n", "3\n", false),
                task_set(checker, "1", "3\n1 2 3\n3 1 2\n", "1\n", false),
                task_set(checker, "2", "5\n3 1 4 5 2\n4 2 1 3 5\n", "3\n", true),
                task_set(checker, "10", largest_sequence(), "1\n", false)};
    }
    sets[0].sample = true;
    return sets;
}

Contest contest(std::string format, std::string checker, std::vector<std::string> options = {}) {
    std::string name = format + "_" + checker;
    // Appends each option without its two dashes, so kattis, movecheck3, --sound and --lf make
    // kattis_movecheck3_sound_lf. Test names in GoogleTest may not hold dashes.
    for (const std::string& o : options) (name += "_") += o.substr(2);
    return {name, format, checker, options, sets_of(checker)};
}

// The short name each format is given here.
std::string short_name(const Contest& c) { return c.format == "sio2" ? "task" : "task1"; }
// Quotes, a colon with a blank, a percent sign and braces: characters that YAML or TeX would take
// for syntax unless the tool escapes them.
const std::string title = "A \"quoted\" title: 100% {of} it";

// What the packaged test must hold, from the set: its input and its answer file.
struct Expected {
    std::string in, answer;
    bool sample;
};

// Drops a CR only where an LF follows; one standing alone stays.
std::string to_lf(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

std::vector<Expected> expected_tests(const Contest& c) {
    // Samples first, then the rest in natural order: 1, 2, 10.
    std::vector<Expected> out;
    // Two passes over the sets, samples in the first. Within a pass the order is that of sets_of,
    // which already lists 1, 2 and 10 as numbers run. The checks of the packages compare by
    // position in this list.
    for (bool sample : {true, false})
        for (const Set& s : c.sets) {
            if (s.sample != sample) continue;
            std::string in = s.files[0].content, answer = s.files[1].content;
            // With --lf the package is expected to hold LF throughout, also for sets that were
            // written with CR LF.
            if (has(c.options, "--lf")) {
                in = to_lf(in);
                answer = to_lf(answer);
            }
            out.push_back({in, answer, sample});
        }
    return out;
}

// One test of the package as its judge hands it to the checker.
struct Packaged {
    // Paths of files on disk. For an archive they lead to the copies that the format's check has
    // unpacked.
    fs::path in, answer;
    bool sample;
};

// What each judge's checker does with one test: the answer, and a wrong one.
struct Judged {
    // The verdict in one form for all judges, whether it came as an exit status, a score or a line
    // of text; detail is what the checker said, for a failure's message.
    bool accepted;
    std::string detail;
};

// zipinfo prints year, month and day and leaves the seconds out: 1700000000 is 22:13:20 UTC on 14
// November 2023.
const std::string date = "23-Nov-14 22:13";  // SOURCE_DATE_EPOCH=1700000000, as the fixture sets it

class Package : public testing::TestWithParam<Contest> {
protected:
    // Zips dated as a release dates them.
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }

    e2e::Folder folder;
    // Members are initialised in the order they are declared, so dir has to stay below folder,
    // whose path it takes.
    fs::path dir = folder.path();

    e2e::Outcome jury(std::vector<std::string> args) {
        return e2e::run({.name = "jury", .args = std::move(args), .dir = dir.string()});
    }
    // Runs a program from the package, in in_dir when one is given and in the test's own folder
    // otherwise. Without an input file the program gets an empty standard input.
    e2e::Outcome program(const fs::path& exe, std::vector<std::string> args, const fs::path& input = {},
                         const fs::path& in_dir = {}) {
        e2e::Case c{.name = "program", .args = std::move(args), .program = exe.string(),
                    .dir = (in_dir.empty() ? dir : in_dir).string()};
        // The harness is given the input's path relative to the folder the program runs in, so
        // both are worked out from the same choice of folder.
        if (!input.empty()) c.input_file = fs::relative(input, in_dir.empty() ? dir : in_dir).string();
        else c.input = "";
        return e2e::run(c);
    }

    // The packaging, into `out`.
    e2e::Outcome package(const Contest& c, const std::string& out) {
        std::vector<std::string> args = {"package", c.format, c.checker, "--name", short_name(c), "--title", title};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The sample is named by --sample and also lies inside "sets". The count of tests checked
        // later shows that it is packaged once, as a sample, and not again among the secret ones.
        for (const Set& s : c.sets)
            if (s.sample) args.insert(args.end(), {"--sample", "sets/" + s.folder});
        args.insert(args.end(), {"sets", "-o", out});
        return jury(args);
    }

    // Must run before package, which refers to these folders as "sets" relative to dir.
    void place(const Contest& c) {
        for (const Set& s : c.sets)
            for (const e2e::File& f : s.files) spill(dir / "sets" / s.folder / f.name, f.content);
    }
};

// ---- Each format's rules, held against the package; each gives the tests as its judge hands them.

const std::regex kattis_file_name("^[a-zA-Z0-9_][a-zA-Z0-9_.-]{0,254}$");

// Builds the complete list of paths the package should have, then compares it with the tree, so a
// file too many fails as well as a missing one. The returned paths are in the order of
// expected_tests.
std::vector<Packaged> kattis_tests(const Contest& c, const fs::path& out) {
    const std::string name = short_name(c);
    EXPECT_TRUE(std::regex_match(name, std::regex("^[a-z0-9]+$")));
    fs::path root = out / name;
    std::set<std::string> expected = {"problem.yaml", "problem_statement", "problem_statement/problem.en.tex", "data",
                                      "data/sample", "data/secret", "input_validators", "output_validators",
                                      "input_validators/" + c.checker, "output_validators/" + c.checker};
    for (const char* role : {"input", "output"})
        for (const char* f : {"build", "run"}) expected.insert(std::string(role) + "_validators/" + c.checker + "/" + f);
    bool moves = c.checker.rfind("movecheck", 0) == 0;
    if (moves) expected.insert({"submissions", "submissions/accepted", "submissions/accepted/optimal.cpp"});
    std::vector<Expected> want = expected_tests(c);
    std::size_t samples = 0, secrets = 0;
    std::vector<Packaged> tests;
    for (const Expected& e : want) {
        // Samples and secret tests are numbered apart, each from 1, with a zero in front below 10:
        // s1 becomes data/sample/01, and the sets 1, 2 and 10 become data/secret/01 to 03.
        std::size_t number = e.sample ? ++samples : ++secrets;
        std::string stem = std::string(e.sample ? "data/sample/" : "data/secret/") + (number < 10 ? "0" : "") +
                           std::to_string(number);
        expected.insert({stem + ".in", stem + ".ans"});
        tests.push_back({root / (stem + ".in"), root / (stem + ".ans"), e.sample});
    }
    std::set<std::string> found;
    // Walks the whole tree, so the rule for names and the ban on symbolic links hold for folders
    // as well as files.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        found.insert(fs::relative(e.path(), root).generic_string());
        EXPECT_TRUE(std::regex_match(e.path().filename().string(), kattis_file_name)) << e.path();
        EXPECT_FALSE(e.is_symlink()) << e.path();
    }
    EXPECT_EQ(found, expected);
    // problem.yaml: the legacy keys only, unknown keys being fatal; a custom validator.
    Yaml yaml = parse_yaml(slurp(root / "problem.yaml"));
    const std::set<std::string> known = {"name", "source", "author", "source_url", "rights_owner", "license", "validation",
                                         "validator_flags", "type", "uuid", "limits", "keywords", "grading"};
    for (const std::string& k : yaml.keys()) EXPECT_TRUE(known.count(k)) << "problem.yaml: unknown key " << k;
    EXPECT_FALSE(yaml.at("problem_format_version")) << "the legacy format has no version key";
    EXPECT_EQ(yaml["validation"], "custom");
    EXPECT_EQ(yaml["name"], title);
    // A name-based uuid (version 5, in the tool's namespace 477a7324-0d90-4903-a019-32c5aa3be7b9), as Python's
    // uuid.uuid5 gives it: the same short name, the same uuid.
    EXPECT_EQ(yaml["uuid"], "f6b6a948-143e-5f9e-9643-280a5292bbf0");
    // The limits may be left out altogether; if present, their keys are held to the four listed
    // here.
    if (const Yaml* limits = yaml.at("limits")) {
        for (const std::string& k : limits->keys()) {
            EXPECT_TRUE(std::set<std::string>({"memory", "output", "validation_time", "validation_memory"}).count(k)) << k;
        }
    }
    std::string tex = slurp(root / "problem_statement/problem.en.tex");
    // In TeX the percent sign would start a comment and the braces would group, so the title must
    // arrive with a backslash before each; the quotes stay as they are.
    EXPECT_NE(tex.find("\\problemname{A \"quoted\" title: 100\\% \\{of\\} it}"), std::string::npos) << tex;
    EXPECT_NE(tex.find("placeholder"), std::string::npos);
    for (const char* role : {"input", "output"})
        for (const char* f : {"build", "run"})
            EXPECT_TRUE(executable(root / (std::string(role) + "_validators") / c.checker / f)) << role << " " << f;
    for (const char* role : {"input", "output"})
        EXPECT_TRUE(linux_x86_64(slurp(root / (std::string(role) + "_validators") / c.checker / "run"))) << role;
    // DOMjudge's zip: the same files at its top, every folder an entry, build and run executable.
    if (has(c.options, "--zip")) {
        fs::path zip = out / (name + ".zip");
        expect_zip_entries(zip, date);
        std::map<std::string, Member> members = zip_members(zip);
        std::set<std::string> names;
        for (const auto& [n, m] : members) {
            // Folder entries end in a slash in the archive but not in the file system's listing,
            // so the slash is taken off before the two sets are compared.
            names.insert(n.back() == '/' ? n.substr(0, n.size() - 1) : n);
            bool program = n.ends_with("/build") || n.ends_with("/run");
            EXPECT_EQ(m.perms, n.back() == '/' ? "drwxr-xr-x" : program ? "-rwxr-xr-x" : "-rw-r--r--") << n;
        }
        EXPECT_EQ(names, expected);
        fs::path unpacked = out / "unzipped";
        unzip_into(zip, unpacked);
        // The archive must hold the same bytes as the folder beside it. Folders are in the list
        // too and are passed over, having no bytes to compare.
        for (const std::string& f : expected) {
            if (fs::is_regular_file(root / f)) {
                EXPECT_EQ(slurp(unpacked / f), slurp(root / f)) << f;
            }
        }
    }
    return tests;
}

// Checks the CMS folder in the same way. Here the tests run in one sequence from 0 with the sample
// first, so the sample is input0.txt and the only public test case.
std::vector<Packaged> cms_tests(const Contest& c, const fs::path& out) {
    fs::path root = out / short_name(c);
    std::size_t n = expected_tests(c).size();
    std::set<std::string> expected = {"task.yaml", "statement", "statement/statement.pdf", "input", "output", "check",
                                      "check/checker"};
    if (c.checker.rfind("movecheck", 0) == 0) expected.insert({"sol", "sol/optimal.cpp"});
    std::vector<Packaged> tests;
    std::vector<Expected> want = expected_tests(c);
    for (std::size_t i = 0; i < n; ++i) {
        expected.insert({"input/input" + std::to_string(i) + ".txt", "output/output" + std::to_string(i) + ".txt"});
        tests.push_back({root / "input" / ("input" + std::to_string(i) + ".txt"),
                         root / "output" / ("output" + std::to_string(i) + ".txt"), want[i].sample});
    }
    std::set<std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        found.insert(fs::relative(e.path(), root).generic_string());
    EXPECT_EQ(found, expected);
    Yaml yaml = parse_yaml(slurp(root / "task.yaml"));
    const std::set<std::string> known = {"name", "title", "time_limit", "memory_limit", "n_input", "infile", "outfile",
                                         "primary_language", "token_mode", "score_mode", "public_testcases",
                                         "total_value", "feedback_level", "score_precision", "max_submission_number",
                                         "min_submission_interval", "version", "output_only"};
    for (const std::string& k : yaml.keys()) EXPECT_TRUE(known.count(k)) << "task.yaml: unknown key " << k;
    EXPECT_EQ(yaml["name"], short_name(c));
    EXPECT_TRUE(std::regex_match(yaml["name"], std::regex("^[A-Za-z0-9_-]+$")));
    EXPECT_EQ(yaml["title"], title);
    EXPECT_EQ(yaml["n_input"], std::to_string(n));
    // The key has to be there with an empty value; asking for the value alone would not tell what
    // is wrong when the key is absent.
    EXPECT_TRUE(yaml.at("infile") && yaml["infile"].empty());
    EXPECT_TRUE(yaml.at("outfile") && yaml["outfile"].empty());
    EXPECT_EQ(yaml["token_mode"], "disabled");
    EXPECT_EQ(yaml["primary_language"], "en");
    EXPECT_EQ(yaml["public_testcases"], "0");  // the one sample, first
    // The time limit has to be written with a decimal point, so "5.0" passes and "5" does not.
    EXPECT_TRUE(std::regex_match(yaml["time_limit"], std::regex("^[0-9]+\\.[0-9]+$"))) << yaml["time_limit"];
    EXPECT_GT(std::stod(yaml["time_limit"]), 0);
    EXPECT_TRUE(std::regex_match(yaml["memory_limit"], std::regex("^[1-9][0-9]*$"))) << yaml["memory_limit"];
    EXPECT_TRUE(executable(root / "check/checker"));
    EXPECT_TRUE(linux_x86_64(slurp(root / "check/checker")));
    // The placeholder statement: a PDF whose cross-reference table points at its objects.
    std::string pdf = slurp(root / "statement/statement.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
    // Takes the last startxref in the file, where a PDF reader begins. Without one the function
    // returns here, as the offset that follows could not be read.
    std::size_t startxref = pdf.rfind("startxref\n");
    EXPECT_NE(startxref, std::string::npos);
    if (startxref == std::string::npos) return tests;
    std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    EXPECT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    // The table's heading gives its first object number and its count of entries. Six entries are
    // the free one at 0 and the five objects 1 to 5.
    int first = 0, count = 0;
    table >> first >> count;
    EXPECT_EQ(count, 6);
    std::string offset, generation, kind;
    table >> offset >> generation >> kind;  // the free entry
    for (int i = 1; i < count; ++i) {
        table >> offset >> generation >> kind;
        // At each offset the object's own heading must stand, such as "3 0 obj". The length
        // compared is the digits of the number and the six characters of " 0 obj".
        EXPECT_EQ(pdf.compare(std::stoul(offset), std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0) << i;
    }
    std::size_t length = pdf.find("/Length ");
    std::size_t stream = pdf.find("stream\n", length) + 7;
    // Counted from the first byte after "stream" and its line end, the declared length must lead
    // exactly to the line end before "endstream".
    EXPECT_EQ(pdf.compare(stream + std::stoul(pdf.substr(length + 8)), 10, "\nendstream"), 0);
    EXPECT_NE(pdf.find("(Task " + short_name(c) + ": a placeholder"), std::string::npos);
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    return tests;
}

std::vector<Packaged> dmoj_tests(const Contest& c, const fs::path& out) {
    const std::string name = short_name(c);
    fs::path root = out / name;
    std::set<std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        found.insert(fs::relative(e.path(), root).generic_string());
    // Three files and nothing else: the configuration, the archive and the checker's source.
    // Comparing whole sets catches stray files too.
    EXPECT_EQ(found, (std::set<std::string>{"init.yml", name + ".zip", c.checker + ".cpp"}));
    Yaml yaml = parse_yaml(slurp(root / "init.yml"));
    EXPECT_EQ(yaml.keys(), (std::set<std::string>{"archive", "checker", "test_cases"}));
    EXPECT_EQ(yaml["archive"], name + ".zip");
    const Yaml* checker = yaml.at("checker");
    EXPECT_TRUE(checker != nullptr && checker->is_map);
    // Returning no tests ends the check in order: the caller compares the number of tests with the
    // sets and stops there. The same holds for the null checks below.
    if (checker == nullptr) return {};
    EXPECT_EQ((*checker)["name"], "bridged");
    const Yaml* args = checker->at("args");
    EXPECT_TRUE(args != nullptr);
    if (args == nullptr) return {};
    EXPECT_EQ(args->keys(), (std::set<std::string>{"files", "lang", "type"}));
    EXPECT_EQ((*args)["files"], c.checker + ".cpp");
    EXPECT_EQ((*args)["lang"], "CPP20");
    EXPECT_EQ((*args)["type"], "default");
    EXPECT_TRUE(fs::is_regular_file(root / (*args)["files"])) << "the checker source is a plain file of the folder";
    // The archive's members are exactly the cases' files, read from it by their exact names.
    fs::path zip = root / (name + ".zip");
    // Listed and unpacked into a folder beside the package, which the test removes before it
    // compares two packagings.
    expect_zip_entries(zip, date);
    std::map<std::string, Member> members = zip_members(zip);
    fs::path unpacked = out / "unzipped";
    unzip_into(zip, unpacked);
    const Yaml* cases = yaml.at("test_cases");
    EXPECT_TRUE(cases != nullptr && cases->is_list);
    if (cases == nullptr) return {};
    std::vector<Expected> want = expected_tests(c);
    EXPECT_EQ(cases->list.size(), want.size());
    std::set<std::string> named;
    std::vector<Packaged> tests;
    for (std::size_t i = 0; i < cases->list.size() && i < want.size(); ++i) {
        const Yaml& t = cases->list[i];
        EXPECT_EQ(t.keys(), (std::set<std::string>{"in", "out", "points"}));
        EXPECT_GT(std::stoi(t["points"]), 0) << "a case of 0 points would stop the cases after it when it fails";
        EXPECT_TRUE(members.count(t["in"]) && members.count(t["out"])) << t["in"] << " " << t["out"];
        named.insert({t["in"], t["out"]});
        tests.push_back({unpacked / t["in"], unpacked / t["out"], want[i].sample});
    }
    // Each name in the cases was found in the archive above, so equal counts mean that the archive
    // holds no other member and that no file serves two purposes.
    EXPECT_EQ(named.size(), members.size()) << "every member a case's file";
    return tests;
}

std::vector<Packaged> sio2_tests(const Contest& c, const fs::path& out) {
    const std::string id = short_name(c);
    EXPECT_TRUE(std::regex_match(id, std::regex("^[A-Za-z]+$")));
    fs::path zip = out / (id + ".zip");
    std::set<std::string> top;
    // Has to come before the archive is unpacked, because the unpacked copy is put in this same
    // folder.
    for (const fs::directory_entry& e : fs::directory_iterator(out)) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{id + ".zip"}));
    expect_zip_entries(zip, date);
    std::map<std::string, Member> members = zip_members(zip);
    // Exactly one top folder, with explicit entries for it and in/, out/, prog/, doc/.
    for (std::string d : {"", "in/", "out/", "prog/", "doc/"}) EXPECT_TRUE(members.count(id + "/" + d)) << d;
    for (const auto& [n, m] : members) EXPECT_EQ(n.compare(0, id.size() + 1, id + "/"), 0) << n;
    EXPECT_TRUE(members.count(id + "/prog/" + id + "chk.cpp"));
    EXPECT_TRUE(members.count(id + "/doc/" + id + "zad.pdf"));
    EXPECT_TRUE(members.count(id + "/config.yml"));
    fs::path unpacked = out / "unzipped";
    unzip_into(zip, unpacked);
    Yaml config = parse_yaml(slurp(unpacked / id / "config.yml"));
    EXPECT_EQ(config.keys(), (std::set<std::string>{"title", "time_limit", "memory_limit"}));
    EXPECT_EQ(config["title"], title);
    EXPECT_TRUE(std::regex_match(config["time_limit"], std::regex("^[1-9][0-9]*$")));
    EXPECT_TRUE(std::regex_match(config["memory_limit"], std::regex("^[1-9][0-9]*$")));
    EXPECT_LE(std::stol(config["memory_limit"]), 262144);
    // Each input a test by the loader's patterns, with its output; group 0 the samples, then 1, 2, ...
    const std::regex test("^" + id + "(([0-9]+)([a-z]?[a-z0-9]*))\\.in$"), prefix("^([a-zA-Z_]+)\\d+[a-z]*\\.in$");
    // The file names below in/, without the folder: id.size() + 4 steps over "task" and "/in/".
    std::vector<std::string> inputs;
    for (const auto& [n, m] : members)
        if (n.rfind(id + "/in/", 0) == 0 && n.back() != '/') inputs.push_back(n.substr(id.size() + 4));
    // Sorted by the number in the name and then by the name, so task2.in comes before task10.in
    // and the list lines up with expected_tests.
    std::sort(inputs.begin(), inputs.end(), [](const std::string& a, const std::string& b) {
        auto number = [](const std::string& s) { return std::stoi(s.substr(s.find_first_of("0123456789"))); };
        return number(a) < number(b) || (number(a) == number(b) && a < b);
    });
    std::vector<Expected> want = expected_tests(c);
    EXPECT_EQ(inputs.size(), want.size());
    std::vector<Packaged> tests;
    for (std::size_t i = 0; i < inputs.size() && i < want.size(); ++i) {
        std::smatch m, p;
        // For task3.in the first pattern gives "3" as the test's name and as its group, and the
        // second gives the prefix "task". Both must match before their groups are used below.
        bool named = std::regex_match(inputs[i], m, test) && std::regex_match(inputs[i], p, prefix);
        EXPECT_TRUE(named) << "not a test by the loader's patterns: " << inputs[i];
        if (!named) continue;
        EXPECT_EQ(p[1], id) << "the prefix the loader takes from " << inputs[i];
        std::string group = m[2];
        EXPECT_TRUE(group == "0" || group[0] != '0') << "a group with a leading zero: " << inputs[i];
        EXPECT_EQ(group == "0", want[i].sample) << inputs[i];
        // With one sample at place 0, the secret set at place i must be in group i.
        if (!want[i].sample) {
            EXPECT_EQ(group, std::to_string(i)) << inputs[i];
        }
        // The output's name repeats everything behind the prefix, letters included, so it belongs
        // to this test and not merely to its group.
        std::string out_name = id + m[1].str() + ".out";
        EXPECT_TRUE(members.count(id + "/out/" + out_name)) << out_name;
        tests.push_back({unpacked / id / "in" / inputs[i], unpacked / id / "out" / out_name, want[i].sample});
    }
    return tests;
}

// Leads to the check of the contest's format; whatever is not one of the first three is taken for
// sio2.
std::vector<Packaged> tests_of(const Contest& c, const fs::path& out) {
    if (c.format == "kattis") return kattis_tests(c, out);
    if (c.format == "cms") return cms_tests(c, out);
    if (c.format == "dmoj") return dmoj_tests(c, out);
    return sio2_tests(c, out);
}

// Every file under a folder, by its path there, with its bytes.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    // Folders are recorded with a fixed text in place of bytes, so that an empty folder present in
    // one tree and absent from the other is noticed.
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).generic_string()] = e.is_regular_file() ? slurp(e.path()) : "(folder)";
    return out;
}

// An answer that is well formed but wrong for all the sets here. The number for numcheck differs
// from its four references.
std::string wrong_answer(const std::string& checker) {
    if (checker == "sightcheck") return "0 0\n";
    if (checker == "numcheck") return "123456789\n";
    return "99999\r\n";  // a count that cannot be held
}

// DMOJ's newline normalisation of the files it hands a checker (no binary_data).
std::string dmoj_normalised(const std::string& bytes) {
    // CR LF becomes LF, a lone CR becomes LF, and one more LF is added whatever the end: "3\r\nR
    // 1" becomes "3\nR 1\n". The packaged checker has to accept its files in this form.
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    return out + "\n";
}

// How each judge compiles what it takes as source. SIO2: the sinol
// makefiles' flags, with the warnings its workers make errors.
const std::string sio2_flags = "-Wall -O3 -static -std=c++17 -Wno-unused-result -Werror";
// DMOJ's CPP20 executor (init.yml's lang).
const std::string dmoj_flags = "-Wall -DONLINE_JUDGE -O2 -lm -march=native -std=c++20 -fmax-errors=5 -s";
// problemtools' C++.
const std::string kattis_flags = "-O2 -std=gnu++23 -static";
// CMS's C++17 for a contestant's source.
const std::string cms_flags = "-DEVAL -std=gnu++17 -O2 -pipe -static -s";

// The system calls a run made, as strace logs them; empty when strace is not there.
bool traced(const fs::path& log, std::string& calls) {
    calls = slurp(log);
    return !calls.empty();
}

// DMOJ's sandbox refuses a new process or thread and any file written but
// /dev/null: what in the log of the run would be refused.
std::string refused_by_dmoj(const std::string& calls) {
    std::istringstream lines(calls);
    std::string refused;
    // The first execve in the log is strace starting the checker itself and is let pass; a later
    // one would be the checker starting another program.
    int execs = 0;
    for (std::string line; std::getline(lines, line);) {
        bool exec = line.find("execve(") != std::string::npos;
        execs += exec ? 1 : 0;
        // clone3 needs a search of its own because "clone(" does not occur in it, while "fork("
        // finds vfork as well.
        bool process = line.find("clone(") != std::string::npos || line.find("clone3(") != std::string::npos ||
                       line.find("fork(") != std::string::npos || (exec && execs > 1);
        // An opening counts as writing when its flags ask for it, so files opened for reading,
        // such as the test's own, are not reported.
        bool writes = (line.find("open(") != std::string::npos || line.find("openat(") != std::string::npos ||
                       line.find("creat(") != std::string::npos) &&
                      (line.find("O_WRONLY") != std::string::npos || line.find("O_RDWR") != std::string::npos ||
                       line.find("O_CREAT") != std::string::npos) &&
                      line.find("\"/dev/null\"") == std::string::npos;
        if (process || writes) refused += line + "\n";
    }
    return refused;
}

// Packages a contest, checks its layout through tests_of and then works on the returned paths
// alone. The differences between the judges' command lines are confined to the function judge, so
// the later steps are written once for all formats.
TEST_P(Package, LoadsAndJudgesAsItsJudge) {
    const Contest& c = GetParam();
    place(c);
    e2e::Outcome o = package(c, "out");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.err, "");
    std::vector<Packaged> tests = tests_of(c, dir / "out");
    // An assertion inside a helper ends the helper and not this test, so the failure is asked for
    // here before the paths are used.
    if (HasFatalFailure()) return;
    std::vector<Expected> want = expected_tests(c);
    // Stops on a difference, since want is read below with the indices of tests.
    ASSERT_EQ(tests.size(), want.size());
    bool moves = c.checker.rfind("movecheck", 0) == 0;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        EXPECT_EQ(e2e::printable(slurp(tests[i].in)), e2e::printable(want[i].in)) << "test " << i;
        std::string answer = slurp(tests[i].answer);
        // For the other checkers the packaged answer is the reference itself. For the moves the
        // tool writes an answer of its own, so it is compared with what its solve command prints
        // for the packaged input.
        if (!moves) {
            EXPECT_EQ(e2e::printable(answer), e2e::printable(want[i].answer)) << "test " << i;
        } else {
            // In either mode, the reference's count and then an optimal list of moves.
            spill(dir / "solve" / ("zad" + task_of(c.checker) + ".dat"), slurp(tests[i].in));
            e2e::Outcome solved = jury({"solve", "--text", c.checker, "solve"});
            std::string optimal = has(c.options, "--lf") ? to_lf(solved.out) : solved.out;
            // The first line is also compared with the count written by hand in sets_of, so the
            // answer is not checked against the tool's own solver alone.
            std::string count = want[i].answer.substr(0, want[i].answer.find_first_of("\r\n"));
            EXPECT_EQ(answer.substr(0, answer.find_first_of("\r\n")), count) << "test " << i;
            EXPECT_EQ(e2e::printable(answer), e2e::printable(optimal)) << "test " << i;
        }
        if (has(c.options, "--lf")) {
            EXPECT_EQ(answer.find('\r'), std::string::npos);
        }
    }

    // The packaged checker as its judge runs it, on every test: the answer file accepted, a wrong answer rejected.
    fs::path wrong = dir / "wrong.txt";
    spill(wrong, wrong_answer(c.checker));
    fs::path feedback = dir / "feedback";
    fs::create_directories(feedback);
    // Given a test and an output, runs the packaged checker. The functions below capture by
    // reference what lives to the end of the test, and by value what is declared inside their
    // branch, such as validator and exe, which is gone by the time judge is called.
    std::function<Judged(const Packaged&, const fs::path&)> judge;
    const fs::path out = dir / "out";
    const std::string id = short_name(c);
    if (c.format == "kattis") {
        // problemtools runs the folder's build, then its run, both by their run bits.
        fs::path validator = out / id / "output_validators" / c.checker;
        e2e::Outcome built = program(validator / "build", {}, {}, validator);
        ASSERT_EQ(built.status, 0) << built.out << built.err;
        judge = [&, validator](const Packaged& t, const fs::path& answer) {
            // The contestant's output goes in on standard input and the other files as arguments.
            // The verdict is the exit status, 42 or 43; any other fails the test here, whatever
            // the caller does with the result.
            e2e::Outcome r = program(validator / "run", {t.in.string(), t.answer.string(), feedback.string() + "/"}, answer);
            EXPECT_TRUE(r.status == 42 || r.status == 43) << r.status << r.err;
            return Judged{r.status == 42, slurp(feedback / "judgemessage.txt")};
        };
    } else if (c.format == "cms") {
        // In a fresh sandbox of its own, holding the checker and the test's files by their fixed names.
        judge = [&](const Packaged& t, const fs::path& answer) {
            fs::path box = dir / "box";
            // Emptied before each run, so that no file of an earlier test can stand in for one
            // that is missing.
            fs::remove_all(box);
            fs::create_directories(box);
            fs::copy_file(out / id / "check/checker", box / "checker");
            // Gives the copy its run bit whatever the packaged file has; that file's own bit is
            // checked in cms_tests.
            fs::permissions(box / "checker", fs::perms::owner_all);
            spill(box / "input.txt", slurp(t.in));
            spill(box / "correct_output.txt", slurp(t.answer));
            spill(box / "user_output.txt", slurp(answer));
            e2e::Outcome r = program(box / "checker", {"input.txt", "correct_output.txt", "user_output.txt"}, {}, box);
            // The status is 0 for a wrong answer too: the verdict is the score on standard output,
            // and the message goes to standard error.
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.out == "1.0\n" || r.out == "0.0\n") << r.out;
            // The first line of standard error the contestant's message; no byte CMS refuses.
            std::string first = r.err.substr(0, r.err.find('\n'));
            EXPECT_TRUE(first == (r.out == "1.0\n" ? "translate:success" : "translate:wrong")) << r.err;
            for (unsigned char ch : r.err) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << e2e::printable(r.err);
            return Judged{r.out == "1.0\n", r.err};
        };
    } else if (c.format == "dmoj") {
        std::string exe = compiled(out / id / (c.checker + ".cpp"), dmoj_flags);
        ASSERT_FALSE(exe.empty());
        // Run where strace can follow it, as DMOJ's sandbox would refuse what it refuses.
        const bool strace = std::system("command -v strace >/dev/null 2>&1") == 0;
        judge = [&, exe, strace](const Packaged& t, const fs::path& answer) {
            // The input and the reference are normalised, while the contestant's output is handed
            // over as it was written.
            spill(dir / "dmoj.in", dmoj_normalised(slurp(t.in)));
            spill(dir / "dmoj.ans", dmoj_normalised(slurp(t.answer)));
            std::vector<std::string> args = {(dir / "dmoj.in").string(), answer.string(), (dir / "dmoj.ans").string()};
            fs::path log = dir / "calls.txt";
            // Removed first, so that the log read below is this run's and not an earlier one's.
            fs::remove(log);
            e2e::Outcome r;
            if (strace) {
                // Puts strace and its options in front of the program and its arguments. The -f
                // follows child processes, and the filter limits the log to the calls that
                // refused_by_dmoj looks for.
                args.insert(args.begin(), {"-f", "-qq", "-o", log.string(), "-e", "trace=process,open,openat,creat", exe});
                r = program("/usr/bin/strace", args);
            } else {
                r = program(exe, args);
            }
            EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.out;
            std::string calls;
            if (strace && traced(log, calls)) {
                EXPECT_EQ(refused_by_dmoj(calls), "") << "what DMOJ's sandbox refuses";
            }
            // Its feedback is decoded as UTF-8: printable ASCII passes.
            for (unsigned char ch : r.out) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << e2e::printable(r.out);
            return Judged{r.status == 0, r.out};
        };
    } else {
        // Taken from the copy that sio2_tests unpacked, so the source compiled is the one in the
        // archive.
        fs::path source = out / "unzipped" / id / "prog" / (id + "chk.cpp");
        std::string exe = compiled(source, sio2_flags);
        ASSERT_FALSE(exe.empty());
        judge = [&, exe](const Packaged& t, const fs::path& answer) {
            // The contestant's output comes second and the reference third, the other way round
            // from the CMS call above.
            e2e::Outcome r = program(exe, {t.in.string(), answer.string(), t.answer.string()});
            EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.out;
            // The verdict is read from the first line of the output, which must be exactly OK.
            return Judged{r.out.rfind("OK\n", 0) == 0, r.out};
        };
    }
    // Each test is judged twice: its own answer file must be accepted and the wrong answer
    // rejected. A checker that says the same to everything fails one of the two.
    for (const Packaged& t : tests) {
        Judged right = judge(t, t.answer);
        EXPECT_TRUE(right.accepted) << t.answer << ":\n" << right.detail;
        Judged bad = judge(t, wrong);
        EXPECT_FALSE(bad.accepted) << t.answer << ":\n" << bad.detail;
    }

    if (c.format == "kattis") {
        fs::path root = out / id;
        // The verifier's junk as a team's output: any exit but 42 or 43 is an error of the package.
        std::string binary;
        // A fixed start value makes the same 1000 bytes in each run, so a failure can be repeated.
        // The multiplication wraps in unsigned arithmetic, and the shift takes the bytes from
        // higher bits.
        for (unsigned x = 12345, i = 0; i < 1000; ++i) binary += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        for (const std::string& junk : {std::string(), std::string(1, '\0'), std::string("-1\n"), std::string("NaN\n"),
                                        std::string("inf\n"), std::string("1/0\n"), std::string("\x00\n"), binary,
                                        std::string("this is just some junk, ascii only\n")}) {
            spill(dir / "junk.txt", junk);
            // The verdict is not used; judge itself reports an exit status other than 42 or 43.
            for (const Packaged& t : tests) judge(t, dir / "junk.txt");
        }
        // The input validator: every packaged input valid, a broken one not.
        fs::path input = root / "input_validators" / c.checker;
        e2e::Outcome built = program(input / "build", {}, {}, input);
        ASSERT_EQ(built.status, 0) << built.err;
        for (const Packaged& t : tests) {
            // The validator takes no arguments here and reads the input from standard input; 42
            // means valid.
            e2e::Outcome r = program(input / "run", {}, t.in);
            EXPECT_EQ(r.status, 42) << t.in << ": " << r.out;
        }
        fs::path broken = dir / "broken.in";
        // For the sights, three heights are announced and two given; for the moves, the second row
        // has 1 twice and lacks 2, so it is no rearrangement of the first.
        spill(broken, c.checker == "sightcheck" ? "3\r\n1 2\r\n" : c.checker == "numcheck" ? "" : "3\r\n1 2 3\r\n1 1 3\r\n");
        e2e::Outcome r = program(input / "run", {}, broken);
        // numcheck reads no input: every input is valid to it.
        EXPECT_EQ(r.status, c.checker == "numcheck" ? 42 : 43) << r.out;
    }

    // The accepted solution of tasks 4 and 3 where the format keeps one,
    // built as that judge builds a submission: its output on every input
    // accepted by the packaged checker.
    if (moves && c.format != "dmoj") {
        // The solution lies in a place of its own in each format; for sio2 it is in the unpacked
        // archive, named after the task.
        fs::path source = c.format == "kattis" ? out / id / "submissions/accepted/optimal.cpp"
                          : c.format == "cms"  ? out / id / "sol/optimal.cpp"
                                               : out / "unzipped" / id / "prog" / (id + ".cpp");
        // A contestant's program, well under every judge's limit on a submission's source (64 KiB the least).
        ASSERT_TRUE(fs::is_regular_file(source)) << source;
        EXPECT_LT(fs::file_size(source), 8192u);
        // Built with the flags of the judge concerned, so a source that one judge's compiler
        // settings refuse fails in that format.
        std::string solver = compiled(source, c.format == "kattis" ? kattis_flags : c.format == "cms" ? cms_flags : sio2_flags);
        ASSERT_FALSE(solver.empty());
        for (const Packaged& t : tests) {
            // The solver runs as a submission does, from standard input to standard output, and
            // its output then goes through the packaged checker like any other answer.
            e2e::Outcome s = program(solver, {}, t.in);
            ASSERT_EQ(s.status, 0) << s.err;
            spill(dir / "solved.txt", s.out);
            Judged j = judge(t, dir / "solved.txt");
            EXPECT_TRUE(j.accepted) << t.in << ":\n" << e2e::printable(s.out).substr(0, 200) << "\n" << j.detail;
        }
    }

    // Read back, every package sound without a word about what the tool
    // wrote itself, by the contest's checker and by the truth.
    // Each archive read back too, known by its contents: DOMjudge's zip and DMOJ's archive alone.
    std::vector<fs::path> packages = {c.format == "sio2" ? out / (id + ".zip") : out / id};
    // A format may give more than one thing to read back. Each is validated and explained on its
    // own, with --sound and without.
    if (has(c.options, "--zip")) packages.push_back(out / (id + ".zip"));
    if (c.format == "dmoj") packages.push_back(out / id / (id + ".zip"));
    for (const fs::path& packaged : packages)
    for (bool sound : {false, true}) {
        std::vector<std::string> args = {"validate", c.checker, fs::relative(packaged, dir).string()};
        if (sound) args.insert(args.begin() + 1, "--sound");
        e2e::Outcome v = jury(args);
        EXPECT_EQ(v.status, 0) << v.out << v.err;
        std::size_t n = want.size();
        // The whole summary is looked for with its counts, so a test passed over or a warning
        // fails the check even though the status is 0.
        EXPECT_NE(v.out.find(std::to_string(n) + " tests: " + std::to_string(n) + " sound, 0 with warnings, 0 at fault"),
                  std::string::npos)
            << packaged << (sound ? " --sound:\n" : ":\n") << v.out;
        // Explained, each answer file as a contestant's output is accepted.
        args[0] = "explain";
        e2e::Outcome x = jury(args);
        EXPECT_EQ(x.status, 0) << x.out << x.err;
        // For explain, the packaged answer files serve as the contestant's outputs, so accepted
        // must be counted as often as there are tests.
        EXPECT_NE(x.out.find(std::to_string(n) + " tests: " + std::to_string(n) + " accepted"), std::string::npos)
            << packaged << ":\n" << x.out;
    }

    // The same sets give the same bytes.
    e2e::Outcome again = package(c, "again");
    ASSERT_EQ(again.status, 0) << again.out;
    std::error_code ec;
    // The unpacked copy was made by this test and not by the tool; left in place, it would be a
    // difference from the second packaging.
    fs::remove_all(out / "unzipped", ec);
    EXPECT_EQ(tree_of(out), tree_of(dir / "again"));
}

// Each format is run with all four checkers. The options are spread over the cases instead of
// being crossed with them, so that --sound and --lf both occur in each format, and --zip with
// kattis alone.
INSTANTIATE_TEST_SUITE_P(Kattis, Package, testing::Values(
    contest("kattis", "sightcheck"),
    contest("kattis", "movecheck4", {"--zip"}),
    contest("kattis", "movecheck3", {"--sound", "--lf"}),
    contest("kattis", "numcheck", {"--sound"})),
    ByName());

INSTANTIATE_TEST_SUITE_P(Cms, Package, testing::Values(
    contest("cms", "sightcheck", {"--sound"}),
    contest("cms", "movecheck4"),
    contest("cms", "movecheck3", {"--lf"}),
    contest("cms", "numcheck")),
    ByName());

INSTANTIATE_TEST_SUITE_P(Dmoj, Package, testing::Values(
    contest("dmoj", "sightcheck", {"--lf"}),
    contest("dmoj", "movecheck4", {"--sound"}),
    contest("dmoj", "movecheck3"),
    contest("dmoj", "numcheck")),
    ByName());

INSTANTIATE_TEST_SUITE_P(Sio2, Package, testing::Values(
    contest("sio2", "sightcheck"),
    contest("sio2", "movecheck4", {"--sound"}),
    contest("sio2", "movecheck3", {"--lf"}),
    contest("sio2", "numcheck")),
    ByName());

}  // namespace

namespace {

// What the tool refuses, before it writes anything.
struct Refusal {
    std::string name;
    std::vector<std::string> args;  // after "package"
    // Files placed in addition to task1_sets, which the test puts in place in any case.
    std::vector<e2e::File> more;    // beside the sets
    int status;
    std::string says;               // in standard output or error
    // False unless a row says otherwise; the rows that succeed and leave a package behind set it
    // to true.
    bool written = false;           // OUT holds a package afterwards
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Empty, because the harness sets up each run; the class only ties the rows to the test.
class Refused : public testing::TestWithParam<Refusal> {};

// Task 1's sets: 1 and 2 sound, 3 with a reference pair the wrong way round.
std::vector<e2e::File> task1_sets() {
    return {text("sets/1/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text("sets/1/zad1.kom", "1 3\r\n"),
            text("sets/2/zad1.dat", "4\r\n10 0 0 10\r\n"), text("sets/2/zad1.kom", "1 4\r\n")};
}
// The pair has its larger number first. It lies under bad/ and not under sets/, so just the rows
// that name that folder meet it.
const e2e::File fault_data = text("bad/3/zad1.dat", "5\r\n0 1 4 5 8\r\n"), fault_reference = text("bad/3/zad1.kom", "3 1\r\n");

// Builds the usual arguments for sightcheck with OUT last: cms, task and {"--zip", "sets"} give
// cms sightcheck --name task --zip sets -o out.
std::vector<std::string> named(std::string format, std::string name, std::vector<std::string> rest = {"sets"}) {
    std::vector<std::string> args = {format, "sightcheck", "--name", name};
    args.insert(args.end(), rest.begin(), rest.end());
    args.insert(args.end(), {"-o", "out"});
    return args;
}

// Also runs the rows that do write a package. The status and message are checked first, and then
// whether anything new was left must agree with the row.
TEST_P(Refused, WritesNothing) {
    const Refusal& r = GetParam();
    std::vector<e2e::File> files = task1_sets();
    files.insert(files.end(), r.more.begin(), r.more.end());
    std::vector<std::string> args = {"package"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    e2e::Outcome o = e2e::run({.name = r.name, .files = files, .args = args});
    EXPECT_EQ(o.status, r.status) << o.out << o.err;
    EXPECT_NE((o.out + o.err).find(r.says), std::string::npos) << "no \"" << r.says << "\" in\n" << o.out << o.err;
    std::set<std::string> placed;
    for (const e2e::File& f : files) {
        // Notes the folders above each file as well: sets/1/zad1.dat adds sets, sets/1 and itself,
        // because the listing after the run holds folders too.
        for (std::size_t slash = f.name.find('/'); slash != std::string::npos; slash = f.name.find('/', slash + 1))
            placed.insert(f.name.substr(0, slash));
        placed.insert(f.name);
    }
    bool wrote = false;
    // A single path that was not placed counts as something written. Changes inside a placed file
    // are not looked at here.
    for (const std::string& left : o.left) wrote = wrote || !placed.count(left);
    EXPECT_EQ(wrote, r.written) << "what is left differs from what was placed";
}

// Several rows stand right at a limit. 131073 bytes are one more than 128 KiB; 0.0004 s is 0.4 ms
// and rounds to 0, while 0.001 s is kept; 512 MiB are 524288 KiB, twice what sio2 holds. Kattis
// takes the same 0.0004 s with a note, having no field for it.
INSTANTIATE_TEST_SUITE_P(Refused, Refused, testing::Values(
    Refusal{"kattis_name_upper_case", named("kattis", "Task"), {}, 3, "kattis takes a short name of lower-case letters and digits"},
    Refusal{"cms_name_with_a_blank", named("cms", "a b"), {}, 3, "cms takes a short name of letters, digits, '_' and '-'"},
    Refusal{"dmoj_name_with_underscore", named("dmoj", "task_1"), {}, 3, "dmoj takes a short name"},
    Refusal{"sio2_name_with_a_digit", named("sio2", "task1"), {}, 3, "sio2 takes a short name of letters only"},
    Refusal{"no_name", {"kattis", "sightcheck", "sets", "-o", "out"}, {}, 3, "--name ID is needed"},
    Refusal{"set_at_fault", named("kattis", "task", {"sets", "bad"}), {fault_data, fault_reference}, 2,
            "fault: bad/3/zad1.kom: the reference pair a2 = 3, b2 = 1 is not within"},
    Refusal{"set_at_fault_forced", named("kattis", "task", {"--force", "sets", "bad"}), {fault_data, fault_reference}, 0,
            "warning: bad/3 is at fault, and packaged anyway (--force)", true},
    Refusal{"existing_out", named("cms", "task"), {text("out/kept.txt", "an earlier file")}, 3,
            "out exists and is not an empty folder"},
    Refusal{"out_a_file", named("cms", "task"), {text("out", "a file")}, 3, "out exists and is not an empty folder"},
    Refusal{"empty_out_taken", named("cms", "task"), {e2e::directory("out")}, 0, "cms package of sightcheck", true},
    Refusal{"two_sets_one_name", named("dmoj", "task", {"sets", "more"}),
            {text("more/01/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text("more/01/zad1.kom", "1 3\r\n"),
             text("more/1/zad1.dat", "5\r\n0 1 4 5 8\r\n"), text("more/1/zad1.kom", "1 3\r\n")},
            3, "more/01 and more/1 would get one name"},
    Refusal{"a_set_named_twice", named("sio2", "task", {"sets/1", "sets/2", "sets/1"}), {}, 3, "sets/1 is named twice"},
    Refusal{"samples_only", named("kattis", "task", {"--sample", "sets/1", "sets/1"}), {}, 3, "no set besides the samples"},
    Refusal{"not_a_set", named("kattis", "task", {"sets/none"}), {}, 3, "sets/none: not a folder"},
    Refusal{"sio2_memory_past_its_limit", named("sio2", "task", {"--memory-limit", "512", "sets"}), {}, 3,
            "jury package: sio2 holds limits in whole milliseconds and KiB, the memory at most 262144 KiB (256 MiB): its "
            "judge takes no memory limit of 512 MiB"},
    Refusal{"sio2_memory_far_past_its_limit", named("sio2", "task", {"--memory-limit", "9999999", "sets"}), {}, 3,
            "its judge takes no memory limit of 9999999 MiB"},
    Refusal{"sio2_time_rounding_to_0", named("sio2", "task", {"--time-limit", "0.0004", "sets"}), {}, 3,
            "jury package: sio2 holds limits in whole milliseconds and KiB, the memory at most 262144 KiB (256 MiB): a time "
            "limit of 0.0004 s rounds to 0"},
    Refusal{"cms_time_rounding_to_0", named("cms", "task", {"--time-limit", "0.0004", "sets"}), {}, 3,
            "jury package: cms holds limits in seconds with three decimals and whole MiB: a time limit of 0.0004 s rounds to 0"},
    Refusal{"cms_time_of_a_millisecond", named("cms", "task", {"--time-limit", "0.001", "sets"}), {}, 0,
            "cms package of sightcheck", true},
    Refusal{"kattis_time_not_held", named("kattis", "task", {"--time-limit", "0.0004", "sets"}), {}, 0,
            "note: the legacy format has no time limit", true},
    Refusal{"zip_for_kattis_only", named("cms", "task", {"--zip", "sets"}), {}, 3, "--zip is for kattis"},
    Refusal{"license_for_kattis_only", named("cms", "task", {"--license", "cc0", "sets"}), {}, 3,
            "--license and --rights-owner are for kattis"},
    Refusal{"rights_owner_for_kattis_only", named("sio2", "task", {"--rights-owner", "Jury", "sets"}), {}, 3,
            "--license and --rights-owner are for kattis"},
    Refusal{"license_unknown_to_kattis", named("kattis", "task", {"--license", "gpl", "sets"}), {}, 3,
            "--license takes one of unknown|public domain|cc0|cc by|cc by-sa|educational|permission"},
    Refusal{"no_submission_for_task_1", named("kattis", "task"), {}, 0,
            "note: the Kattis package still needs an accepted submission, which the verifier requires: give one with "
            "--submission FILE", true},
    Refusal{"submission_missing", named("kattis", "task", {"--submission", "none.cpp", "sets"}), {}, 3,
            "--submission none.cpp: cannot read it"},
    Refusal{"submission_named_as_the_tools", {"kattis", "movecheck4", "--name", "task", "--submission", "s/optimal.cpp",
                                              "moves", "-o", "out"},
            {text("moves/1/zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("moves/1/zad4.kom", "3\r\n"),
             text("s/optimal.cpp", "int main() {}\n")},
            3, "two submissions named optimal.cpp, the tool's own solution's name"},
    Refusal{"submission_past_the_code_limit", named("kattis", "task", {"--submission", "big.cpp", "sets"}),
            {text("big.cpp", std::string(131073, ' '))}, 3,
            "big.cpp: a submission above 128 KiB, the code size limit problemtools holds it to"},
    Refusal{"submission_name_kattis_refuses", named("kattis", "task", {"--submission=-x.cpp", "sets"}),
            {text("-x.cpp", "")}, 3, "a submission's name that problemtools refuses: -x.cpp"},
    Refusal{"submission_language_sio2_cannot_tell", named("sio2", "task", {"--submission", "sol.txt", "sets"}),
            {text("sol.txt", "")}, 3, "sol.txt: sio2 takes a solution whose extension names its language"},
    Refusal{"title_not_ascii", named("cms", "task", {"--title", "Zadanie \xC5\xBC", "sets"}), {}, 3, "--title takes"},
    Refusal{"numcheck_names_untold", {"cms", "numcheck", "--name", "task", "nums", "-o", "out"},
            {text("nums/1/input.txt", "1 2"), text("nums/1/answer.txt", "3")}, 3,
            "nums/1: no reference file (.ans, .out, .kom): name it with --reference"},
    Refusal{"numcheck_names_told", {"cms", "numcheck", "--name", "task", "--input", "input.txt", "--reference", "answer.txt",
                                    "nums", "-o", "out"},
            {text("nums/1/input.txt", "1 2"), text("nums/1/answer.txt", "3")}, 0, "cms package of numcheck", true},
    Refusal{"names_for_numcheck_only", named("cms", "task", {"--input", "x.in", "sets"}), {}, 3,
            "--input and --reference name numcheck's files"},
    Refusal{"reference_with_a_note", {"kattis", "movecheck4", "--name", "task", "moves", "-o", "out"},
            {text("moves/1/zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("moves/1/zad4.kom", "3\r\nand a note\r\n")}, 0,
            "warning: moves/1/zad4.kom: byte 3 (line 2, column 1): text after the last number read, never looked at: "
            "\"and a note\\r\\n\"", true},
    Refusal{"answer_file_optimal_with_sound", {"kattis", "movecheck4", "--sound", "--name", "task", "moves", "-o", "out"},
            {text("moves/1/zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n"), text("moves/1/zad4.kom", "3\r\nand a note\r\n")}, 0,
            "kattis package of movecheck4", true},
    Refusal{"platform_unknown", named("cms", "task", {"--platform", "macos", "sets"}), {}, 3,
            "--platform takes one of linux|windows"},
    Refusal{"help", {"--help"}, {}, 0, "usage: jury package FORMAT CHECKER"},
    Refusal{"help_short", {"kattis", "-h"}, {}, 0, "usage: jury package FORMAT CHECKER"}),
    ByName());

}  // namespace

namespace {

// On a terminal, a count of the tests done on standard error once there
// are more than a few; never for a few.
TEST(Progress, CountsOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give the run a terminal";
    e2e::Folder folder;
    fs::path dir = folder.path();
    // Seven equal sets, so that the folder is above the number from which progress is shown, and
    // its first three are not.
    for (int i = 1; i <= 7; ++i) {
        spill(dir / "many" / std::to_string(i) / "zad4.dat", "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n");
        spill(dir / "many" / std::to_string(i) / "zad4.kom", "3\r\n");
    }
    const char* jury = std::getenv("CHECKER");
    ASSERT_NE(jury, nullptr);
    // The second text holds three paths. It goes into the command unquoted, so that the shell
    // splits it into three arguments.
    for (const char* path : {"many", "many/1 many/2 many/3"}) {
        // script runs the command on a terminal of its own and passes the output on. The program's
        // path is made absolute because the shell changes folder first, and the typescript goes to
        // /dev/null.
        std::string seen = shell("cd " + quoted(dir) + " && script -qec \"" + fs::absolute(jury).string() +
                                 " validate movecheck4 " + path + "\" /dev/null");
        bool many = std::string(path) == "many";
        // The carriage return in front shows that each count is written over the one before. For
        // the three sets the same text must be absent, and so must " of " anywhere in the output.
        EXPECT_EQ(seen.find("\r1 of 7 tests") != std::string::npos, many) << e2e::printable(seen);
        EXPECT_EQ(seen.find("\r7 of 7 tests") != std::string::npos, many) << e2e::printable(seen);
        EXPECT_EQ(seen.find(" of ") != std::string::npos, many) << e2e::printable(seen);
        EXPECT_NE(seen.find(many ? "7 tests: 7 sound" : "3 tests: 3 sound"), std::string::npos) << e2e::printable(seen);
    }
}

}  // namespace

namespace {

// A stored zip written here, apart from the tool's writer: a member's
// bytes, and a size to declare in its place when `lie` is set.
struct Raw {
    std::string name, bytes;
    // Zero stands for the member's true size, so a size of 0 cannot be declared for a member that
    // has bytes.
    std::uint32_t lie = 0;
};
std::string raw_zip(const std::vector<Raw>& members) {
    // Writes a number low byte first, as zip headers hold them: 10 in two bytes becomes 0A 00.
    auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    auto crc = [](const std::string& b) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char x : b) {
            c ^= x;
            // One step of CRC-32 for each bit. 0u - (c & 1) is all ones when the lowest bit is set
            // and zero otherwise, so the polynomial is mixed in without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        return ~c;
    };
    std::string out, central;
    for (const Raw& m : members) {
        // The declared size goes into both headers, while the checksum and the bytes stay the true
        // ones. The offset is where this member's local header begins, so it must be taken before
        // anything is added to out.
        std::uint32_t size = m.lie ? m.lie : static_cast<std::uint32_t>(m.bytes.size()), offset = static_cast<std::uint32_t>(out.size());
        put(out, 0x04034b50, 4), put(out, 10, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 4);
        put(out, crc(m.bytes), 4), put(out, size, 4), put(out, size, 4), put(out, static_cast<std::uint32_t>(m.name.size()), 2),
            put(out, 0, 2);
        out += m.name + m.bytes;
        // The directory entry is collected in a string of its own, because the directory can be
        // written only after the last member's bytes.
        put(central, 0x02014b50, 4), put(central, 10, 2), put(central, 10, 2), put(central, 0, 2), put(central, 0, 2);
        put(central, 0, 4), put(central, crc(m.bytes), 4), put(central, size, 4), put(central, size, 4);
        put(central, static_cast<std::uint32_t>(m.name.size()), 2), put(central, 0, 2), put(central, 0, 2), put(central, 0, 2);
        put(central, 0, 2), put(central, 0, 4), put(central, offset, 4);
        central += m.name;
    }
    // The directory's place is noted before it is added; the closing record needs it, along with
    // the directory's size and the count of members given twice.
    std::uint32_t start = static_cast<std::uint32_t>(out.size());
    out += central;
    put(out, 0x06054b50, 4), put(out, 0, 2), put(out, 0, 2), put(out, static_cast<std::uint32_t>(members.size()), 2);
    put(out, static_cast<std::uint32_t>(members.size()), 2), put(out, static_cast<std::uint32_t>(central.size()), 4);
    put(out, start, 4), put(out, 0, 2);
    return out;
}

// A small sio2 archive with one sound test under the given top folder. The folders come first, so
// places 3 and 4 are the input and the output, which one row takes without the folders.
std::vector<Raw> sio2_members(const std::string& top) {
    return {{top + "/", ""}, {top + "/in/", ""}, {top + "/out/", ""},
            {top + "/in/" + top + "1.in", "5\r\n0 1 4 5 8\r\n"}, {top + "/out/" + top + "1.out", "1 3\r\n"}};
}

// A package made to mislead the reading: it ends with a line for each
// test or a reason it is not read, and nothing outside is read or written.
struct Hostile {
    std::string name;
    std::vector<e2e::File> files;  // in pkg/ unless named otherwise
    std::string path;              // what is validated
    int status;
    // Pieces of standard output, each of which must occur; standard error is not searched.
    std::vector<std::string> says;
};
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
class Misleading : public testing::TestWithParam<Hostile> {};

TEST_P(Misleading, IsReadSafely) {
    const Hostile& h = GetParam();
    std::vector<e2e::File> files = h.files;
    // A good input placed beside pkg. A package that points to it gets no file error from the
    // system, so the refusal in the output has to come from the tool's own rule.
    files.push_back(text("outside.in", "5\r\n0 1 4 5 8\r\n"));
    e2e::Outcome o = e2e::run({.name = h.name, .files = files, .args = {"validate", "sightcheck", h.path}});
    EXPECT_EQ(o.status, h.status) << o.out << o.err;
    for (const std::string& s : h.says) EXPECT_NE(o.out.find(s), std::string::npos) << "no \"" << s << "\" in\n" << o.out;
    std::set<std::string> placed = {"pkg"};
    // Adds each leading part of a name up to the next slash and then the whole name: pkg/data/x
    // gives pkg, pkg/data and pkg/data/x.
    for (const e2e::File& f : files)
        for (std::size_t at = 0; at != std::string::npos; at = f.name.find('/', at + 1))
            placed.insert(f.name.substr(0, f.name.find('/', at + 1)));
    for (const std::string& left : o.left) EXPECT_TRUE(placed.count(left)) << "written: " << left;
}

std::string deflated_zip() {
    e2e::Folder f;
    // The thousand blanks make compression worthwhile, since zip stores a member that deflating
    // would not shrink. The row needs a member that really is compressed.
    spill(fs::path(f.path()) / "task/in/task1.in", std::string(1000, ' ') + "5 0 1 4 5 8");
    spill(fs::path(f.path()) / "task/out/task1.out", "1 3");
    shell("cd " + quoted(fs::path(f.path())) + " && zip -q -r -9 z.zip task");
    return slurp(fs::path(f.path()) / "z.zip");
}

std::string kattis_deflated_zip() {
    e2e::Folder f;
    spill(fs::path(f.path()) / "problem.yaml", "name: x\n");
    spill(fs::path(f.path()) / "data/secret/01.in", std::string(1000, ' ') + "5 0 1 4 5 8");
    spill(fs::path(f.path()) / "data/secret/01.ans", "1 3");
    // Packs problem.yaml and data themselves and no folder around them, so that problem.yaml
    // stands at the top, by which the archive is known as a Kattis one.
    shell("cd " + quoted(fs::path(f.path())) + " && zip -q -r -9 z.zip problem.yaml data");
    return slurp(fs::path(f.path()) / "z.zip");
}

// The status is 3 in the rows where something could not be read, even beside tests that were read,
// and 0 in the others. The sio2_stored row uses the same members as its neighbours without a
// defect, which shows that they fail for their defect and not for the way raw_zip writes.
INSTANTIATE_TEST_SUITE_P(Hostile, Misleading, testing::Values(
    Hostile{"kattis_group_linked_to_its_parent",
            {text("pkg/problem.yaml", "name: x\n"), text("pkg/data/secret/01.in", "5 0 1 4 5 8"),
             text("pkg/data/secret/01.ans", "1 3"), e2e::link("pkg/data/secret/loop", "..")},
            "pkg", 0, {"pkg: secret/01: ok", "1 test: 1 sound"}},
    Hostile{"dmoj_names_outside_the_folder",
            {text("pkg/init.yml", "test_cases:\n- {in: ../outside.in, out: /etc/passwd, points: 1}\n- in: a/../../outside.in\n")},
            "pkg", 3, {"pkg: ../outside.in: cannot read: no file ../outside.in", "pkg: a/../../outside.in: cannot read",
                       "2 tests: 0 sound, 0 with warnings, 0 at fault, 2 not read"}},
    Hostile{"dmoj_archive_outside_the_folder", {text("pkg/init.yml", "archive: ../outside.in\ntest_cases:\n- {in: 1.in, out: 1.out}\n")},
            "pkg", 3, {"pkg: cannot read: dmoj package: ../outside.in: cannot be read"}},
    Hostile{"sio2_folder_leaving_the_archive", {text("pkg.zip", raw_zip(sio2_members("..")))}, "pkg.zip", 3,
            {"pkg.zip: cannot read: sio2 package: a folder name that leaves the archive"}},
    Hostile{"sio2_member_past_the_end", {text("pkg.zip", raw_zip({{"task/", ""}, {"task/in/", ""}, {"task/out/", ""},
                                                                   {"task/in/task1.in", "5 0 1 4 5 8", 0x7FFFFFF0}}))},
            "pkg.zip", 3, {"pkg.zip: cannot read: sio2 package: task/in/task1.in: its bytes lie outside the archive"}},
    Hostile{"sio2_without_directory_entries", {text("pkg.zip", raw_zip({sio2_members("task")[3], sio2_members("task")[4]}))},
            "pkg.zip", 3, {"pkg.zip: cannot read: sio2 package: no top folder with in/ and out/ entries"}},
    Hostile{"sio2_compressed", {text("pkg.zip", deflated_zip())}, "pkg.zip", 3,
            {"a compressed member (only stored ones are read)"}},
    Hostile{"sio2_stored", {text("pkg.zip", raw_zip(sio2_members("task")))}, "pkg.zip", 0,
            {"pkg.zip: 1: ok", "1 test: 1 sound"}},
    // Each zip known by its own contents, whatever its name; one it cannot read names the format it was taken for.
    Hostile{"kattis_zip", {text("pkg.bin", raw_zip({{"problem.yaml", "name: x\n"}, {"data/secret/01.in", "5 0 1 4 5 8"},
                                                    {"data/secret/01.ans", "1 3"}, {"data/secret/g/01.ans", "1 3"}}))},
            "pkg.bin", 3, {"pkg.bin: secret/01: ok", "pkg.bin: secret/g/01: cannot read: an answer file without its 01.in"}},
    Hostile{"kattis_zip_member_leaving_it", {text("pkg.zip", raw_zip({{"problem.yaml", ""}, {"data/../../x.in", "5 0 1 4 5 8"},
                                                                     {"data/../../x.ans", "1 3"}}))},
            "pkg.zip", 3, {"pkg.zip: ../../x: cannot read: a member's name that leaves the archive"}},
    Hostile{"dmoj_archive", {text("pkg.zip", raw_zip({{"2.in", "5 0 1 4 5 8"}, {"2.out", "1 3"}, {"10.in", "5 0 1 4 5 8"},
                                                     {"10.out", "3 1"}, {"11.in", "5 0 1 4 5 8"}}))},
            "pkg.zip", 3, {"pkg.zip: 2.in: ok\npkg.zip: 10.in: fault: pkg.zip:10.out: the reference pair",
                           "pkg.zip: 11.in: cannot read: no 11.out in the archive"}},
    Hostile{"zip_of_no_package", {text("pkg.zip", raw_zip({{"notes.txt", "x"}}))}, "pkg.zip", 3,
            {"pkg.zip: cannot read: a zip archive of no package the tool reads"}},
    Hostile{"kattis_zip_compressed", {text("pkg.zip", kattis_deflated_zip())}, "pkg.zip", 3,
            {"pkg.zip: cannot read: kattis package: ", "a compressed member (only stored ones are read)"}}),
    ByName());

}  // namespace

namespace {

// Text after a reference's count: no word of it where it is a well-formed
// answer, as the packages' answer files are, in validate, in explain and in
// a judge's message; any other text keeps its warning.
TEST(Reference, AnAnswerAfterItsCountIsNoNoise) {
    struct Row {
        const char* name;
        std::string reference;
        bool warned;
    };
    // Three moves to match the count 3. It is the contestant's output in all the rows; just the
    // reference changes.
    const std::string data = "5\r\n3 1 4 5 2\r\n4 2 1 3 5\r\n", answer = "3\r\nR 1\r\nR 3\r\nR 5\r\n";
    // The text after the count must have the form of an answer from its first move to its last for
    // the warning to be absent. Whether the moves reach the target does not matter, but a missing
    // move, a foreign letter or an empty line more does.
    for (const Row& r : {Row{"an_optimal_answer", answer, false},
                         Row{"another_tasks_letter", "3\r\nL 4\r\nR 3\r\nK 5\r\n", true},
                         Row{"a_well_formed_answer_that_misses", "3\r\nL 4\r\nR 3\r\nR 1\r\n", false},
                         Row{"a_note", "3\r\nand a note\r\n", true},
                         Row{"an_answer_and_a_line_more", answer + "\r\n", true},
                         Row{"fewer_moves_than_its_count", "3\r\nR 1\r\nR 3\r\n", true},
                         Row{"text_after_a_move", "3\r\nR 1 x\r\nR 3\r\nR 5\r\n", true}}) {
        std::vector<e2e::File> files = {text("zad4.dat", data), text("zad4.kom", r.reference), text("zad4.res", answer),
                                        e2e::directory("fb")};
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"validate", "movecheck4", "."}, {"validate", "--sound", "movecheck4", "."},
              {"explain", "movecheck4", "."}, {"explain", "--sound", "--text", "movecheck4", "."}}) {
            e2e::Outcome o = e2e::run({.name = r.name, .files = files, .args = args});
            // A warning does not change the status, so the output has to be searched to tell the
            // rows apart.
            EXPECT_EQ(o.status, 0) << r.name << " " << args[0] << ":\n" << o.out << o.err;
            // The path has ./ in front because the set was named as "."; the judge below is given
            // the bare file name and repeats that.
            EXPECT_EQ(o.out.find("warning: ./zad4.kom") != std::string::npos, r.warned) << r.name << ":\n" << o.out;
        }
        for (const char* mode : {"--bytes", "--sound"}) {
            e2e::Outcome o = e2e::run({.name = r.name, .files = files,
                                       .args = {"kattis", mode, "movecheck4", "zad4.dat", "zad4.kom", "fb/"},
                                       .score_file = "fb/judgemessage.txt", .input_file = "zad4.res"});
            // Either verdict will do: this test is about the message in the feedback folder.
            EXPECT_TRUE(o.status == 42 || o.status == 43) << r.name << " " << o.status << o.err;
            ASSERT_TRUE(o.score.has_value()) << r.name;
            EXPECT_EQ(o.score->find("warning: zad4.kom") != std::string::npos, r.warned) << r.name << ":\n" << *o.score;
        }
    }
}

}  // namespace

namespace {

// The organiser's solutions, each where its format keeps accepted ones;
// DMOJ's folder keeps none, and says so.
TEST(Submissions, GoWhereEachFormatKeepsThem) {
    struct Row {
        std::string format;
        std::vector<std::string> paths;  // under OUT, with the solutions' bytes in order (a zip's members: ZIP:MEMBER)
        std::string says;
    };
    const std::vector<std::string> solutions = {"int main() {}\n", "print(1)\n"};
    // The paths stand in the order of the solutions. In sio2 the files are renamed after the task,
    // the second with a 2 added, while their extensions stay.
    for (const Row& r : {Row{"kattis", {"task/submissions/accepted/sol.cpp", "task/submissions/accepted/two.py"}, ""},
                         Row{"cms", {"task/sol/sol.cpp", "task/sol/two.py"}, "note: sol/ holds the accepted solutions"},
                         Row{"sio2", {"task.zip:task/prog/task.cpp", "task.zip:task/prog/task2.py"}, ""},
                         Row{"dmoj", {}, "note: DMOJ's problem folder keeps no solutions: submit them on the site"}}) {
        std::vector<e2e::File> files = task1_sets();
        files.push_back(text("mine/sol.cpp", solutions[0]));
        files.push_back(text("mine/two.py", solutions[1]));
        e2e::Folder folder;
        fs::path dir = folder.path();
        for (const e2e::File& f : files) spill(dir / f.name, f.content);
        e2e::Outcome o = e2e::run({.name = r.format, .args = {"package", r.format, "sightcheck", "--name", "task",
                                                              "--submission", "mine/sol.cpp", "--submission", "mine/two.py",
                                                              "sets", "-o", "out"},
                                   .dir = dir.string()});
        ASSERT_EQ(o.status, 0) << o.out << o.err;
        // An empty text is found in any output, so the rows without a note pass here.
        EXPECT_NE(o.out.find(r.says), std::string::npos) << r.format << ":\n" << o.out;
        EXPECT_EQ(o.out.find("still needs an accepted submission"), std::string::npos) << o.out;
        for (std::size_t i = 0; i < r.paths.size(); ++i) {
            std::string path = r.paths[i];
            std::size_t colon = path.find(':');
            if (colon != std::string::npos) {
                // Unpacked beside out, and the path is rewritten to lead there from out, so that
                // one comparison serves folders and archives. The archive is unpacked again for
                // its second member.
                unzip_into(dir / "out" / path.substr(0, colon), dir / "unzipped");
                path = "../unzipped/" + path.substr(colon + 1);
            }
            EXPECT_EQ(slurp(dir / "out" / path), solutions[i]) << r.format << ": " << r.paths[i];
        }
    }
}

// The uuid of a name longer than one block of its hash, as Python's uuid.uuid5 gives it.
TEST(Submissions, UuidOfALongName) {
    e2e::Folder folder;
    fs::path dir = folder.path();
    for (const e2e::File& f : task1_sets()) spill(dir / f.name, f.content);
    // The hash behind a version 5 uuid is SHA-1, which works on blocks of 64 bytes; a name of 200
    // letters spreads over several.
    e2e::Outcome o = e2e::run({.name = "uuid", .args = {"package", "kattis", "sightcheck", "--name", std::string(200, 'a'),
                                                        "sets", "-o", "out"},
                               .dir = dir.string()});
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    // The line ends on both sides make sure that the uuid is the whole value of a line.
    EXPECT_NE(slurp(dir / "out" / std::string(200, 'a') / "problem.yaml").find("\nuuid: 10880ba8-057d-5ddb-9bb0-9a1910096c39\n"),
              std::string::npos);
}

}  // namespace

namespace {

// The system of a bundle's program: Linux x86-64 for the judges that run
// only there, whichever system makes it; this tool's own for testlib and
// ejudge; --platform another, from a tool that carries it (a release's),
// else refused with the reason.
TEST(Platform, ProgramsForTheJudgesSystem) {
    e2e::Folder folder;
    fs::path dir = folder.path();
    // Runs in the same folder each time and writes to the same name, which is why the file is
    // removed after each bundle.
    auto bundle = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "bundle");
        return e2e::run({.name = "bundle", .args = std::move(args), .dir = dir.string()});
    };
    for (const char* judge : {"kattis", "cms", "sio2", "testlib", "ejudge"}) {
        // Without --platform the result must be a Linux program for all five judges. For testlib
        // and ejudge, which follow the tool's own system, this holds when the tool under test is
        // itself a Linux one.
        e2e::Outcome o = bundle({"--form", "exe", judge, "movecheck4", "-o", "made"});
        ASSERT_EQ(o.status, 0) << judge << ": " << o.err;
        EXPECT_TRUE(linux_x86_64(slurp(dir / "made"))) << judge;
        fs::remove(dir / "made");
        o = bundle({"--platform", "linux", "--form", "exe", judge, "movecheck4", "-o", "made"});
        ASSERT_EQ(o.status, 0) << judge << ": " << o.err;
        EXPECT_TRUE(linux_x86_64(slurp(dir / "made"))) << judge;
        fs::remove(dir / "made");
        // Two outcomes are right, depending on the build of the tool. If it carries a Windows
        // program, that is what must be written; if not, it must refuse with this message and
        // leave no file.
        o = bundle({"--platform", "windows", "--form", "exe", judge, "movecheck4", "-o", "made"});
        if (o.status == 0) {
            EXPECT_TRUE(windows_x86_64(slurp(dir / "made"))) << judge;
        } else {
            EXPECT_EQ(o.status, 3);
            EXPECT_EQ(o.err, "jury bundle: this build of the tool carries no windows program (a release's carries both): give "
                             "--platform linux, or make it with the tool built for windows\n");
            EXPECT_FALSE(fs::exists(dir / "made"));
        }
        fs::remove(dir / "made");
    }
    // An unknown system is refused with the list of known ones, apart from the case above where
    // the system is known but its program is not carried.
    e2e::Outcome o = bundle({"--platform", "vms", "cms", "movecheck4", "-o", "made"});
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find("--platform takes one of linux|windows"), std::string::npos) << o.err;
}

}  // namespace
