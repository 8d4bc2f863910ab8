// What an organiser uploads to a judge: a copy of the tool that knows its
// judge and checker by itself (alone, in a Kattis validator folder or a
// DOMjudge zip), or one C++ source made of the same files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "judge.h"
#include "zip.h"

namespace jury {

// The sources a single-file bundle is made of, as the build embeds them.
struct SourceText {
    const char* path;
    const char* text;
};
extern const SourceText source_texts[];
extern const std::size_t source_count;

// When this program is a bundle: the judge and checker it was made for, and
// the tool's options it judges with.
bool bundled(std::string& judge, std::string& checker, std::vector<std::string>& options);

// The systems a bundle's program is made for: "linux" (x86-64) and
// "windows" (x86-64). This program's own; the program of that system the
// tool carries (a release carries both), or empty.
const char* own_platform();
std::string_view carried_program(const std::string& platform);
// The system a judge's programs are made for when none is asked: Linux for
// the judges that run only there (kattis, its input validator, cms, sio2,
// dmoj), this program's own for the others (testlib, ejudge).
std::string default_platform(const std::string& judge);

// The tool's program for `platform` (empty: the judge's default), made a
// bundle: it runs `judge` (a judge's name, or a job of the tool's own such
// as "input") with `checker` and the tool's `options` by itself, taking
// exactly that judge's arguments. The program is the one the tool carries
// for that system, else its own file where the system is its own.
bool made_program(const std::string& judge, const std::string& checker, const std::vector<std::string>& options,
                  std::string& program, std::string& error, const std::string& platform = "");
// The `build` of a Kattis validator folder whose `run` is such a program.
extern const char validator_build[];

// One C++ source holding the platform layer, one checker, the engine and
// one judge interface, judging with the tool's `options`.
std::string single_source(const Judge& judge, const Checker& checker, const std::vector<std::string>& options);

// The move tasks' solution, a short C++17 program a contestant could have
// written (solutions/moves.cpp), with the task's letters: the data file on
// standard input, an optimal answer with the upper-case letters on standard
// output, CR LF line ends; a data file it cannot solve ends it with status 2
// and why on standard error. Empty for a checker without `solve`.
std::string solver_source(const Checker& checker);

// `jury bundle [--form F] [--task NAME] JUDGE CHECKER -o OUT`.
int bundle_command(const std::vector<std::string>& args);

}  // namespace jury
