// The fast ways against the byte rules: random task-1 sets of every shape
// (heights of any width and sign, any blanks and line ends, CRs where they
// vanish and where they join digits, overflows), each with bytes changed at
// random, read whole by each width of the fast ways and by the rules alone
// (fast::Width::rules), as bytes and as text: every height, record and
// score the same.
#include "sightcheck.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "width.h"
#include "memory_run.h"

using namespace sightcheck;

namespace {

std::string Seen(int status, const sys::MemorySystem& memory) {
    std::string s = "status " + std::to_string(status) + " error " + memory.error;
    const std::string* score = memory.find(score_file);
    s += " score " + (score ? *score : std::string("none"));
    auto add = [&s](const char* name, std::int64_t v) { (((s += ' ') += name) += '=') += std::to_string(v); };
    add("n", n);
    add("a1", a1);
    add("b1", b1);
    add("a2", a2);
    add("b2", b2);
    add("result", result);
    for (int i = 0; i < table_size; ++i) {
        if (a[i] != 0) add("a", static_cast<std::int64_t>(i) << 32 | static_cast<std::uint32_t>(a[i]));
    }
    add("decided", static_cast<std::int64_t>(why.decided));
    add("left", why.left);
    add("right", why.right);
    add("blocked", why.blocked);
    add("first_blocked", why.first_blocked);
    for (const reading& r : why.file) {
        add("opened", r.opened);
        add("stop", static_cast<std::int64_t>(r.stop));
        add("failed", r.failed);
        add("first_failed", r.first_failed);
        add("crs", r.crs);
        add("first_cr", static_cast<std::int64_t>(r.first_cr));
        add("cut", r.cut);
        add("first_cut", static_cast<std::int64_t>(r.first_cut));
    }
    return s;
}

class Shapes {
public:
    explicit Shapes(unsigned seed) : random_(seed) {}

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
    bool chance(unsigned percent) { return pick(100) < percent; }

    std::string gap() {
        static const char* const gaps[] = {" ", " ", " ", "  ", "\t", " \t ", "\r\n", "\r\n", "\n", "\r", " \r\n", "\v", "\f"};
        return gaps[pick(sizeof gaps / sizeof *gaps)];
    }
    // A height of one to ten digits, with a sign or none; now and then one
    // past 32 bits, or of eleven digits and more.
    std::string height() {
        std::string h = chance(40) ? "-" : chance(15) ? "+" : "";
        const unsigned width = chance(3) ? 11 + pick(4) : 1 + pick(10);
        for (unsigned i = 0; i < width; ++i) h += static_cast<char>('0' + (i == 0 && width > 1 ? 1 + pick(9) : pick(10)));
        if (width == 10 && chance(70)) h[h.size() - 10] = static_cast<char>('1' + pick(3));  // mostly within 32 bits
        return h;
    }
    char odd() {
        static const char odds[] = {'\r', '\n', ' ', '\t', '\x1A', '+', '-', '7', '0', 'x', '\x80', '\xFF', '\0', '9', '\x0E', '.'};
        return odds[pick(sizeof odds)];
    }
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
        std::string text = std::to_string(n) + "\r\n";
        for (unsigned k = 0; k < n; ++k) {
            if (k != 0) text += layout == 0 ? gap() : layout == 1 ? (k % 10 == 0 ? "\r\n" : " ") : layout == 2 ? " " : "\n";
            text += height();
        }
        return text;
    }

private:
    std::mt19937 random_;
};

class Usual : public MemoryRun<reset> {
protected:
    void Compare(const std::string& data, const std::string& answer, const std::string& reference, const std::string& name) {
        std::vector<fast::Width> widths{fast::Width::bytes};
#ifdef FAST_SSE2
        widths.push_back(fast::Width::sse2);
#endif
        for (bool text : {false, true}) {
            std::string expected;
            for (std::size_t w = 0; w <= widths.size(); ++w) {
                fast::limit_width(w == 0 ? fast::Width::rules : widths[w - 1]);
                SetUp();
                memory.as_text = text;
                place(data_file, data);
                place(answer_file, answer);
                place(reference_file, reference);
                const int status = memory.run(sightcheck::main);
                const std::string seen = Seen(status, memory);
                if (w == 0) {
                    expected = seen;
                } else {
                    ASSERT_EQ(seen, expected) << name << (text ? " as text" : " as bytes") << ", width " << w << "\ndata: " << data;
                }
            }
        }
        fast::limit_width(fast::built);
    }
};

