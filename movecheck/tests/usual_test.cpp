// The fast ways against the byte rules: random task file sets of every
// shape the readers meet (widths, signs, gaps, line ends, one number a line
// or all on one, answers of any letters and gaps), each with bytes changed
// at random, read whole by each width of the fast ways and by the rules
// alone (fast::Width::rules), as bytes and as text, the starting sequence
// kept and dropped: every value, list, record, stop and score the same.
#include "movecheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "width.h"
#include "memory_run.h"

using namespace movecheck;

namespace {

std::uint16_t kept_start[max_length + 1];

// Main, with the tables kept for a look once it has run.
int Keeping() {
    Ok = true;
    FrontMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *FrontMoves));
    BackMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *BackMoves));
    ReadData();
    ReadReference();
    ReadAnswer();
    if (Ok) CheckMoves();
    WriteScore();
    return 0;
}

// All a run shows, as text to compare: the end, the score, every variable
// and every record of the reading.
std::string Seen(int status, const sys::MemorySystem& memory) {
    std::string s = "status " + std::to_string(status) + " out " + memory.output;
    const std::string* score = memory.find(score_file);
    s += " score " + (score ? *score : std::string("none"));
    auto add = [&s](const char* name, std::uint64_t v) { (((s += ' ') += name) += '=') += std::to_string(v); };
    add("N", N);
    add("best", BestCount);
    add("count", MoveCount);
    add("fronts", FrontCount);
    add("backs", BackCount);
    add("ok", Ok);
    add("pending", static_cast<std::uint64_t>(pending));
    for (int i = 1; i <= max_length; ++i) {
        if (Target[i] != 0) add("t", static_cast<std::uint64_t>(i) << 16 | Target[i]);
        if (StartKept && kept_start[i] != 0) add("s", static_cast<std::uint64_t>(i) << 16 | kept_start[i]);
    }
    if (FrontMoves) for (int k = 0; k < FrontCount; ++k) add("f", FrontMoves[k]);
    if (BackMoves) for (int k = 0; k < BackCount; ++k) add("b", BackMoves[k]);
    add("test", static_cast<std::uint64_t>(Reason.test));
    add("back_list", Reason.back_list);
    add("k", Reason.k);
    add("position", Reason.position);
    add("expected", Reason.expected);
    add("got", Reason.got);
    add("value", static_cast<std::uint64_t>(static_cast<std::uint32_t>(Reason.value)));
    add("at", Reason.at);
    for (const Reading& r : Reason.reading) {
        add("stop", r.stop);
        add("bad_token", r.bad_token);
        add("skipped", r.skipped);
        add("first_skipped", r.first_skipped);
        add("skipped_after", r.skipped_after);
        add("lone_lfs", r.lone_lfs);
        add("first_lone_lf", r.first_lone_lf);
        add("idle", r.idle);
        add("first_idle", r.first_idle);
        add("full", r.full);
        add("first_full", r.first_full);
    }
    return s;
}

class Shapes {
public:
    explicit Shapes(unsigned seed) : random_(seed) {}

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
    bool chance(unsigned percent) { return pick(100) < percent; }

    // A gap between numbers: usually a blank, sometimes several or a line end of any kind.
    std::string gap() {
        static const char* const gaps[] = {" ", " ", " ", "  ", "\t", " \t ", "\r\n", "\r\n", "\n", "\r", " \r\n", "\x01"};
        return gaps[pick(sizeof gaps / sizeof *gaps)];
    }
    // A number as a table holds it: mostly plain, sometimes signed, padded or in hex.
    std::string number(unsigned value) {
        std::string digits = std::to_string(value);
        switch (pick(20)) {
        case 0: return "+" + digits;
        case 1: return std::string(pick(8), '0') + digits;
        case 2: return value == 0 ? "-0" : digits;
        default: return digits;
        }
    }
    // Bytes a hostile or careless file may hold.
    char odd() {
        static const char odds[] = {'\r', '\n', ' ', '\t', '\x1A', '+', '-', '$', '7', '0', 'x', 'L', 'r', 'l', 'R',
                                    'p', 'K', '\x80', '\xFF', '\0', '9', '\x1F', '!'};
        return odds[pick(sizeof odds)];
    }
    // A few bytes changed, put in or taken out, anywhere.
    void spoil(std::string& text, unsigned changes) {
        for (unsigned c = 0; c < changes && !text.empty(); ++c) {
            const std::size_t at = pick(static_cast<unsigned>(text.size()));
            switch (pick(3)) {
            case 0: text[at] = odd(); break;
            case 1: text.insert(at, 1, odd()); break;
            default: text.erase(at, 1); break;
            }
        }
    }

