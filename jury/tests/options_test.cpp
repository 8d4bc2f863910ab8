// The options table and its parser on memory, and the man page held to the table.
#include "options.h"

#include "judge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace jury;

// One row of the parser's table: a command line and what parse should make of it. The last two
// fields have defaults, so a row for an ordinary command ends at its error, while rows for a judge
// or a bundle go on to say how many words the judge takes and whether the tool's options are shut
// out.
struct Line {
    std::string name;
    unsigned command;
    std::vector<std::string> args;
    std::vector<std::string> words;  // expected
    std::vector<std::string> given;  // "--name" or "--name=value", in order
    std::string error;               // the first fault; empty: none
    // The number of words after which parse keeps unknown dashed arguments as words. With 5,
    // -appes behind "sightcheck i o a r" is a word, but behind "sightcheck i o" it is an unknown
    // option. The default is the largest size_t, a count no row reaches.
    std::size_t extra_after = static_cast<std::size_t>(-1);
    bool own_only = false;
};

// Spells the parsed options as the rows do, in the order they were given. The branch looks at the
// option's kind and not at its value, so --text=1, a switch given a value, still shows as --text
// beside its error.
std::vector<std::string> given_of(const Parsed& p) {
    std::vector<std::string> out;
    for (const Given& g : p.given) out.push_back(g.option->value == Value::none ? g.option->name : g.option->name + ("=" + g.value));
    return out;
}

