// Writes random task file sets of every shape the readers meet, for
// bench/differential to run two builds of the checkers on:
//
//     diffsets SEED COUNT DIR
//
// makes DIR/00000 ... each holding one set for every checker: zad1.* for
// sightcheck, zad4.* and zad3.* for the move checkers, a and b for numcheck.
// The shapes: numbers of every width with and without signs, in hex, padded,
// past their limits; gaps of blanks, tabs and line ends of every kind; one
// number a line or all on one; answers of every letter and gap; and in
// about half of the sets a few bytes changed, put in or taken out anywhere,
// among them the bytes a reader stops at (CR, LF, 0x1A, NUL, bytes from
// 0x80). One set in fifty is of the largest size, so that files cross the
// reader's 64 KiB buffer.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

std::mt19937 random_bits;

unsigned pick(unsigned n) { return static_cast<unsigned>(random_bits() % n); }
bool chance(unsigned percent) { return pick(100) < percent; }

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "diffsets: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

void write_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail(path);
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) fail(path);
    if (std::fclose(file) != 0) fail(path);
}

template <std::size_t N>
const char* one_of(const char* const (&choices)[N]) {
    return choices[pick(N)];
}

char odd() {
    static const char odds[] = {'\r', '\n', ' ', '\t', '\x1A', '+', '-', '$', '7', '0', 'x', 'L', 'r', 'l', 'R',
                                'p', 'K', 'P', 'k', '\x80', '\xFF', '\0', '9', '\x1F', '\x0E', '!', '.'};
    return odds[pick(sizeof odds)];
}

void spoil(std::string& text, unsigned changes) {
    for (unsigned c = 0; c < changes && !text.empty(); ++c) {
        const std::size_t at = pick(static_cast<unsigned>(text.size()));
        switch (pick(4)) {
        case 0: text[at] = odd(); break;
        case 1: text.insert(at, 1, odd()); break;
        case 2: text.erase(at, 1); break;
        default: text.insert(at, std::string(1 + pick(70), one_of({" ", "\r", "\n", "0", "\t"})[0])); break;
        }
    }
}

std::string digits(unsigned count) {
    std::string d;
    for (unsigned i = 0; i < count; ++i) d += static_cast<char>('0' + pick(10));
    return d;
}

std::string gap() { return one_of({" ", " ", " ", "  ", "\t", " \t ", "\r\n", "\r\n", "\n", "\r", " \r\n", "\r\r\n", "\x01", "\v"}); }

// Text of `before`, then of `rest`.
std::string joined(const char* before, const std::string& rest) {
    std::string t = before;
    t += rest;
    return t;
}

// A number as the move checkers' tables hold it, now and then in another
// form; in a set that is `clean`, only in forms the strict reading takes.
bool clean;
std::string table_number(unsigned value) {
    std::string d = std::to_string(value);
    switch (pick(clean ? 2 : 25) + (clean ? 23 : 0)) {
    case 0: return joined(value == 0 ? "" : "-", d);
    case 1: return joined("$", digits(1 + pick(4)));
    case 2: return digits(5 + pick(30));
    case 23: return chance(50) ? joined("+", d) : std::string(pick(12), '0') + d;
    default: return d;
    }
}

// The data file of `n` elements, the target (a permutation of 1 to n, or in
// a set that is not clean any values) into `target`.
std::string move_data(unsigned n, std::vector<unsigned>& target) {
    std::string text = std::to_string(n) + one_of({"\r\n", "\r\n", "\r\n", " junk\r\n", "\n", "\r"});
    const unsigned layout = pick(4);
    std::vector<unsigned> start(n);
    target.assign(n, 0);
    for (unsigned k = 0; k < n; ++k) start[k] = target[k] = k + 1;
    for (unsigned k = n; k > 1; --k) std::swap(start[k - 1], start[pick(k)]);
    for (unsigned k = n; k > 1; --k) std::swap(target[k - 1], target[pick(k)]);
    for (unsigned k = 0; k < 2 * n; ++k) {
        if (k != 0) text += layout == 0 ? gap() : layout == 1 ? (k % 20 == 0 ? "\r\n" : " ") : layout == 2 ? " " : "\r\n";
        unsigned& v = k < n ? start[k] : target[k - n];
        if (!clean && chance(2)) v = pick(70000);
        text += table_number(v);
    }
    return text;
}

// An answer that moves every element of the target but the one at `kept`
// (from 0), the ones before it to the front, the ones after to the back.
std::vector<unsigned> right_moves(const std::vector<unsigned>& target, unsigned kept, std::vector<bool>& back) {
    std::vector<unsigned> moves;
    back.clear();
    unsigned front = kept, after = kept + 1;
    while (front > 0 || after < target.size()) {
        if (after < target.size()) {
            moves.push_back(target[after++]);
            back.push_back(true);
        }
        if (front > 0) {
            moves.push_back(target[--front]);
            back.push_back(false);
        }
    }
    return moves;
}

