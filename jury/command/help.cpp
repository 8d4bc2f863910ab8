// Each command's own help, and the screen `jury --help` prints: what the
// commands take, from the options table and the judges' own words.
#include "help.h"

#include <algorithm>

#include "judge.h"
#include "options.h"

namespace jury {

namespace {

// Built into the middle of the helps and of overview(), so it has to end in its own line break:
// the callers append the next text straight after it.
const char checkers_line[] =
    "CHECKER: sightcheck (task 1, DIR holds zad1.dat, zad1.kom, zad1.res), movecheck4 (zad4.*),\n"
    "movecheck3 (zad3.*) or numcheck (two files of one integer each).\n";
// Appended for explain and validate alone, after the CHECKER lines.
const char modes_lines[] =
    "The files' bytes are read as they are, as the checker's own program reads them; --text reads them\n"
    "as the judges do. The verdict is the contest checker's, exactly; --sound gives the task's truth\n"
    "instead (tasks 4 and 3: the fewest count and the moves replayed on the start; task 1: exact\n"
    "arithmetic), and the task: line says where the two part.\n";
// Follows the about text of explain and validate at once, before their options, so it reads as a
// continuation of that text.
const char many_lines[] =
    "Over many tests (more than one PATH, or one that is a folder of sets or a package): each PATH a\n"
    "task file set, a folder of them (each subfolder in natural order; one that holds none of the\n"
    "task's files is skipped with a note) or a package of any format jury package writes (read as its\n"
    "judge reads it, as text); a line each, then a summary; the exit status is the worst.\n"
    "numcheck's sets hold the reference (.ans, .out, .kom), the input (.in, .dat), an answer (.res).\n";

// One command's own help: its usage lines and what it does; the options follow from the table.
struct Help {
    // One single bit: help_of compares it for equality, while options_lines tests the same bit
    // against each option's mask.
    unsigned command;
    const char* name;
    const char* usage;  // "usage:" lines
    const char* about;  // what it does, its arguments and exit statuses
    // Holds no line break, unlike usage and about: overview() sets it behind the padded name and
    // ends the line itself.
    const char* summary;  // one line in `jury --help`
};

// The order of the rows is the order in which overview() and command_names() list the commands. A
// command's bit here must also stand in the masks of options_table, or its help shows no options.
const Help helps[] = {
    {command::explain, "explain",
     "usage: jury explain [OPTIONS] CHECKER DIR\n"
     "       jury explain [OPTIONS] numcheck FIRST SECOND\n"
     "       jury explain [OPTIONS] CHECKER PATH...\n"
     "       jury explain [OPTIONS] CHECKER PATH... --answers DIR [--table FILE] [--report FILE.html]\n"
     "       jury explain [OPTIONS] CHECKER DIR --answer FILE\n",
     "Why the answer in DIR scored what it did: what was read from each file, the verdict, its reason,\n"
     "and a task: line where the task's truth agrees or differs (FIRST is numcheck's reference).\n"
     "Over many tests each line also says the task's truth where it differs, and the summary counts them.\n"
     "With --answers, DIR holds a folder per contestant, and in it each test's answer: TEST.res\n"
     "(numcheck: TEST.out) or a folder TEST/ holding the task's answer file; a line per contestant,\n"
     "then a summary (exits 0, 2 a set at fault, 3 a check could not run). --answer FILE judges FILE\n"
     "against the one set DIR.\n",
     "why the answer in DIR scored what it did"},
    {command::validate, "validate",
     "usage: jury validate [OPTIONS] CHECKER DIR\n"
     "       jury validate [OPTIONS] numcheck FILE\n"
     "       jury validate [OPTIONS] CHECKER PATH...\n",
     "Whether the jury's files in DIR are sound, as the checker reads them: each fault and warning,\n"
     "then \"sound\" or \"at fault\". FILE is numcheck's reference number.\n",
     "whether the jury's files in DIR are sound"},
    {command::solve, "solve",
     "usage: jury solve [--text] [--count] movecheck4|movecheck3 DIR\n"
     "       jury solve --source movecheck4|movecheck3\n",
     "An optimal answer to the data file in DIR, in the checker's answer format (CR LF line ends),\n"
     "on standard output; at fault, the data file's fault on standard error. Not for sightcheck or\n"
     "numcheck: their task's goal is not in the files.\n"
     "exits 0 written, 2 the data file is at fault, 3 could not run (or a usage error).\n",
     "an optimal answer to the data file in DIR (tasks 4 and 3)"},
    {command::run, "run", "usage: jury run CHECKER [ARGS...]\n",
     "The checker as its own program would run, through the engine, in the current directory: its own\n"
     "files by their own names (numcheck: FIRST SECOND SCORE in ARGS).\n"
     "exits with the checker's own exit status; 3 a usage error, or a score file that cannot be written.\n",
     "the checker as its own program runs, through the engine"},
    {command::bundle, "bundle", "usage: jury bundle [OPTIONS] JUDGE CHECKER [-o OUT]\n",
     "What to upload to that judge: a copy of this tool that knows its judge and checker and takes\n"
     "exactly the judge's arguments, or one C++ source of the same check.\n"
     "JUDGE: kattis (also DOMjudge), cms, sio2, testlib, ejudge or dmoj; jury help JUDGE says what each passes.\n"
     "Forms: exe (the default for cms, sio2, testlib, ejudge), folder (a Kattis output validator,\n"
     "OUT/build and OUT/run, the default for kattis), zip (DOMjudge's compare script, kattis only),\n"
     "source (one C++17 file, the default for dmoj). OUT by default: CHECKER-JUDGE and the form's\n"
     "ending, or NAMEchk.e / NAMEchk.cpp for sio2 with --task NAME.\n"
     "exits 0 written (OUT on standard output), 3 refused or cannot write.\n",
     "what to upload to that judge"},
    {command::package, "package", "usage: jury package FORMAT CHECKER --name ID [OPTIONS] SET... -o OUT\n",
     "A judge's whole problem package made from the contest's test sets, written into OUT (new or\n"
     "empty). FORMAT: kattis (Kattis's legacy folder OUT/ID/, and with --zip OUT/ID.zip for DOMjudge),\n"
     "cms (CMS's task folder), dmoj (DMOJ's problem folder) or sio2 (SIO2's OUT/ID.zip).\n"
     "Each SET a folder holding a task file set, or a folder of them (each subfolder a set in natural\n"
     "order); numcheck's sets hold the input (.in, .dat) and the reference (.ans, .out, .kom).\n"
     "Every set is validated first as the judges read it.\n"
     "exits 0 written, 2 a set is at fault (nothing written), 3 refused or cannot write.\n",
     "a judge's whole problem package made from the test sets"},
};

// The pointer leads into the static table, so it stays valid. Null comes back for a bit without a
// row, such as command::help.
const Help* help_of(unsigned command) {
    for (const Help& h : helps)
        if (h.command == command) return &h;
    return nullptr;
}

// The options of a command, from the table: a line each.
std::string options_lines(unsigned command) {
    std::string out;
    for (std::size_t i = 0; i < options_count; ++i) {
        const Option& o = options_table[i];
        // An option may belong to several commands, so any shared bit is enough for it to be
        // listed.
        if ((o.commands & command) == 0) continue;
        // The help after its option, wrapped at 96 columns under itself.
        std::string line = std::string("  ") + o.name + (o.value_name ? std::string(" ") + o.value_name : "");
        // Text starts at column 24. "  --text" has 8 characters and is padded to 24; "  --form
        // exe|folder|zip|source" has 30, so its help begins on the next line, indented by 24.
        if (line.size() < 24) line.resize(24, ' ');
        else line += "\n" + std::string(24, ' ');
        for (std::string help = o.help; !help.empty();) {
            const std::size_t room = 96 - 24;
            // The search may find the space at index 72 itself, which gives a piece of exactly 72
            // characters; the space is not printed, so the line still ends within 96 columns.
            std::size_t cut = help.size() <= room ? help.size() : help.rfind(' ', room);
            // With no space to break at, rfind gives npos and the word is cut hard at 72. A space
            // at index 0 would give an empty piece, so it takes the same cut.
            if (cut == std::string::npos || cut == 0) cut = std::min(help.size(), room);
            line += help.substr(0, cut);
            // Drops the space that was broken at, so the next line does not start with it. For the
            // last piece cut equals the size, where operator[] yields the null character, and the
            // rest is erased whole.
            help.erase(0, help[cut] == ' ' ? cut + 1 : cut);
            if (!help.empty()) line += "\n" + std::string(24, ' ');
        }
        out += line + "\n";
    }
    // The heading appears only with something under it: run has no row in the table, so its help
    // goes without an options part.
    return out.empty() ? "" : "options (anywhere among the arguments; -- ends them):\n" + out;
}

const char explain_statuses[] =
    "exits 0 accepted, 1 rejected, 2 the jury's files are at fault, 3 the check could not run (or a\n"
    "usage error).\n";
const char validate_statuses[] = "exits 0 sound (warnings may be listed), 2 at fault, 3 could not run (or a usage error).\n";

}  // namespace

// Judges come first and get one text filled in from their Judge entry; other commands are put
// together from their row in helps and the shared blocks above, in a fixed order.
std::string help_text(unsigned command) {
    // The lambda searches all_judges by bit, so that judge is known only inside this branch and a
    // bit that is no judge's falls through to helps.
    if (const Judge* judge = [&]() -> const Judge* {
            for (const Judge* j : all_judges)
                if (j->command == command) return j;
            return nullptr;
        }()) {
        return "usage: jury " + std::string(judge->name) + " [OPTIONS] CHECKER " + judge->args + "\n" +
               "The check as that judge starts a checker, the arguments exactly what it passes; a bundle\n"
               "(jury bundle " + judge->name + " CHECKER) takes the same without the tool's options.\n" + judge->help +
               "A fault in the jury's files, a check past --time, a stop while reading them and a bad command\n"
               "line are checker failures; only a score of 10 or 0 is a verdict. The files are read as text\n"
               "(each LF that no CR precedes as CR LF) unless --bytes.\n" +
               options_lines(command) + checkers_line +
               "For numcheck the input is not read: the reference is FIRST, the contestant's output SECOND.\n";
    }
    // The result is used without a test, so command must be a judge's bit or one with a row in
    // helps. command_of returns 0 for an unknown name, and that 0 must not be passed on to here.
    const Help* h = help_of(command);
    std::string out = std::string(h->usage) + h->about;
    if (command == command::explain || command == command::validate) out += many_lines;
    out += options_lines(command);
    // solve names its checkers itself because it takes just two of them. package and run get no
    // CHECKER line at all, as that line tells what DIR holds and they are not given one.
    if (command == command::solve) out += "CHECKER: movecheck4 (task 4, DIR holds zad4.dat) or movecheck3 (task 3, zad3.dat).\n";
    else if (command != command::package && command != command::run) out += checkers_line;
    if (command == command::explain || command == command::validate) out += modes_lines;
    // Only explain and validate need their statuses added here; the other rows already end their
    // about text with them.
    if (command == command::explain) out += explain_statuses;
    if (command == command::validate) out += validate_statuses;
    return out;
}

// `jury --help`: a screen that points at the commands' helps.
std::string overview() {
    std::string out = "usage: jury COMMAND [OPTIONS] ARGS...\n";
    for (const Help& h : helps) {
        std::string left = std::string("  ") + h.name;
        // Pads the name to column 12: "  validate" has 10 characters and gets two spaces. resize
        // would also cut, so a name longer than 10 letters needs a wider column.
        left.resize(12, ' ');
        out += left + h.summary + "\n";
    }
    // The judges are one fixed text here, not drawn from all_judges, so a new judge has to be
    // written in by hand.
    out += "  JUDGE     the check as that judge starts a checker: kattis (also DOMjudge), cms, sio2,\n"
           "            testlib, ejudge or dmoj\n"
           "  help      a command's own usage: jury help COMMAND, or jury COMMAND --help\n";
    out += checkers_line;
    out += "jury help COMMAND tells a command's arguments, options and exit statuses; jury --version the\n"
           "version; man jury the whole manual.\n";
    return out;
}

// The command of a name, as typed: a command bit, or 0.
unsigned command_of(const std::string& name) {
    // The match is exact, with case. These names are tried before the judges, so a command would
    // win over a judge of the same name.
    for (const Help& h : helps)
        if (name == h.name) return h.command;
    if (const Judge* j = find_judge(name)) return j->command;
    return 0;
}

// The commands come first, then the judges. "help" is added by hand because it has no row in
// helps.
std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const Help& h : helps) names.push_back(h.name);
    for (const Judge* j : all_judges) names.push_back(j->name);
    names.push_back("help");
    return names;
}

}  // namespace jury