TEST(Options, ParseATableOfCommandLines) {
    const std::string seconds = "a number of seconds above 0, at most 86400";
    // The --time rows fix what becomes of a bad value: "abc" and " 5" stay behind as words, while
    // "-1", "nan" and "5x" are used up with the option. Either way the option is not recorded and
    // the error quotes the text.
    const Line lines[] = {
        {"anywhere", command::explain, {"movecheck4", "--sound", "dir", "--text"}, {"movecheck4", "dir"}, {"--sound", "--text"}, ""},
        {"values", command::explain, {"--time", "2.5", "--svg", "a.svg", "sightcheck", "d"}, {"sightcheck", "d"},
         {"--time=2.5", "--svg=a.svg"}, ""},
        {"inline_value", command::explain, {"--time=3", "x"}, {"x"}, {"--time=3"}, ""},
        {"dashes_end_options", command::explain, {"movecheck4", "--", "--sound", "-x"}, {"movecheck4", "--sound", "-x"}, {}, ""},
        {"lone_dash_is_a_word", command::validate, {"numcheck", "-"}, {"numcheck", "-"}, {}, ""},
        {"not_a_number", command::explain, {"--time", "abc", "x"}, {"abc", "x"}, {}, "--time takes " + seconds + ", not \"abc\""},
        {"negative", command::explain, {"--time", "-1", "x"}, {"x"}, {}, "--time takes " + seconds + ", not \"-1\""},
        {"negative_fraction", command::explain, {"--time", "-.5", "x"}, {"x"}, {}, "--time takes " + seconds + ", not \"-.5\""},
        {"nan", command::explain, {"--time", "nan"}, {}, {}, "--time takes " + seconds + ", not \"nan\""},
        {"past_a_day", command::explain, {"--time", "86400.5"}, {}, {}, "--time takes " + seconds + ", not \"86400.5\""},
        {"a_day", command::explain, {"--time", "86400"}, {}, {"--time=86400"}, ""},
        {"blank_before", command::explain, {"--time", " 5"}, {" 5"}, {}, "--time takes " + seconds + ", not \" 5\""},
        {"hex_text", command::explain, {"--time", "5x"}, {}, {}, "--time takes " + seconds + ", not \"5x\""},
        {"missing_at_the_end", command::explain, {"x", "--time"}, {"x"}, {}, "--time needs SECONDS: " + seconds},
        {"option_for_a_value", command::explain, {"--svg", "--sound", "x"}, {"x"}, {"--sound"}, "--svg needs FILE"},
        {"unknown", command::validate, {"--sond"}, {}, {}, "unknown option --sond (did you mean --sound?)"},
        {"far_from_any", command::validate, {"--frobnicate"}, {}, {}, "unknown option --frobnicate"},
        {"of_another_command", command::solve, {"--sound", "movecheck4"}, {"movecheck4"}, {},
         "--sound is not an option of solve (it is one of explain, validate, bundle, package, kattis, cms, sio2, testlib, ejudge, dmoj)"},
        {"switch_value", command::explain, {"--text=1"}, {}, {"--text"}, "--text takes no value"},
        {"first_fault_kept", command::explain, {"--x", "--time", "0"}, {}, {}, "unknown option --x"},
        {"clash", command::solve, {"--source", "--count", "movecheck4"}, {"movecheck4"}, {"--source", "--count"},
         "--count and --source cannot go together"},
        {"choice", command::bundle, {"--form", "zip", "kattis", "sightcheck"}, {"kattis", "sightcheck"}, {"--form=zip"}, ""},
        {"bad_choice", command::bundle, {"--form", "exec"}, {}, {},
         "no form exec (did you mean exe?): --form takes one of exe|folder|zip|source"},
        {"mib", command::package, {"--memory-limit", "1024"}, {}, {"--memory-limit=1024"}, ""},
        {"mib_fraction", command::package, {"--memory-limit", "1.5"}, {}, {},
         "--memory-limit takes a whole number of MiB above 0, not \"1.5\""},
        {"mib_too_many_digits", command::package, {"--memory-limit", "12345678"}, {}, {},
         "--memory-limit takes a whole number of MiB above 0, not \"12345678\""},
        {"repeats", command::package, {"--sample", "a", "--sample", "b"}, {}, {"--sample=a", "--sample=b"}, ""},
        {"short_option", command::package, {"-o", "out", "kattis"}, {"kattis"}, {"-o=out"}, ""},
        {"path_is_no_option", command::package, {"-o", "-x"}, {}, {}, "-o needs OUT"},
        // A judge: its own options taken, what follows its words kept as they are.
        {"judges_own", command::testlib, {"sightcheck", "--testset", "t", "--group", "g", "i", "o", "a"},
         {"sightcheck", "i", "o", "a"}, {"--testset=t", "--group=g"}, "", 5},
        {"appes_after_the_result", command::testlib, {"sightcheck", "i", "o", "a", "r", "-appes"},
         {"sightcheck", "i", "o", "a", "r", "-appes"}, {}, "", 5},
        {"appes_too_soon", command::testlib, {"sightcheck", "i", "o", "-appes"}, {"sightcheck", "i", "o"}, {},
         "unknown option -appes", 5},
        {"tool_option_after_the_words", command::kattis, {"sightcheck", "i", "a", "fb/", "--sound", "-x"},
         {"sightcheck", "i", "a", "fb/", "-x"}, {"--sound"}, "", 4},
        {"other_judges_option", command::cms, {"--team-message", "sightcheck"}, {"sightcheck"}, {},
         "--team-message is not an option of cms (it is one of kattis)", 4},
        {"missing_value_leaves_the_checker", command::testlib, {"--time", "movecheck4", "i", "o", "a", "r"},
         {"movecheck4", "i", "o", "a", "r"}, {}, "--time takes " + seconds + ", not \"movecheck4\"", 5},
        // A bundle: exactly its judge's arguments.
        {"bundle_takes_no_tool_option", command::kattis, {"--sound", "i", "a", "fb/"}, {"i", "a", "fb/"}, {},
         "unknown option --sound", 3, true},
        {"bundle_extra", command::kattis, {"i", "a", "fb/", "--sound", "--help"}, {"i", "a", "fb/", "--sound", "--help"}, {}, "", 3,
         true},
        {"bundle_testlib", command::testlib, {"--testset", "t", "i", "o", "a", "r", "-appes"}, {"i", "o", "a", "r", "-appes"},
         {"--testset=t"}, "", 4, true},
    };
    // Words, options and error are compared without stopping, so one run shows all the rows that
    // differ. Rows with an error still state their words and options, because parse reads on after
    // a fault and keeps the first message.
    for (const Line& l : lines) {
        Parsed p = parse(l.args, l.command, l.extra_after, l.own_only);
        EXPECT_EQ(p.words, l.words) << l.name;
        EXPECT_EQ(given_of(p), l.given) << l.name;
        EXPECT_EQ(p.error, l.error) << l.name;
    }
}