    std::string data(unsigned n, unsigned layout) {
        std::string text = std::to_string(n) + (chance(90) ? "\r\n" : chance(50) ? " junk\r\n" : "\n");
        for (unsigned k = 0; k < 2 * n; ++k) {
            if (k != 0) text += layout == 0 ? gap() : layout == 1 ? (k % 20 == 0 ? "\r\n" : " ") : layout == 2 ? " " : "\r\n";
            text += number(chance(3) ? pick(70000) : 1 + pick(n == 0 ? 1 : n));
        }
        return text;
    }

    std::string answer(unsigned moves) {
        std::string text = std::to_string(moves) + (chance(90) ? "\r\n" : "\n");
        static const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", " \r\n", "\t\r\n"};
        const unsigned end = pick(sizeof ends / sizeof *ends);
        for (unsigned k = 0; k < moves; ++k) {
            static const char letters[] = {'L', 'l', 'R', 'r', 'P', 'p', 'K', 'k'};
            text += letters[pick(chance(95) ? 4 : 8)];
            text += chance(80) ? " " : chance(50) ? "  " : chance(50) ? "" : "\t";
            text += number(chance(2) ? pick(70000) : 1 + pick(10000));
            text += ends[chance(90) ? end : pick(sizeof ends / sizeof *ends)];
        }
        return text;
    }

private:
    std::mt19937 random_;
};

class Usual : public MemoryRun<Reset> {
protected:
    // The set read by the rules alone and by each width, as bytes and as
    // text, with the start kept and dropped: the same in every way.
    void Compare(const std::string& data, const std::string& reference, const std::string& answer, const std::string& name) {
        std::vector<fast::Width> widths{fast::Width::bytes};
#ifdef FAST_SSE2
        widths.push_back(fast::Width::sse2);
#endif
        for (bool text : {false, true}) {
            for (bool kept : {false, true}) {
                std::string expected;
                for (std::size_t w = 0; w <= widths.size(); ++w) {
                    fast::limit_width(w == 0 ? fast::Width::rules : widths[w - 1]);
                    SetUp();
                    memory.as_text = text;
                    std::memset(kept_start, 0, sizeof kept_start);
                    StartKept = kept ? kept_start : nullptr;
                    place(data_file, data);
                    place(reference_file, reference);
                    place(answer_file, answer);
                    const int status = memory.run(Keeping);
                    const std::string seen = Seen(status, memory);
                    if (w == 0) {
                        expected = seen;
                    } else {
                        ASSERT_EQ(seen, expected) << name << (text ? " as text" : " as bytes") << (kept ? ", start kept" : "")
                                                  << ", width " << w << "\ndata: " << data << "\nanswer: " << answer;
                    }
                }
            }
        }
        StartKept = nullptr;
        fast::limit_width(fast::built);
    }
};

