/*
 * Turns a command line into words and checked options, and words the messages for what it refuses.
 * The table of options drives it: parse looks up each dashed argument there for the running
 * command, takes and checks its value by the row's kind, and stores a pointer to the row with the
 * value. The first fault is kept as the error and reading goes on, so a later --help is still
 * seen. Commands then ask the Parsed result for options by name, and usage_error wraps a fault in
 * the command's name and a pointer to its help. The edit distance below serves the "did you mean"
 * hints for options, choices and other names.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace jury {

namespace {
namespace cm = command;
// The commands that share --input and --reference, kept in one mask so that both rows stay alike.
constexpr unsigned set_commands = cm::explain | cm::validate | cm::package;
}  // namespace

// One row an option; a new option is one more row, and the command's code reads it by name.
const Option options_table[] = {
    {"--text", Value::none, nullptr, cm::explain | cm::validate | cm::solve,
     "read the files as the judges do: each LF that no CR precedes as CR LF", false, false},
    {"--bytes", Value::none, nullptr, cm::judges | cm::bundle,
     "read the judge's files as bytes, for files from the contest's own system (CR LF line ends)", false, false},
    {"--sound", Value::none, nullptr, cm::explain | cm::validate | cm::judges | cm::bundle | cm::package,
     "the verdict by the task's truth, not by the contest's checker (and say so)", false, false},
    {"--time", Value::seconds, "SECONDS", cm::explain | cm::judges,
     "bound the check; past it the check is a checker failure (judges: 8 unless given)", false, false},
    {"--svg", Value::path, "FILE", cm::explain,
     "one test: also draw it into FILE (task 1 the heights and the pairs; tasks 4 and 3 the sequences and the moves)", false,
     false},
    {"--answers", Value::path, "DIR", cm::explain,
     "every contestant's answers in DIR (a folder each) judged on every test of the PATHs", false, false},
    {"--answer", Value::path, "FILE", cm::explain, "FILE judged as the answer against the one set DIR", false, false},
    {"--table", Value::path, "FILE", cm::explain, "with --answers: the verdicts as CSV (TSV for a name ending .tsv)", false,
     false},
    {"--report", Value::path, "FILE", cm::explain, "with --answers: one self-contained HTML page of the contest", false, false},
    {"--jobs", Value::workers, "N", cm::explain, "with --answers: worker processes for the checks (default: one a core)",
     false, false},
    {"--input", Value::text, "NAME", set_commands, "numcheck's sets: the name of a set's input file", false, false},
    {"--reference", Value::text, "NAME", set_commands, "numcheck's sets: the name of a set's reference file", false, false},
    {"--count", Value::none, nullptr, cm::solve, "the fewest count alone, CR LF: a reference file's content", false, false},
    {"--source", Value::none, nullptr, cm::solve,
     "one C++ source of the same solution: the data file on standard input (no DIR)", false, false},
    {"--team-message", Value::none, nullptr, cm::kattis, "also write teammessage.txt in the feedback folder", false, false},
    {"--contestant-reason", Value::none, nullptr, cm::cms,
     "the contestant reads the reason, not the standard translated text", false, false},
    {"--testset", Value::text, "T", cm::testlib, "the judge's own: taken and not used", false, true},
    {"--group", Value::text, "G", cm::testlib, "the judge's own: taken and not used", false, true},
    {"--form", Value::choice, "exe|folder|zip|source", cm::bundle,
     "exe one program; folder a Kattis validator (build, run); zip DOMjudge's; source one C++ file", false, false},
    {"--task", Value::text, "NAME", cm::bundle, "the task's short name, for OUT's default name (sio2: NAMEchk.e)", false, false},
    {"-o", Value::path, "OUT", cm::bundle | cm::package, "where to write it; the folders it needs are made", false, false},
    {"--name", Value::text, "ID", cm::package, "the short name, held to the judge's rule (needed)", false, false},
    {"--title", Value::text, "TEXT", cm::package, "the title, printable ASCII (default: the short name)", false, false},
    {"--time-limit", Value::seconds, "SECONDS", cm::package, "the time limit (default 1)", false, false},
    {"--memory-limit", Value::mib, "MIB", cm::package, "the memory limit in MiB (default 256)", false, false},
    {"--sample", Value::path, "SET", cm::package,
     "a sample or example test (may repeat); a sample also named as a SET is a sample only", true, false},
    {"--lf", Value::none, nullptr, cm::package, "text files with LF line ends (default: byte for byte as the sets hold them)",
     false, false},
    {"--force", Value::none, nullptr, cm::package, "package sets at fault anyway, with a warning", false, false},
    {"--zip", Value::none, nullptr, cm::package, "kattis: also OUT/ID.zip, the zip DOMjudge imports", false, false},
    {"--submission", Value::path, "FILE", cm::package,
     "an accepted solution of the organiser's (may repeat): kattis submissions/accepted/, sio2 prog/, cms sol/", true, false},
    {"--license", Value::choice, "unknown|public domain|cc0|cc by|cc by-sa|educational|permission", cm::package,
     "kattis: problem.yaml's license", false, false},
    {"--rights-owner", Value::text, "TEXT", cm::package, "kattis: problem.yaml's rights_owner", false, false},
    {"--platform", Value::choice, "linux|windows", cm::bundle | cm::package,
     "the system of the programs (default linux for kattis, cms, sio2, dmoj; this tool's own for testlib, ejudge)", false,
     false},
};
// Other files cannot take the size of an array they only see declared, so the count is worked out
// here, beside the rows, and follows them when one is added.
const std::size_t options_count = sizeof options_table / sizeof options_table[0];

// parse tests these pairs after the last argument, so the order on the command line does not
// matter. Names are compared whole: --answers alone does not count as --answer.
const Clash clashes[] = {
    {"--count", "--source"},
    {"--answer", "--answers"},
};
const std::size_t clash_count = sizeof clashes / sizeof clashes[0];

namespace {

struct Named {
    unsigned bit;
    const char* name;
};
// Each bit stands alone here, and not_ours lists the takers in this order. help.h declares a
// function of the same name in namespace jury, so including it here would make the name ambiguous
// in command_name.
const Named command_names[] = {
    {cm::explain, "explain"}, {cm::validate, "validate"}, {cm::solve, "solve"},     {cm::run, "run"},         {cm::bundle, "bundle"},
    {cm::package, "package"}, {cm::help, "help"},         {cm::kattis, "kattis"},   {cm::cms, "cms"},         {cm::sio2, "sio2"},
    {cm::testlib, "testlib"}, {cm::ejudge, "ejudge"},     {cm::dmoj, "dmoj"},
};

// The limits are written out as words while the checks use max_seconds and max_workers, so they
// must be changed together. Not for Value::none, whose value_name is null and cannot become a
// string.
std::string what_it_takes(const Option& o) {
    switch (o.value) {
    case Value::seconds: return "a number of seconds above 0, at most 86400";
    case Value::mib: return "a whole number of MiB above 0";
    case Value::workers: return "a whole number from 1 to 1024";
    case Value::choice: return std::string("one of ") + o.value_name;
    default: return o.value_name;
    }
}

// strtod would also accept leading spaces, a sign, "inf" and "nan"; the test of the first
// character shuts these out. The output is written even when the answer is false, so a caller must
// not use it then.
bool seconds_ok(const std::string& word, double& seconds) {
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) return false;
    char* end = nullptr;
    seconds = std::strtod(word.c_str(), &end);
    // The whole word must be read: "5s" stops at the s and is refused, and "." converts nothing.
    // "1e400" overflows to infinity and fails isfinite.
    return *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= max_seconds;
}

// A word that cannot have been meant as a number: taken for the next argument, the value missing.
// "inf" and "nan" were meant as numbers, and are refused as values.
bool not_a_number(const std::string& word) {
    // strtod skips leading space and stops at once on an empty word, so both are settled before it
    // is called.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return true;
    // Whatever starts like a number counts as an attempt at one: "5s" or "-3" is taken as the
    // value and refused later, not left as the next argument.
    if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.' || word[0] == '+' || word[0] == '-') return false;
    char* end = nullptr;
    (void)std::strtod(word.c_str(), &end);
    // "inf" is read to its end, so it counts as a number; for "sightcheck" nothing is read, the
    // end stays on the s and the word is left for later.
    return *end != '\0';
}

bool choice_ok(const char* choices, const std::string& word) {
    std::string all = choices;
    // The bound includes the size so that an empty last choice would still be looked at. After the
    // last one, at becomes size + 1 and the loop ends: for "linux|windows" it goes 0, 6, 14.
    for (std::size_t at = 0; at <= all.size();) {
        // The last choice has no bar after it; min turns npos into the end of the string.
        std::size_t bar = std::min(all.find('|', at), all.size());
        // Compares a whole choice, so "cc by" does not match the start of "cc by-sa", and case
        // counts.
        if (all.compare(at, bar - at, word) == 0 && bar - at == word.size()) return true;
        at = bar + 1;
    }
    return false;
}

// Walks the list as choice_ok does, so the names offered as hints are the ones that function
// accepts.
std::vector<std::string> split_choices(const char* choices) {
    std::vector<std::string> out;
    std::string all = choices;
    for (std::size_t at = 0; at <= all.size();) {
        std::size_t bar = std::min(all.find('|', at), all.size());
        out.push_back(all.substr(at, bar - at));
        at = bar + 1;
    }
    return out;
}

// Edits from one word to the other: a letter put in, taken out, changed, or two swapped.
std::size_t edits(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. The
    // extra row and column stand for the empty word, and the answer ends up in the last corner.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three ways are a letter taken out, one put in, and one changed or kept at no
            // cost.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two neighbours swapped count as one edit, not two: "--txet" is at distance 1 from
            // "--text". It looks back two rows and columns, hence the test that both i and j are
            // above 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string lower(std::string word) {
    // tolower is undefined for negative values other than EOF, so a char that may be signed goes
    // through unsigned char first.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// What a usage error says of an option's value.
std::string missing_value(const std::string& name, const Option& o) {
    bool numeric = o.value == Value::seconds || o.value == Value::mib || o.value == Value::workers;
    // A number's range is added, as in "--time needs SECONDS: a number of seconds above 0, at most
    // 86400". For a choice the value_name already lists what is taken.
    return name + " needs " + o.value_name + (numeric ? ": " + what_it_takes(o) : std::string());
}

std::string refused_value(const std::string& name, const Option& o, const std::string& value) {
    std::string text = name + " takes " + what_it_takes(o);
    if (o.value != Value::choice) return text + ", not \"" + value + "\"";
    // substr(2) drops the two dashes, so an option of choices needs a name with "--". For "--form
    // exee" this gives: no form exee (did you mean exe?): --form takes one of
    // exe|folder|zip|source.
    return "no " + name.substr(2) + " " + value + nearest(value, split_choices(o.value_name)) + ": " + text;
}

}  // namespace

// Wants exactly one bit. Zero or a mask of several finds no row and gives "jury", which
// usage_error takes as the tool with no command.
const char* command_name(unsigned bit) {
    for (const Named& n : command_names)
        if (n.bit == bit) return n.name;
    return "jury";
}

namespace {

// An option of other commands, named with the commands that take it.
std::string not_ours(const std::string& name, unsigned command, const Option& elsewhere) {
    // For --count given to explain the message reads: --count is not an option of explain (it is
    // one of solve).
    std::string takers;
    for (const Named& n : command_names)
        if ((elsewhere.commands & n.bit) != 0) takers += (takers.empty() ? "" : ", ") + std::string(n.name);
    return name + " is not an option of " + command_name(command) + " (it is one of " + takers + ")";
}

}  // namespace

std::string usage_error(unsigned command, const std::string& why) {
    std::string name = command_name(command);
    // Without a command, and for help itself, the pointer goes to the main screen instead of to a
    // command's own help.
    if (name == "jury") return "jury: " + why + "; see 'jury --help'";
    if (name == "help") return "jury help: " + why + "; see 'jury --help'";
    return "jury " + name + ": " + why + "; see 'jury " + name + " --help'";
}

std::string nearest(const std::string& word, const std::vector<std::string>& names) {
    // The edit table grows with the length of both words, so an overlong argument is not compared
    // at all.
    if (word.size() > 64) return "";
    // Only the typed word is lowered; the names are compared as they are, so they should be in
    // lower case.
    std::string w = lower(word);
    // The hint is for lists that offer kattis as a name; among options or other choices the word
    // domjudge gets no special answer.
    bool kattis_named = std::find(names.begin(), names.end(), "kattis") != names.end();
    if (kattis_named && w.find("domjudge") != std::string::npos)
        return " (did you mean kattis? DOMjudge takes kattis packages and zipped validators)";
    const std::string* best = nullptr;
    std::size_t best_distance = 0;
    for (const std::string& n : names) {
        std::size_t d = edits(w, n);
        // Strictly less, so of equally near names the first in the list is offered.
        if (best == nullptr || d < best_distance) {
            best = &n;
            best_distance = d;
        }
    }
    // An exact match needs no hint. The word is compared as typed, so "EXE" is at distance 0 from
    // exe and still gets the suggestion.
    if (best == nullptr || *best == word) return "";
    // A third of the name's length, held between 1 and 2: "exe" allows one edit, "--text" with six
    // characters two, and "-o" still one.
    std::size_t allowed = std::max<std::size_t>(1, std::min<std::size_t>(2, best->size() / 3));
    return best_distance <= allowed ? " (did you mean " + *best + "?)" : "";
}

// A row fits when it shares any bit with command, so ~0u searches the options of all commands. The
// pointer is into the static table, which lets a Parsed keep it.
const Option* find_option(const std::string& name, unsigned command) {
    for (std::size_t i = 0; i < options_count; ++i)
        if (name == options_table[i].name && (options_table[i].commands & command) != 0) return &options_table[i];
    return nullptr;
}

bool Parsed::has(const char* name) const {
    // Makes a string of the name so that the letters are compared, not the two pointers.
    for (const Given& g : given)
        if (std::string(g.option->name) == name) return true;
    return false;
}

// The last one given wins when an option is repeated, and otherwise comes back only if it was not
// given.
std::string Parsed::value(const char* name, const std::string& otherwise) const {
    std::string out = otherwise;
    for (const Given& g : given)
        if (std::string(g.option->name) == name) out = g.value;
    return out;
}

// Keeps the order of the command line, for options that may repeat, such as --sample and
// --submission.
std::vector<std::string> Parsed::values(const char* name) const {
    std::vector<std::string> out;
    for (const Given& g : given)
        if (std::string(g.option->name) == name) out.push_back(g.value);
    return out;
}

double Parsed::seconds(const char* name, double otherwise) const {
    double s = otherwise;
    // seconds_ok writes to s even when it refuses the word, so the fallback is returned from the
    // parameter and not from s.
    if (has(name) && !seconds_ok(value(name), s)) return otherwise;
    return s;
}

// extra_after is the number of words after which an unknown option becomes a word instead of a
// fault. judges_own_only leaves just the rows marked judges_own in force.
Parsed parse(const std::vector<std::string>& args, unsigned command, std::size_t extra_after, bool judges_own_only) {
    Parsed p;
    // Keeps the first fault only, since later ones may merely follow from it.
    auto fault = [&p](const std::string& why) {
        if (p.error.empty()) p.error = why;
    };
    bool verbatim = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty argument are words, as is whatever follows "--".
        if (verbatim || a.size() < 2 || a[0] != '-') {
            p.words.push_back(a);
            continue;
        }
        if (a == "--") {
            verbatim = true;
            continue;
        }
        // With judges_own_only, --help gets no special meaning and is looked up like any other
        // argument.
        if (!judges_own_only && (a == "--help" || a == "-h")) {
            p.help = true;
            continue;
        }
        std::string name = a, inline_value;
        bool has_inline = false;
        // Only names with two dashes split at "=", and at the first one: --title=a=b gives the
        // value "a=b". has_inline tells --title= with an empty value from --title without one.
        if (a.compare(0, 2, "--") == 0 && a.find('=') != std::string::npos) {
            name = a.substr(0, a.find('='));
            inline_value = a.substr(a.find('=') + 1);
            has_inline = true;
        }
        const Option* o = find_option(name, command);
        // The tool's own options are treated as unknown here, so they end up as the judge's words
        // or as a fault.
        if (o != nullptr && judges_own_only && !o->judges_own) o = nullptr;
        // Past the words the check reads, what is no option of the tool is the judge's.
        if (o == nullptr && p.words.size() >= extra_after) {
            // The argument goes in whole, with its "=" part; a value written after it follows as a
            // word in its own turn.
            p.words.push_back(a);
            continue;
        }
        if (o == nullptr) {
            // Hints are drawn only from options that would be accepted here, so following one does
            // not lead to another refusal.
            std::vector<std::string> names;
            for (std::size_t k = 0; k < options_count; ++k)
                if ((options_table[k].commands & command) != 0 && (!judges_own_only || options_table[k].judges_own))
                    names.push_back(options_table[k].name);
            // A real option given to the wrong command is told apart from a misspelt one, and the
            // message then names the commands that take it.
            const Option* elsewhere = judges_own_only ? nullptr : find_option(name, ~0u);
            if (elsewhere != nullptr) {
                fault(not_ours(name, command, *elsewhere));
            } else {
                fault("unknown option " + name + nearest(name, names));
            }
            continue;
        }
        if (o->value == Value::none) {
            if (has_inline) fault(name + " takes no value");
            // Recorded even after the fault about a value, with an empty string, so has() still
            // finds it.
            p.given.push_back({o, ""});
            continue;
        }
        std::string v;
        if (has_inline) {
            v = inline_value;
        } else {
            const std::string* w = i + 1 < args.size() ? &args[i + 1] : nullptr;
            bool numeric = o->value == Value::seconds || o->value == Value::mib || o->value == Value::workers;
            // A word that is plainly another option is left to be one: the value
            // is missing. For a number, a word that is plainly no number is left
            // to be what it is (a checker's name), and refused as the value.
            bool negative = numeric && w != nullptr && w->size() > 1 && (*w)[0] == '-' &&
                            (std::isdigit(static_cast<unsigned char>((*w)[1])) || (*w)[1] == '.');
            // "--time -5" passes on as a negative number and is refused by its range, while
            // "--time --svg" lacks its value. A lone "-" may be a value.
            if (w == nullptr || (w->size() > 1 && (*w)[0] == '-' && !negative)) {
                fault(missing_value(name, *o));
                continue;
            }
            // In "--time sightcheck DIR" the fault names sightcheck, but i is not moved on, so it
            // is still read as the checker's name.
            if (numeric && not_a_number(*w)) {
                fault(refused_value(name, *o, *w));
                continue;
            }
            v = *w;
            // Steps over the value so that the loop does not read it again as an argument.
            ++i;
        }
        double s = 0;
        bool ok = true;
        switch (o->value) {
        case Value::seconds: ok = seconds_ok(v, s); break;
        case Value::mib:
            // At most seven digits, so the number stays within unsigned long. Signs and spaces,
            // which strtoul would accept, are refused by the digit test, and "0" by the last one.
            ok = !v.empty() && v.size() <= 7 && v.find_first_not_of("0123456789") == std::string::npos &&
                 std::strtoul(v.c_str(), nullptr, 10) > 0;
            break;
        case Value::workers:
            // Four digits suffice for the upper limit; "0" and numbers above max_workers fail on
            // the comparison.
            ok = !v.empty() && v.size() <= 4 && v.find_first_not_of("0123456789") == std::string::npos &&
                 std::strtoul(v.c_str(), nullptr, 10) > 0 && std::strtoul(v.c_str(), nullptr, 10) <= max_workers;
            break;
        case Value::choice: ok = choice_ok(o->value_name, v); break;
        // A path may not be empty, but a text may: --title= is accepted and gives an empty title.
        case Value::path: ok = !v.empty(); break;
        default: break;
        }
        if (!ok) {
            // A refused value is not recorded, so has() and value() act as if the option had not
            // been given.
            fault(refused_value(name, *o, v));
            continue;
        }
        p.given.push_back({o, v});
    }
    // Done after the loop, once all options are known. fault keeps the first message, so a clash
    // is reported only when nothing went wrong before it.
    for (std::size_t k = 0; k < clash_count; ++k)
        if (p.has(clashes[k].first) && p.has(clashes[k].second))
            fault(std::string(clashes[k].first) + " and " + clashes[k].second + " cannot go together");
    return p;
}

}  // namespace jury