TEST_F(Usual, EveryShapeReadsAsTheRulesReadIt) {
    Shapes shapes(20261225);
    for (int round = 0; round < 1500; ++round) {
        const unsigned n = shapes.chance(5) ? shapes.pick(3) : 1 + shapes.pick(shapes.chance(20) ? 600 : 80);
        std::string data = shapes.data(n, shapes.pick(4));
        std::string answer = "1 " + std::to_string(1 + shapes.pick(n + 1)) + "\r\n";
        if (round % 2 == 1) shapes.spoil(data, 1 + shapes.pick(4));
        Compare(data, answer, "1 2\r\n", "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Heights the fast ways take four at a time, with what ends them: a height
// past 32 bits after several steps, heights of eleven to fifteen digits
// (leading zeros) and of sixteen, signs before and after signs and digits,
// more heights than `n`, and each of these in every lane of a four.
TEST_F(Usual, FoursAndWhatEndsThem) {
    std::string many;
    for (int k = 0; k < 40; ++k) (many += k % 3 == 0 ? "-" : k % 3 == 1 ? "+" : "") += std::to_string(1000003 * k % 99991) + " ";
    const std::string ends[] = {
        "4294967296",      "-4294967296",      "4294967295",      "-4294967295",     "00000000000042",
        "-000000000004294967295", "0000000000000001", "000000000000000001", "+-5", "5-3", "-+5 7", "9\r9", "12\r\r\n",
        "99999999999",     "+",                "-",               "x",               "7\x1A" "8",
    };
    for (const std::string& end : ends) {
        for (int before = 0; before < 9; ++before) {
            std::string heights;
            for (int k = 0; k < before; ++k) heights += std::to_string(k * 7) + " ";
            for (int n : {45, 50, 90}) {
                const std::string data = std::to_string(n) + "\r\n" + many + heights + end + " " + many;
                Compare(data, "1 3", "1 2", "end " + end + ", " + std::to_string(before) + " before, n " + std::to_string(n));
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Sets of the largest size, whose data file crosses the buffer's edge.
TEST_F(Usual, LargeSetsAcrossTheBufferEdge) {
    Shapes shapes(11);
    for (int round = 0; round < 8; ++round) {
        std::string data = shapes.data(5504, static_cast<unsigned>(round % 4));
        if (round >= 4) shapes.spoil(data, 3);
        Compare(data, "1 5504", "1 5504", "large " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// The sight loop, where the answer is its own reference so that the slope
// condition holds: heights below the segment, on it, just above it and at
// the ends of 32 bits (where the products wrap), at every place of a step
// of four, so that the fast way vouches for some positions and the loop
// takes the rest; every count and first blocked position the same.
TEST_F(Usual, SightAsTheLoopTakesIt) {
    std::mt19937 random(27);
    auto pick = [&](unsigned n) { return static_cast<std::int64_t>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        const std::int64_t n = 2 + pick(round % 10 == 0 ? 5000 : 60);
        const std::int64_t a1 = 1 + pick(static_cast<unsigned>(n - 1));
        const std::int64_t b1 = a1 + 1 + pick(static_cast<unsigned>(n - a1));
        const std::int64_t low = pick(2000) - 1000, high = pick(2000) - 1000;
        std::string data = std::to_string(n) + "\r\n";
        for (std::int64_t i = 1; i <= n; ++i) {
            // The segment's height at i, rounded down, then a step from it.
            const std::int64_t on = low + (high - low) * (i - a1) / (b1 - a1);
            std::int64_t h = i == a1 ? low : i == b1 ? high : on - 1 - pick(50);
            if (i != a1 && i != b1 && pick(round % 3 == 0 ? 4 : 200) == 0) {
                switch (pick(4)) {
                case 0: h = on; break;
                case 1: h = on + 1 + pick(3); break;
                case 2: h = 2147483647 - pick(3); break;
                default: h = -2147483647 - 1 + pick(3);
                }
            }
            data += std::to_string(h) + (i % 10 == 0 ? "\r\n" : " ");
        }
        const std::string pair = std::to_string(a1) + " " + std::to_string(b1) + "\r\n";
        Compare(data, pair, pair, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