// Help is found among the words of a command, but not behind "--". In a bundle, where three words
// are expected and the last argument is true, a --help after those words is one more word for the
// judge.
TEST(Options, HelpAnywhereButInABundle) {
    EXPECT_TRUE(parse({"movecheck4", "-h"}, command::explain).help);
    EXPECT_TRUE(parse({"--help", "x"}, command::kattis).help);
    EXPECT_FALSE(parse({"--", "--help"}, command::explain).help);
    EXPECT_FALSE(parse({"i", "a", "fb/", "--help"}, command::kattis, 3, true).help);
}

// The second argument of seconds is the value to use when the option is absent, and of two --time
// options the later one counts. The fraction 0.25 has an exact binary form, so it can be compared
// for equality.
TEST(Options, SecondsAsTheCheckTakesThem) {
    EXPECT_EQ(parse({"--time", "0.25"}, command::explain).seconds("--time", 0), 0.25);
    EXPECT_EQ(parse({}, command::kattis).seconds("--time", 8), 8);
    EXPECT_EQ(parse({"--time", "1", "--time", "2"}, command::explain).seconds("--time", 0), 2);
}

// nearest returns a tail for an error message, with its leading blank, or an empty string when no
// name is close. Upper case does not matter, and a word of 1000 letters must simply come back with
// no suggestion.
TEST(Options, NearestName) {
    const std::vector<std::string> judges = {"kattis", "cms", "sio2", "testlib", "ejudge", "dmoj"};
    EXPECT_EQ(nearest("movechek4", {"sightcheck", "movecheck4", "movecheck3", "numcheck"}), " (did you mean movecheck4?)");
    EXPECT_EQ(nearest("kattsi", judges), " (did you mean kattis?)");
    EXPECT_EQ(nearest("CMS", judges), " (did you mean cms?)");
    EXPECT_EQ(nearest("DOMjudge", judges),
              " (did you mean kattis? DOMjudge takes kattis packages and zipped validators)");
    // The hint about DOMjudge depends on kattis being among the names offered; in a list of bundle
    // forms the same word gets nothing.
    EXPECT_EQ(nearest("domjudge", {"exe", "zip"}), "");
    EXPECT_EQ(nearest("polygon", judges), "");
    EXPECT_EQ(nearest("cm", judges), " (did you mean cms?)");
    EXPECT_EQ(nearest(std::string(1000, 'k'), judges), "");
}

TEST(Options, EveryRowIsWhole) {
    for (std::size_t i = 0; i < options_count; ++i) {
        const Option& o = options_table[i];
        EXPECT_NE(o.commands, 0u) << o.name;
        EXPECT_EQ(o.value == Value::none, o.value_name == nullptr) << o.name;
        EXPECT_NE(std::string(o.help), "") << o.name;
        EXPECT_EQ(o.name[0], '-') << o.name;
        // One name may stand in two rows as long as their commands differ. The masks are compared
        // bit by bit: 1 and 2 share no bit and pass, 1 and 3 share the lowest and fail.
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_TRUE(std::string(o.name) != options_table[k].name || (o.commands & options_table[k].commands) == 0) << o.name;
    }
}

