// Writes the largest task sets that valid jury files allow, each with an
// answer that scores 10, so that every checker reads and judges all of it.
//
//     gensets DIR
//     gensets -f DIR
//
// makes DIR/sightcheck, DIR/movecheck4, DIR/movecheck3 and DIR/numcheck,
// and beside the first three the same sizes in other shapes a contest's
// files take (DIR/CHECKER-SHAPE: widths, signs, gaps, line ends, one number
// a line or all on one line, random orders). Every file ends right after the
// last byte its checker must look at, so a checker reads each file to its
// end, exactly as the floor does.
//
// With -f it makes the floods instead: DIR/blanks and DIR/crs, each holding
// a directory for every checker whose answer (FIRST for numcheck) is 1 GiB
// of blanks, or of CR bytes, and then the pair "1 2". The gigabyte is one
// file, linked under each checker's answer name, and an existing one is kept.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "gensets: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

void make_directory(const std::string& path) {
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) fail(path);
}

void write_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail(path);
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) fail(path);
    if (std::fclose(file) != 0) fail(path);
}

// Numbers as text, `per_line` to a line (0: all on one line), separated by
// `gap` and lines ended by `end`; nothing after the last number.
class Lines {
public:
    explicit Lines(std::string& text, int per_line, std::string gap = " ", std::string end = "\r\n")
        : text_(text), per_line_(per_line), gap_(std::move(gap)), end_(std::move(end)) {}
    void put(const std::string& number) {
        if (count_ > 0) text_ += per_line_ != 0 && count_ % per_line_ == 0 ? end_ : gap_;
        text_ += number;
        ++count_;
    }
    void put(long long value) { put(std::to_string(value)); }

private:
    std::string& text_;
    int per_line_;
    std::string gap_, end_;
    int count_ = 0;
};

// The pseudo-random part of the heights: the same files on every run.
std::uint32_t next_random() {
    static std::uint64_t state = 0x2545F4914F6CDD1Dull;
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
}

// Task 1: 5504 heights, every one of them eleven characters wide. The pair
// 1 5504 is the answer and the reference: both ends stand at the same height,
// so the slopes are equal, and every height between lies below them by at
// most 383648, so that (a[i] - a[1]) * 5503 stays above the 32-bit minimum
// and the sight test holds at each of the 5502 positions it checks.
void task1(const std::string& dir) {
    constexpr int n = 5504;
    constexpr std::int32_t lowest = INT32_MIN;
    constexpr std::int32_t ends = -2147100000;
    std::string data = std::to_string(n) + "\r\n";
    Lines heights(data, 10);
    for (int i = 1; i <= n; ++i) {
        std::int32_t height = ends;
        if (i != 1 && i != n) height = lowest + static_cast<std::int32_t>(next_random() % (ends - lowest));
        heights.put(height);
    }
    make_directory(dir);
    write_file(dir + "/zad1.dat", data);
    write_file(dir + "/zad1.res", "1 5504");
    write_file(dir + "/zad1.kom", "1 5504");
}

// Tasks 4 and 3: N = 10000, the starting sequence 10000 down to 1 and the
// target 1 to 10000. No two neighbours of the target keep their order in the
// start, so the best answer moves all elements but one: 9999 moves. The answer
// keeps 5000 in place, takes 4999 down to 1 to the front and 5001 up to 10000
// to the back, the two kinds of move taking turns line by line.
void task_moves(const std::string& dir, const char* task, char front, char back) {
    constexpr int N = 10000;
    constexpr int kept = 5000;
    std::string data = std::to_string(N) + "\r\n";
    Lines sequences(data, 20);
    for (int v = N; v >= 1; --v) sequences.put(v);
    for (int v = 1; v <= N; ++v) sequences.put(v);

    std::string answer = std::to_string(N - 1) + "\r\n";
    int next_front = kept - 1;
    int next_back = kept + 1;
    while (next_front >= 1 || next_back <= N) {
        if (next_back <= N) {
            answer += back;
            answer += ' ' + std::to_string(next_back++) + "\r\n";
        }
        if (next_front >= 1) {
            answer += front;
            answer += ' ' + std::to_string(next_front--) + "\r\n";
        }
    }

    std::string base = dir + "/zad" + task;
    make_directory(dir);
    write_file(base + ".dat", data);
    write_file(base + ".kom", std::to_string(N - 1));
    write_file(base + ".res", answer);
}

// The same sizes in other shapes. Task 1's: `n` = 5504 heights drawn at
// random in the shape, each drawn again until the sight test holds at its
// position (the product, which wraps, below zero), between two ends of
// height `ends`, the pair 1 5504 the answer and the reference.
struct HeightShape {
    const char* name;
    std::int32_t ends;
    std::string (*height)();  // one height's text, drawn
    int per_line;
    const char* gap;
    const char* end;
};

std::uint32_t below(std::uint32_t n) { return next_random() % n; }