// The answer: `moves` lines of random moves, or the right ones when given.
std::string move_answer(unsigned moves, const char* letters, const std::vector<unsigned>& right, const std::vector<bool>& back) {
    if (!right.empty()) moves = static_cast<unsigned>(right.size());
    std::string text = std::to_string(moves) + one_of({"\r\n", "\r\n", "\n", "\r", " x\r\n"});
    const char* end = one_of({"\r\n", "\r\n", "\r\n", "\n", "\r", " \r\n", "\t\r\n"});
    const char* after = one_of({" ", " ", "  ", "", "\t"});
    for (unsigned k = 0; k < moves; ++k) {
        if (!right.empty()) {
            text += letters[(back[k] ? 2 : 0) + pick(2)];
        } else {
            text += chance(97) ? letters[pick(4)] : "LlRrPpKkX "[pick(10)];
        }
        text += chance(95) ? after : one_of({" ", "  ", "", "\t", "\r\n"});
        text += !right.empty() ? std::to_string(right[k]) : chance(97) ? std::to_string(1 + pick(10000)) : table_number(pick(70000));
        text += chance(95) ? end : one_of({"\r\n", "\n", "\r", " 9\r\n", "\r\r\n"});
    }
    return text;
}

std::string height() {
    const unsigned width = chance(3) ? 11 + pick(4) : 1 + pick(10);
    return joined(chance(40) ? "-" : chance(15) ? "+" : "", digits(width));
}

std::string heights(unsigned n) {
    std::string text = std::to_string(n) + one_of({"\r\n", "\n", " ", "\r"});
    const unsigned layout = pick(4);
    for (unsigned k = 0; k < n; ++k) {
        if (k != 0) text += layout == 0 ? gap() : layout == 1 ? (k % 10 == 0 ? "\r\n" : " ") : layout == 2 ? " " : "\n";
        text += height();
    }
    return text;
}

std::string numcheck_number() {
    std::string blanks(chance(10) ? pick(200000) : pick(5), ' ');
    if (chance(5)) blanks += '\x1A';
    switch (pick(6)) {
    case 0: return blanks + joined(chance(50) ? "-" : "", digits(1 + pick(20)));
    case 1: return blanks + joined(one_of({"$", "0x", "0X", "-$"}), digits(1 + pick(17)));
    case 2: return blanks + digits(pick(40));
    case 3: return blanks + one_of({"12abc", "1.0", "+", "--1", "$", "-0", "9223372036854775807", "-9223372036854775808"});
    default: return blanks + std::to_string(pick(1000)) + (chance(30) ? "\r\n" : "");
    }
}

void one_set(const std::string& dir, bool large) {
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) fail(dir);
    // Task 1.
    const unsigned n = large ? 5504 : chance(5) ? pick(3) : 1 + pick(chance(20) ? 600 : 80);
    std::string data = heights(n);
    std::string answer = joined("1 ", std::to_string(1 + pick(n + 1))) + one_of({"", "\r\n", "\n"});
    std::string reference = one_of({"1 2", "1 3\r\n", "2 3", "1 2 junk"});
    if (chance(50)) spoil(data, 1 + pick(5));
    if (chance(20)) spoil(answer, 1 + pick(3));
    write_file(dir + "/zad1.dat", data);
    write_file(dir + "/zad1.res", answer);
    write_file(dir + "/zad1.kom", reference);
    // Tasks 4 and 3: one data file, each its own letters. Most sets' data
    // can be read to its end; the rest stop somewhere.
    const unsigned length = large ? 10000 : chance(5) ? pick(2) : 1 + pick(chance(20) ? 400 : 60);
    clean = chance(70);
    std::vector<unsigned> target;
    data = move_data(length, target);
    if (!clean || chance(30)) spoil(data, 1 + pick(5));
    // Half the answers are the right moves, so that the verdict looks at the whole target.
    std::vector<unsigned> right;
    std::vector<bool> back;
    if (length > 1 && chance(50)) right = right_moves(target, pick(length), back);
    reference = std::to_string(right.empty() ? pick(120) : right.size()) + one_of({"", "\r\n", "\n", " 5"});
    const unsigned moves = large ? 9999 : pick(150);
    for (const char* task : {"4", "3"}) {
        answer = move_answer(moves, task[0] == '4' ? "LlRr" : "PpKk", right, back);
        if (chance(50)) spoil(answer, 1 + pick(5));
        write_file(dir + "/zad" + task + ".dat", data);
        write_file(dir + "/zad" + task + ".kom", reference);
        write_file(dir + "/zad" + task + ".res", answer);
    }
    // numcheck.
    std::string a = numcheck_number(), b = chance(50) ? a : numcheck_number();
    if (chance(20)) spoil(b, 1 + pick(3));
    write_file(dir + "/a", a);
    write_file(dir + "/b", b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: diffsets SEED COUNT DIR\n");
        return 2;
    }
    random_bits.seed(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
    const unsigned count = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::string dir = argv[3];
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) fail(dir);
    for (unsigned k = 0; k < count; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/%05u", k);
        one_set(dir + name, k % 50 == 49);
    }
    return 0;
}