// The man page's OPTIONS: an entry per row, with its value, its commands and its help line.
std::string unescaped(std::string line) {
    // Takes the backslash out of each escaped hyphen. After the erase the hyphen itself stands at
    // the same place, so the search can go on from there.
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) line.erase(at, 1);
    std::string out;
    // Quotes vanish and a run of blanks shrinks to one, so .BI "\-\-time " SECONDS becomes .BI
    // --time SECONDS, whichever way the macro's arguments were split.
    for (char c : line)
        if (c != '"' && !(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// The comparison runs both ways. Each row of the table must find its entry, which is then taken
// out of the map, and whatever is left at the end is an entry the table does not back.
TEST(Options, TheManPageSaysWhatTheTableSays) {
    std::ifstream in(MAN_PAGE);
    ASSERT_TRUE(in.good()) << MAN_PAGE;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    struct Entry {
        std::string head, commands, help;
    };
    std::map<std::string, Entry> entries;
    bool options = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) options = lines[i] == ".SH OPTIONS";
        // .TP, the option and its value, the commands, a break, the help line.
        if (!options || lines[i] != ".TP" || i + 4 >= lines.size()) continue;
        std::string head = unescaped(lines[i + 1]);
        // Drops the font macro before the option. On a line without a blank, find gives npos, npos
        // + 1 wraps to 0 and the line stays whole.
        head = head.substr(head.find(' ') + 1);
        std::string name = head.substr(0, head.find(' '));
        EXPECT_EQ(lines[i + 3], ".br") << name;
        entries[name] = {head, lines[i + 2], lines[i + 4]};
    }
    for (std::size_t i = 0; i < options_count; ++i) {
        const Option& o = options_table[i];
        // Stops the test here, since the lookup by [] that follows would otherwise put an empty
        // entry into the map and compare against that.
        ASSERT_TRUE(entries.count(o.name)) << "jury.1 has no entry for " << o.name;
        const Entry& e = entries[o.name];
        EXPECT_EQ(e.head, std::string(o.name) + (o.value_name ? std::string(" ") + o.value_name : "")) << o.name;
        std::string commands;
        // Walks the command bits from the lowest up to dmoj, so the man page has to list an
        // option's commands in the order of their bits, joined by commas.
        for (unsigned bit = 1; bit <= command::dmoj; bit <<= 1)
            if ((o.commands & bit) != 0) commands += (commands.empty() ? "" : ", ") + std::string(command_name(bit));
        EXPECT_EQ(e.commands, "Commands: " + commands + ".") << o.name;
        EXPECT_EQ(unescaped(e.help), o.help) << o.name;
        entries.erase(o.name);
    }
    entries.erase("--help");  // the one entry of no row: every command's help
    for (const auto& [name, e] : entries) ADD_FAILURE() << "jury.1 tells of " << name << ", which no row of the table holds";
}

// The man page's JUDGES: each judge with exactly the arguments its help says it passes.
std::string bare(const std::string& line) {
    // A line that opens with a macro loses the macro, and a macro on its own, such as .br, gives
    // nothing. All blanks go as well, so that it makes no difference how the page splits a command
    // line between fonts.
    std::string text = line.rfind('.', 0) == 0 ? line.substr(std::min(line.size(), line.find(' ') + 1)) : line;
    if (line.rfind('.', 0) == 0 && line.find(' ') == std::string::npos) text.clear();
    std::string out;
    for (char c : unescaped(text))
        if (c != ' ') out += c;
    return out;
}

// Gathers the text of each judge's entry into one string without blanks, then checks that it opens
// with the arguments from the judge's own help and mentions its failure status.
TEST(Options, TheManPageSaysWhatEachJudgePasses) {
    std::ifstream in(MAN_PAGE);
    std::map<std::string, std::string> told;  // each judge's entry, its spaces taken out
    std::string section, judge;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) section = lines[i];
        if (section != ".SH JUDGES") continue;
        // The line after .TP names the judge; the extra step of i keeps that name out of the
        // entry's text.
        if (lines[i] == ".TP" && i + 1 < lines.size()) {
            judge = bare(lines[++i]);
            continue;
        }
        // A new paragraph ends the entry, so general remarks after the list are not counted as the
        // last judge's.
        if (lines[i] == ".PP") judge.clear();
        if (!judge.empty()) told[judge] += bare(lines[i]);
    }
    for (const Judge* j : all_judges) {
        std::string args = j->args;
        // Cuts the arguments before "<", where the redirected standard input begins. Without that
        // sign, find gives npos and the whole string is kept.
        args = args.substr(0, args.find('<'));
        std::string expected;
        for (char c : args)
            if (c != ' ') expected += c;
        ASSERT_TRUE(told.count(j->name)) << "jury.1 has no JUDGES entry for " << j->name;
        EXPECT_EQ(told[j->name].rfind(expected, 0), 0u) << j->name << ": " << told[j->name];
        EXPECT_NE(told[j->name].find("exits"), std::string::npos) << j->name;
        EXPECT_NE(told[j->name].find(std::to_string(j->failure_status)), std::string::npos) << j->name;
    }
}

}  // namespace