// Digits of a given count, the first not 0 (unless there is one).
std::string digits_of(unsigned count) {
    std::string d;
    for (unsigned i = 0; i < count; ++i) d += static_cast<char>('0' + (i == 0 && count > 1 ? 1 + below(9) : below(10)));
    return d;
}

// Heights of one to ten digits, most with a sign.
std::string mixed_height() {
    const unsigned count = 1 + below(10);
    std::string d = digits_of(count);
    if (count == 10) d[0] = static_cast<char>('1' + below(3));  // within 32 bits
    const char* sign[] = {"", "-", "-", "+"};
    std::string h = sign[below(4)];
    h += d;
    return h;
}
// Six and seven characters, every one signed.
std::string six_seven_height() {
    std::string h = below(2) == 0 ? "-" : "+";
    h += digits_of(5 + below(2));
    return h;
}
std::string one_digit_height() { return std::string(1, static_cast<char>('0' + below(9))); }

void task1_shaped(const std::string& dir, const HeightShape& shape) {
    constexpr int n = 5504;
    std::string data = std::to_string(n) + "\r\n";
    Lines heights(data, shape.per_line, shape.gap, shape.end);
    heights.put(shape.ends);
    for (int i = 2; i < n; ++i) {
        for (;;) {
            std::string h = shape.height();
            const std::int64_t v = std::stoll(h);
            const std::uint32_t difference = static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(shape.ends);
            if (static_cast<std::int32_t>(difference * std::uint32_t{n - 1}) < 0) {
                heights.put(h);
                break;
            }
        }
    }
    heights.put(shape.ends);
    make_directory(dir);
    write_file(dir + "/zad1.dat", data);
    write_file(dir + "/zad1.res", "1 5504");
    write_file(dir + "/zad1.kom", "1 5504");
}

// Tasks 4 and 3's: `N` = 10000, the start and the target in an order of
// their own (random unless `ordered`), 9999 moves: every element but the
// one at `kept` of the target moved, those before it to the front (the
// last moved first), those after it to the back, the two kinds taking turns.
struct MoveShape {
    const char* name;
    bool ordered;
    std::string (*number)(unsigned);  // one number of the data file as text
    int per_line;                     // numbers a line of the data file (0: one line)
    const char* gap;
    const char* end;
    const char* letters;              // front, back: the cases the answer writes
    const char* after;                // between a letter and its number
    const char* line_end;             // of the answer's lines
};

std::string plain(unsigned v) { return std::to_string(v); }
std::string signed_number(unsigned v) {
    std::string n = "+";
    n += std::to_string(v);
    return n;
}
std::string padded(unsigned v) {
    const std::string d = std::to_string(v);
    std::string n(below(11 - static_cast<std::uint32_t>(d.size())), '0');
    n += d;
    return n;
}

void task_moves_shaped(const std::string& dir, const char* task, const char* letters, const MoveShape& shape) {
    constexpr unsigned N = 10000;
    std::vector<unsigned> start(N), target(N);
    for (unsigned k = 0; k < N; ++k) start[k] = target[k] = k + 1;
    if (!shape.ordered) {
        for (unsigned k = N - 1; k > 0; --k) std::swap(start[k], start[below(k + 1)]);
        for (unsigned k = N - 1; k > 0; --k) std::swap(target[k], target[below(k + 1)]);
    }
    std::string data = std::to_string(N) + "\r\n";
    Lines numbers(data, shape.per_line, shape.gap, shape.end);
    for (unsigned v : start) numbers.put(shape.number(v));
    for (unsigned v : target) numbers.put(shape.number(v));

    const unsigned kept = 1 + below(N);  // the element left in place is target[kept - 1]
    std::string answer = std::to_string(N - 1) + shape.line_end;
    unsigned next_front = kept - 1, next_back = kept + 1;  // positions from 1
    while (next_front >= 1 || next_back <= N) {
        auto line = [&](char letter, unsigned element) {
            answer += letter;
            answer += shape.after;
            answer += std::to_string(element);
            answer += shape.line_end;
        };
        if (next_back <= N) line(letters[1], target[next_back++ - 1]);
        if (next_front >= 1) line(letters[0], target[next_front-- - 1]);
    }
    std::string base = dir + "/zad" + task;
    make_directory(dir);
    write_file(base + ".dat", data);
    write_file(base + ".kom", std::to_string(N - 1));
    write_file(base + ".res", answer);
}

const HeightShape height_shapes[] = {
    {"mixed", 0, mixed_height, 10, " ", "\r\n"},
    {"sixseven", -100, six_seven_height, 10, " ", "\r\n"},
    {"tabs", -100, six_seven_height, 10, "\t  ", "\r\n"},
    {"lf", 0, mixed_height, 1, "", "\n"},
    {"oneline", 0, mixed_height, 0, " ", ""},
    {"short", 9, one_digit_height, 20, " ", "\r\n"},
};