TEST_F(Usual, EveryShapeReadsAsTheRulesReadIt) {
    Shapes shapes(20261225);
    for (int round = 0; round < 1500; ++round) {
        const unsigned n = shapes.chance(5) ? 0 : 1 + shapes.pick(shapes.chance(20) ? 400 : 60);
        std::string data = shapes.data(n, shapes.pick(4));
        std::string answer = shapes.answer(shapes.pick(120));
        std::string reference = std::to_string(shapes.pick(120)) + "\r\n";
        if (round % 2 == 1) {
            shapes.spoil(data, 1 + shapes.pick(4));
            shapes.spoil(answer, 1 + shapes.pick(4));
        }
        Compare(data, reference, answer, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Answers of one line layout repeated (each line end, gap and width), as
// the answer writers print them, with the letters of both moves in either
// case: clean, with one line or byte unlike the rest somewhere, with a
// move count that ends the list before its lines end or after, and with
// every line the same move (so that a step's lines, up to 21, all go into
// one list).
TEST_F(Usual, RepeatedLinesReadAsTheRulesReadThem) {
    Shapes shapes(1225);
    static const char* const ends[] = {"\r\n", "\n", "\r", " \r\n", "\t\r\n"};
    static const char* const gaps[] = {" ", "  ", "", "\t"};
    std::string data = "400\r\n";  // the start and the target 1 to 400, which read whole
    for (unsigned k = 0; k < 800; ++k) data += std::to_string(1 + k % 400) + (k % 20 == 19 ? "\r\n" : " ");
    for (const char* end : ends) {
        for (const char* gap : gaps) {
            for (unsigned width = 1; width <= 5; ++width) {
                for (unsigned variant = 0; variant < 6; ++variant) {
                    const unsigned lines = 40 + shapes.pick(300);
                    const bool lower = shapes.chance(30);
                    std::vector<std::string> text;
                    unsigned low = 1;
                    for (unsigned w = 1; w < width; ++w) low *= 10;
                    for (unsigned k = 0; k < lines; ++k) {
                        const bool first_move = variant == 4 || (variant != 5 && shapes.chance(50));
                        const char letter = first_move ? (lower ? 'l' : 'L') : (lower ? 'r' : 'R');
                        const unsigned value = low + shapes.pick(low * 9);
                        text.push_back(std::string(1, letter) + gap + std::to_string(value) + end);
                    }
                    if (variant == 1) {  // one line of another width
                        text[shapes.pick(lines)] = std::string(lower ? "r" : "R") + gap + std::to_string(shapes.pick(10) * 11) + end;
                    } else if (variant == 2) {  // one byte anywhere
                        std::string& line = text[shapes.pick(lines)];
                        line[shapes.pick(static_cast<unsigned>(line.size()))] = shapes.odd();
                    }
                    const unsigned moves = variant == 3 ? lines - shapes.pick(lines) : lines;
                    std::string answer = std::to_string(moves) + "\r\n";
                    for (const std::string& line : text) answer += line;
                    Compare(data, "400\r\n", answer, std::string("end ") + (end[0] == '\r' ? "cr" : "other") + ", gap " +
                                                         std::to_string(std::string(gap).size()) + ", width " + std::to_string(width) +
                                                         ", variant " + std::to_string(variant));
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// Numbers of five digits and more right where a table's fast way starts:
// after a first line long enough to leave the 16 bytes before it, and after
// a token that the rules cut at 32 characters, so that the step's first
// byte is a digit; and in the places after it. Each may pass 65535 or not.
TEST_F(Usual, LongNumbersWhereAStepStarts) {
    static const char* const values[] = {"70000", "65536", "65535", "10000", "9999", "0000070000", "0000009999", "1000000000000000"};
    static const char* const firsts[] = {"30                    \r\n", "30\r\n" "00000000000000000000000000000000"};
    for (const char* first : firsts) {
        for (const char* value : values) {
            for (unsigned at = 0; at < 4; ++at) {
                std::string data = first;
                for (unsigned k = 0; k < 60; ++k) data += (k == at ? std::string(value) : std::to_string(1 + k % 30)) + " ";
                Compare(data, "0\r\n", "0\r\n", std::string("first line of ") + std::to_string(std::strlen(first)) + ", " + value +
                                                        " at " + std::to_string(at));
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Tables of one-digit numbers, 32 a step, each step's places going past
// the held ones as far as they go; and with one gap changed to any byte.
TEST_F(Usual, TablesOfOneDigit) {
    Shapes shapes(32);
    for (int round = 0; round < 40; ++round) {
        std::string data = "400\r\n";
        for (unsigned k = 0; k < 800; ++k) data += std::to_string(1 + shapes.pick(9)) + (k % 100 == 99 ? "\r\n" : " ");
        if (round % 2 == 1) data[6 + 2 * shapes.pick(800)] = shapes.odd();
        Compare(data, "0\r\n", "0\r\n", "one digit " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Sets of the largest size, whose files cross the buffer's edge, in each
// layout, clean and spoiled.
TEST_F(Usual, LargeSetsAcrossTheBufferEdge) {
    Shapes shapes(7);
    for (int round = 0; round < 8; ++round) {
        std::string data = shapes.data(max_length, static_cast<unsigned>(round % 4));
        std::string answer = shapes.answer(9999);
        if (round >= 4) {
            shapes.spoil(data, 3);
            shapes.spoil(answer, 3);
        }
        Compare(data, "9999\r\n", answer, "large " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
