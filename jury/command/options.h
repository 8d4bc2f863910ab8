// The jury tool's command line: one table of every option (its name, its
// value, the commands that take it, one line of help) and one parser that
// every command uses, the judges' and the bundles' included. Kept to C++17
// and the standard library: the single-file bundles hold it too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace jury {

// The commands, as bits: an option's row says which take it.
namespace command {
enum : unsigned {
    explain = 1u << 0,
    validate = 1u << 1,
    solve = 1u << 2,
    run = 1u << 3,
    bundle = 1u << 4,
    package = 1u << 5,
    help = 1u << 6,
    kattis = 1u << 7,
    cms = 1u << 8,
    sio2 = 1u << 9,
    testlib = 1u << 10,
    ejudge = 1u << 11,
    dmoj = 1u << 12,
    judges = kattis | cms | sio2 | testlib | ejudge | dmoj,
};
}

// What an option's value is, and how it is checked.
enum class Value {
    none,     // a switch
    seconds,  // a positive finite number of seconds, at most `max_seconds`
    mib,      // a whole number of MiB above 0, at most seven digits
    workers,  // a whole number of worker processes, 1 to `max_workers`
    text,     // any word
    path,     // a file or folder: a word that does not begin with '-'
    choice,   // one of the words of `value_name`, split at '|'
};

constexpr double max_seconds = 86400;
constexpr unsigned long max_workers = 1024;

struct Option {
    const char* name;        // "--time"
    Value value;
    const char* value_name;  // "SECONDS", or the choices "exe|folder|zip|source"; null for a switch
    unsigned commands;       // the commands that take it
    const char* help;        // one line
    bool repeats;            // each one counts (--sample); otherwise the last one given holds
    bool judges_own;         // a judge's own argument (testlib's --testset), taken and left unused
};

// Every option of every command, one row each.
extern const Option options_table[];
extern const std::size_t options_count;

// Two options of one command that cannot go together.
struct Clash {
    const char* first;
    const char* second;
};
extern const Clash clashes[];
extern const std::size_t clash_count;

struct Given {
    const Option* option;
    std::string value;
};

// One command's arguments, parsed: the words that are no option, the
// options given, and the first fault in them.
struct Parsed {
    std::vector<std::string> words;
    std::vector<Given> given;
    bool help = false;   // --help or -h among the options
    std::string error;   // one line: the first usage error; empty: none

    bool has(const char* name) const;
    // The value of the last one given; `otherwise` when none is.
    std::string value(const char* name, const std::string& otherwise = "") const;
    std::vector<std::string> values(const char* name) const;
    // A --time-like value, checked by the parser; `otherwise` when none is given.
    double seconds(const char* name, double otherwise) const;
};

// Parses `args` for the command (one bit of `command`): options may stand
// anywhere and `--` ends them. From the `extra_after`-th word that is no
// option on, a word beginning with '-' that is no option of the command is
// a word (a judge's extra arguments, testlib's -appes). With
// `judges_own_only` only a judge's own options are taken (a bundle takes
// exactly its judge's arguments). Every fault is noted, the first in
// `error`, and the rest still parsed, so that a judge's failure files can
// be found from the words.
Parsed parse(const std::vector<std::string>& args, unsigned command, std::size_t extra_after = static_cast<std::size_t>(-1),
             bool judges_own_only = false);

// The option of that name for the command, or null.
const Option* find_option(const std::string& name, unsigned command);

// " (did you mean NAME?)" for the nearest of the names to a misspelt word,
// or empty; a word naming DOMjudge is pointed at kattis where kattis is one
// of the names.
std::string nearest(const std::string& word, const std::vector<std::string>& names);

// The name of a command bit, as typed.
const char* command_name(unsigned command);

// A usage error, one line: "jury COMMAND: WHY; see 'jury COMMAND --help'".
std::string usage_error(unsigned command, const std::string& why);

}  // namespace jury