// Each with the letters of its build in the case named: "upper" or "lower".
const MoveShape move_shapes[] = {
    {"random", false, plain, 20, " ", "\r\n", "upper", " ", "\r\n"},
    {"oneline", false, plain, 0, " ", "", "upper", "  ", "\r\n"},
    {"onealine", false, plain, 1, "", "\r\n", "lower", " ", "\n"},
    {"tabs", false, plain, 20, " \t", "\r\n", "lower", "\t", " \r\n"},
    {"signs", false, signed_number, 20, " ", "\r\n", "upper", " ", "\r\n"},
    {"padded", false, padded, 20, " ", "\r\n", "upper", " ", "\r\n"},
};

// numcheck: the 20-character minimum of 64 bits in both files, the first
// behind 100 MB of blanks, in lines of 80.
void numbers(const std::string& dir) {
    constexpr std::size_t blanks = 100'000'000;
    const std::string number = "-9223372036854775808";
    std::string first(blanks, ' ');
    for (std::size_t i = 79; i < blanks; i += 80) first[i] = '\n';
    first += number;
    make_directory(dir);
    write_file(dir + "/first.txt", first);
    write_file(dir + "/second.txt", number);
}

// `size` bytes of what `fill` gives for each position, then `tail`.
template <class Fill>
void write_flood(const std::string& path, std::size_t size, Fill fill, const std::string& tail) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail(path);
    std::string chunk(std::size_t{1} << 20, ' ');  // a whole number of 80-byte lines ends at each chunk
    for (std::size_t at = 0; at < size; at += chunk.size()) {
        std::size_t length = std::min(chunk.size(), size - at);
        for (std::size_t i = 0; i < length; ++i) chunk[i] = fill(at + i);
        if (std::fwrite(chunk.data(), 1, length, file) != length) fail(path);
    }
    if (std::fwrite(tail.data(), 1, tail.size(), file) != tail.size()) fail(path);
    if (std::fclose(file) != 0) fail(path);
}

void link_file(const std::string& from, const std::string& to) {
    std::remove(to.c_str());
    if (link(from.c_str(), to.c_str()) != 0) fail(to);
}

// One flood and the small files around it: every checker scores 10 when it
// has read the pair behind the gigabyte. sightcheck: n = 2, two equal
// heights, the pair 1 2 as answer and reference. The move checkers: N = 2,
// the target 1 2, one move declared and best, and the one entry finds the
// end (it records nothing, so the target stands as it is). numcheck: the 1
// in front of the pair against a 1.
template <class Fill>
void flood(const std::string& dir, Fill fill) {
    constexpr std::size_t size = std::size_t{1} << 30;
    make_directory(dir);
    std::string whole = dir + "/flood";
    struct stat seen {};
    if (stat(whole.c_str(), &seen) != 0 || static_cast<std::size_t>(seen.st_size) != size + 3)
        write_flood(whole, size, fill, "1 2");
    make_directory(dir + "/sightcheck");
    write_file(dir + "/sightcheck/zad1.dat", "2\r\n5 5");
    write_file(dir + "/sightcheck/zad1.kom", "1 2");
    link_file(whole, dir + "/sightcheck/zad1.res");
    for (const char* task : {"4", "3"}) {
        std::string base = dir + "/movecheck" + task;
        make_directory(base);
        write_file(base + "/zad" + task + ".dat", "2\r\n2 1\r\n1 2");
        write_file(base + "/zad" + task + ".kom", "1");
        link_file(whole, base + "/zad" + task + ".res");
    }
    make_directory(dir + "/numcheck");
    link_file(whole, dir + "/numcheck/first.txt");
    write_file(dir + "/numcheck/second.txt", "1");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "-f") == 0 && argv[2][0] != '-') {
        std::string dir = argv[2];
        make_directory(dir);
        flood(dir + "/blanks", [](std::size_t i) { return i % 80 == 79 ? '\n' : ' '; });
        flood(dir + "/crs", [](std::size_t) { return '\r'; });
        return 0;
    }
    // A folder named like an option (--help) is taken for one, not made.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: gensets [-f] DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    make_directory(dir);
    task1(dir + "/sightcheck");
    task_moves(dir + "/movecheck4", "4", 'L', 'R');
    task_moves(dir + "/movecheck3", "3", 'P', 'K');
    numbers(dir + "/numcheck");
    for (const HeightShape& shape : height_shapes) task1_shaped(dir + "/sightcheck-" + shape.name, shape);
    for (const MoveShape& shape : move_shapes) {
        const bool upper = std::strcmp(shape.letters, "upper") == 0;
        task_moves_shaped(dir + "/movecheck4-" + shape.name, "4", upper ? "LR" : "lr", shape);
        task_moves_shaped(dir + "/movecheck3-" + shape.name, "3", upper ? "PK" : "pk", shape);
    }
    return 0;
}
