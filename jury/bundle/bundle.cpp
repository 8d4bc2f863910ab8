/*
 * Makes a checker for one judge, either as a ready copy of a program or as one C++ source. For a
 * program, made_program() writes the judge, checker and options into a fixed slot of the copy's
 * bytes, and bundled() reads the same slot back from memory when the copy runs. For a source,
 * single_source() joins the embedded texts in dependency order and ends them with a main that
 * names the same judge, checker and options. bundle_command() drives both from the command line:
 * it checks the words, picks the form and output name, then writes the result. Writer and reader
 * share the slot layout, so a change to one needs the same change to the other.
 */
#include "bundle.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checkers.h"
#include "judges.h"
#include "names.h"
#include "process.h"
#include "text.h"
#include "tool.h"

namespace jury {

namespace {

// A copy of the tool is made a bundle by writing its judge and checker
// after this mark in the copy's bytes. The mark is looked for as it stands
// in memory, so its text appears once in the program.
constexpr std::size_t config_size = 64;
// Must equal the length of the mark's text: the byte 0x7F and the 11 characters after it. The
// setting starts right behind it, at offset 12 of the slot.
constexpr std::size_t mark_size = 12;
// Volatile makes the program load these bytes at run time. Without it the compiler could assume
// the initial text and miss what was written into a copy. The bytes after the mark start as zeros.
volatile char bundle_config[config_size] = "\x7FJURYBUNDLE:";

// Copies byte by byte because the slot is volatile, and keeps all 64 bytes, zeros included, so the
// result can be searched for in a program file.
std::string config_bytes() {
    std::string bytes(config_size, '\0');
    for (std::size_t i = 0; i < config_size; ++i) bytes[i] = bundle_config[i];
    return bytes;
}

// A file that cannot be opened gives false, but an empty one gives true with empty bytes, so a
// caller that needs content must test for that itself.
bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(sys::path_of(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return in.good() || in.eof();
}

}  // namespace

const char validator_build[] = "#!/bin/sh\n# Nothing to build: run is the validator.\nexit 0\n";

// Used only when no platform was asked for.
std::string default_platform(const std::string& judge) {
    return judge == "testlib" || judge == "ejudge" ? own_platform() : "linux";
}

// Fills `program` with the bytes of a program for the platform, its slot set. A carried program is
// preferred, even for the tool's own platform; the tool's own file is the fallback. On false,
// `error` holds the reason and `program` may hold bytes without a setting, so it must not be
// written out.
bool made_program(const std::string& judge, const std::string& checker, const std::vector<std::string>& options,
                  std::string& program, std::string& error, const std::string& asked) {
    const std::string platform = asked.empty() ? default_platform(judge) : asked;
    // The words a bundle is made with: its judge, its checker, then the tool's options.
    std::string setting = judge + " " + checker;
    for (const std::string& o : options) setting += " " + o;
    // The slot leaves 64 - 12 = 52 bytes and the test allows 51, so at least one zero stays behind
    // the setting for bundled() to stop at. "testlib movecheck4 --bytes" takes 26.
    if (setting.size() >= config_size - mark_size) {
        error = "too many options for a bundle";
        return false;
    }
    // The whole slot as this process holds it, not just the mark, is what is searched for below,
    // so only a slot with the same 64 bytes matches.
    std::string config = config_bytes();
    std::size_t at = std::string::npos;
    if (std::string_view carried = carried_program(platform); !carried.empty()) {
        program.assign(carried);
        at = program.find(config);
        // A second match would leave it open which slot the copy reads at run time, so exactly one
        // is required.
        if (at == std::string::npos || program.find(config, at + 1) != std::string::npos) {
            error = "the " + platform + " program this tool carries holds no single bundle mark";
            return false;
        }
    } else if (platform == own_platform()) {
        if (!read_file(sys::program_file(), program) || program.empty()) {
            error = "cannot read this program's own file";
            return false;
        }
        // Its own mark: the one outside the programs it carries.
        std::vector<std::pair<std::size_t, std::size_t>> blocks;
        // Each carried program lies in this file as one run of bytes and may have a slot of its
        // own; its range is kept as start and one past the end.
        for (const char* other : {"linux", "windows"})
            if (std::string_view c = carried_program(other); !c.empty())
                if (std::size_t from = program.find(c); from != std::string::npos) blocks.push_back({from, from + c.size()});
        std::size_t marks = 0;
        for (std::size_t m = program.find(config); m != std::string::npos; m = program.find(config, m + 1)) {
            bool inside = std::any_of(blocks.begin(), blocks.end(), [m](auto r) { return m >= r.first && m < r.second; });
            if (!inside) {
                at = m;
                ++marks;
            }
        }
        // With exactly one mark counted, `at` is that mark; with none it is still npos and must
        // not reach the replace below.
        if (marks != 1) {
            error = "this program holds no single bundle mark (is it itself a bundle?)";
            return false;
        }
    } else {
        error = "this build of the tool carries no " + platform + " program (a release's carries both): give --platform " +
                own_platform() + ", or make it with the tool built for " + platform;
        return false;
    }
    // Replaces as many bytes as it writes, so the file keeps its length and every offset in it
    // stays valid.
    program.replace(at + mark_size, setting.size(), setting);
    return true;
}

namespace {

// Sets the mode to 0755 after the bytes are written. A failure of either step gives false, and the
// error_code keeps permissions() from throwing.
bool write_executable(const std::filesystem::path& path, const std::string& bytes) {
    if (!write_file(path.string(), bytes)) return false;
    std::error_code ec;
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                           perms::others_exec, ec);
    return !ec;
}

// Gives null for a path that is not embedded; callers must test for it.
const char* text_of(const std::string& path) {
    for (std::size_t i = 0; i < source_count; ++i)
        if (path == source_texts[i].path) return source_texts[i].text;
    return nullptr;
}

int misuse(const std::string& why) {
    std::fprintf(stderr, "%s\n", clamp(usage_error(command::bundle, why)).c_str());
    return status::could_not_run;
}

}  // namespace

// Gives false, leaving the arguments untouched, when the slot holds fewer than two words, as in a
// tool that is no bundle. "kattis numcheck --sound" gives judge kattis, checker numcheck and the
// one option --sound.
bool bundled(std::string& judge, std::string& checker, std::vector<std::string>& options) {
    std::string config = config_bytes();
    std::string setting = config.substr(mark_size, config.find('\0', mark_size) - mark_size);
    std::vector<std::string> words;
    for (std::size_t at = 0; at < setting.size();) {
        // The last word has no space after it; min() turns npos into the end of the setting, and
        // the step past it ends the loop.
        std::size_t space = std::min(setting.find(' ', at), setting.size());
        words.push_back(setting.substr(at, space - at));
        at = space + 1;
    }
    if (words.size() < 2) return false;
    judge = words[0];
    checker = words[1];
    options.assign(words.begin() + 2, words.end());
    return true;
}

namespace {

// The sources of one checker and its check, each after what it uses: the
// platform layer, the fast ways, the checker, the engine, the task's truth
// and the check.
std::string checker_sources(const Checker& checker) {
    std::string name = checker.name;
    std::string out;
    // These lines must come before the sources, since a macro acts only on the text after it. A
    // task of "4" defines MOVECHECK_BUILD as task4.
    if (checker.task)
        out += std::string("#define MOVECHECK_TASK \"") + checker.task + "\"\n#define MOVECHECK_BUILD task" + checker.task +
               "\n#define MOVECHECK_FRONT \"" + checker.front + "\"\n#define MOVECHECK_BACK \"" + checker.back + "\"\n";
    std::vector<std::string> files = {"platform/sys.h",      "platform/process.h",  "platform/os.h",
                                      "platform/binding.h",  "platform/causes.h",   "platform/source.h",
                                      "platform/large_files.h", "platform/sys.cpp", "platform/causes.cpp",
                                      "platform/source.cpp", "platform/command_line.cpp"};
    // The fast ways the checkers share.
    const std::vector<std::string> fast_files = {"fast/width.h", "fast/bits.h",    "fast/digits.h",  "fast/blocks.h",
                                                 "fast/lanes.h", "fast/blanks.h",  "fast/width.cpp", "fast/blanks.cpp"};
    auto add = [&](const char* path) {
        const char* text = text_of(path);
        // The added newline keeps a text that lacks a final one from running into the next. A path
        // that is not embedded is skipped without a message.
        if (text != nullptr) (out += text) += "\n";
    };
    for (const std::string& f : files) add(f.c_str());
    // Both systems' sources go in, and the preprocessor picks one, so the same text builds on
    // either.
    out += "#ifdef _WIN32\n";
    add("platform/sys_windows.cpp");
    add("platform/process_windows.cpp");
    out += "#else\n";
    add("platform/sys_posix.cpp");
    add("platform/process_posix.cpp");
    out += "#endif\n";
    for (const std::string& f : fast_files) add(f.c_str());
    std::vector<std::string> own;
    if (name == "sightcheck")
        own = {"sightcheck/sightcheck.h", "sightcheck/reading.h", "sightcheck/text.cpp", "sightcheck/usual.cpp",
               "sightcheck/sightcheck.cpp"};
    else if (name == "numcheck") own = {"numcheck/numcheck.h", "numcheck/numcheck.cpp"};
    else
        own = {"movecheck/movecheck.h", "movecheck/reading.h", "movecheck/text.cpp", "movecheck/usual.cpp",
               "movecheck/movecheck.cpp", "movecheck/verdict.cpp"};
    for (const std::string& f : own) add(f.c_str());
    for (const char* f : {"jury/engine/engine.h", "jury/engine/text.h", "jury/engine/check.h", "jury/engine/engine.cpp",
                          "jury/engine/text.cpp", "jury/engine/check.cpp"})
        add(f);
    if (name == "sightcheck") {
        add("jury/truth/sight_truth.h");
        add("jury/truth/sight_truth.cpp");
    } else if (checker.task) {
        add("jury/truth/move_truth.h");
        add("jury/truth/move_truth.cpp");
    }
    // Checkers with a task share one check, whatever their own names; the others have one named
    // after them.
    std::string adapter = checker.task ? "movecheck" : name;
    add(("jury/checks/" + adapter + "_check.h").c_str());
    add(("jury/checks/" + adapter + "_check.cpp").c_str());
    if (name == "sightcheck") add("jury/checks/sightcheck_svg.cpp");
    return out;
}

// The C++ name the generated main uses: task "4" gives jury::task4::checker, and numcheck without
// a task gives jury::numcheck_checker.
std::string object_of(const Checker& checker) {
    return checker.task ? std::string("jury::task") + checker.task + "::checker" : "jury::" + std::string(checker.name) + "_checker";
}

}  // namespace

// The judge's name becomes both a source path and part of a C++ name, so it must be valid as each.
std::string single_source(const Judge& judge, const Checker& checker, const std::vector<std::string>& options) {
    std::string out = std::string("// The ") + checker.name + " checker for " + judge.name +
                      ", made by the jury tool from the checkers' sources.\n"
                      "// Build: g++ -O2 -std=c++17 THIS_FILE, or any later standard (on Windows the same with mingw-w64).\n";
    out += checker_sources(checker);
    auto add = [&](const char* path) {
        const char* text = text_of(path);
        if (text != nullptr) (out += text) += "\n";
    };
    for (const char* f : {"jury/command/options.h", "jury/command/options.cpp", "jury/judges/judge.h", "jury/judges/judges.h",
                          "jury/judges/judge.cpp"})
        add(f);
    add((std::string("jury/judges/") + judge.name + ".cpp").c_str());
    // Builds the inside of a braced list: two options give "--bytes", "--sound" with their quotes,
    // and none gives an empty list.
    std::string words;
    for (const std::string& o : options) words += (words.empty() ? "\"" : ", \"") + o + "\"";
    out += "// The program: this judge's interface for this checker, with the options it was made with.\n"
           "int main(int argc, char** argv) {\n"
           "    sys::start();\n"
           "    return jury::run_bundled(jury::" + std::string(judge.name) + "_judge, " + object_of(checker) + ", {" + words +
           "}, std::vector<std::string>(argv + 1, argv + argc));\n"
           "}\n";
    return out;
}

// Gives an empty string when the checker has no solver or no task, or when the solution's text is
// not embedded.
std::string solver_source(const Checker& checker) {
    const char* text = text_of("jury/solutions/moves.cpp");
    if (checker.solve == nullptr || checker.task == nullptr || text == nullptr) return "";
    // The embedded text begins with a line naming its path in the tree.
    std::string body = text;
    // Without a newline, find() gives npos, and npos + 1 wraps to 0, so nothing is erased.
    body.erase(0, body.find('\n') + 1);
    // Each move is the second character, index 1, of the checker's front or back string, written
    // as a character literal.
    return std::string("// An optimal solution of task ") + checker.task + ", the task of " + checker.name + ".\n" +
           "#define FRONT_MOVE '" + checker.front[1] + "'\n#define BACK_MOVE '" + checker.back[1] + "'\n" + body;
}

// Misuse is reported before anything is written. Success prints the output path on standard
// output; errors go to standard error and return could_not_run.
int bundle_command(const std::vector<std::string>& args) {
    Parsed p = parse(args, command::bundle);
    if (!p.error.empty()) return misuse(p.error);
    std::string form = p.value("--form"), task = p.value("--task"), out = p.value("-o"),
                platform = p.value("--platform");
    // Only these two options travel into the bundle, in the order given; the rest steer this
    // command alone.
    std::vector<std::string> options;
    for (const Given& g : p.given)
        if (std::string(g.option->name) == "--bytes" || std::string(g.option->name) == "--sound") options.push_back(g.option->name);
    const std::vector<std::string>& names = p.words;
    if (names.size() > 2) return misuse("name a judge and a checker: " + names[2] + " is one word too many");
    if (names.size() != 2) return misuse("name a judge and a checker");
    const Judge* judge = find_judge(names[0]);
    const Checker* checker = find_checker(names[1]);
    if (judge == nullptr) {
        std::vector<std::string> judges;
        for (const Judge* j : all_judges) judges.push_back(j->name);
        return misuse("no judge named " + names[0] + nearest(names[0], judges));
    }
    if (checker == nullptr)
        return misuse("no checker named " + names[1] + nearest(names[1], {"sightcheck", "movecheck4", "movecheck3", "numcheck"}));
    if (form.empty()) form = names[0] == "kattis" ? "folder" : names[0] == "dmoj" ? "source" : "exe";
    // With task abc, sio2 gives abcchk.e, or abcchk.cpp as source. Without a task the checker's
    // name is the stem: kattis and numcheck give the folder numcheck-kattis.
    if (out.empty()) {
        std::string stem = task.empty() ? names[1] : task;
        out = form == "source" ? stem + (names[0] == "sio2" ? "chk.cpp" : "-" + names[0] + ".cpp")
              : form == "zip"  ? stem + "-" + names[0] + ".zip"
              : form == "folder" ? stem + "-" + names[0]
                                 : stem + (names[0] == "sio2" ? "chk.e" : "-" + names[0]);
    }
    if ((form == "folder" || form == "zip") && names[0] != "kattis")
        return misuse("a validator folder or a zip speaks the kattis convention: bundle kattis");
    std::string error, program;
    // A source needs no program, so the platform plays no part in that form.
    if (form != "source" && !made_program(names[0], names[1], options, program, error, platform)) {
        std::fprintf(stderr, "jury bundle: %s\n", clamp(error).c_str());
        return status::could_not_run;
    }
    // The folders OUT needs are made, as a package's are.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path where = sys::path_of(out);
    // An error here is not tested, because the write that follows fails if the folder is not
    // there. A bare file name has no parent and skips the step.
    if (where.has_parent_path()) fs::create_directories(where.parent_path(), ec);
    bool written = false;
    if (form == "source") {
        written = write_file(out, single_source(*judge, *checker, options));
    } else if (form == "exe") {
        written = write_executable(where, program);
    } else if (form == "zip") {
        written = write_file(out, zip({{"run", program, 0755}}));
    } else {
        // This call sets `ec` afresh, so the test below sees only the outcome for this folder; one
        // that already exists is no error.
        fs::create_directories(where, ec);
        written = !ec && write_executable(where / "build", validator_build) && write_executable(where / "run", program);
    }
    if (!written) {
        std::fprintf(stderr, "jury bundle: cannot write %s\n", clamp(out).c_str());
        return status::could_not_run;
    }
    std::printf("%s\n", clamp(out).c_str());
    return status::accepted;
}

}  // namespace jury
