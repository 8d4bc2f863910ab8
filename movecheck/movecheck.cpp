#include "movecheck.h"

#include <cstdlib>
#include <cstring>

namespace movecheck {

std::uint16_t N;
std::uint16_t Target[max_length + 1];
std::uint16_t* FrontMoves;
std::uint16_t* BackMoves;
std::uint16_t FrontCount;
std::uint16_t BackCount;
std::uint16_t BestCount;
std::uint16_t MoveCount;
bool Ok;

sys::Source file;
int pending;

namespace {

constexpr char data_file[] = "zad" MOVECHECK_TASK ".dat";
constexpr char reference_file[] = "zad" MOVECHECK_TASK ".kom";
constexpr char answer_file[] = "zad" MOVECHECK_TASK ".res";

constexpr int end = sys::Source::end_of_input;

bool is_open;  // `file` is an open file, not just a failed attempt
sys::Handle score = sys::no_handle;

int ErrorNumber(sys::Error error) {
    switch (error.cause) {
    case sys::Cause::none: return 0;
    case sys::Cause::not_found: return 2;
    case sys::Cause::path_not_found:
    case sys::Cause::name_too_long: return 3;
    case sys::Cause::too_many_files: return 4;
    case sys::Cause::denied:
    case sys::Cause::in_use: return 5;
    case sys::Cause::bad_handle: return 6;
    case sys::Cause::disk_full: return 101;
    case sys::Cause::write_fault: return 160;
    case sys::Cause::read_fault: return 161;
    case sys::Cause::other: break;
    }
    return 162;
}

void Fail(sys::Error error) {
    if (error && pending == 0) pending = ErrorNumber(error);
}

// The next byte of `file`, or `end`; a read failure becomes the pending error.
int Peek() {
    int c = file.peek();
    if (c == end) Fail(file.error());
    return c;
}

bool IsBlank(int c) { return c >= 0 && c <= 32 && c != end_mark; }

void Open(const char* name) {
    sys::Error error = file.open(name);
    is_open = !error;
    Fail(error);
}

void Close() {
    if (!is_open) {
        pending = 103;
        return;
    }
    Fail(file.close());
    is_open = false;
}

// The I/O check of the strict files.
void Check(std::uint32_t where) {
    if (pending != 0) Stop(pending, where);
}

// The value test: a number must fit the unsigned 16-bit variable it goes into.
std::uint16_t Value(std::int32_t v, std::uint32_t where) {
    if (v < 0 || v > 65535) Stop(201, where);
    return static_cast<std::uint16_t>(v);
}

// The position test: a table position must lie within 1 to 10000.
void Position(std::int32_t i, std::uint32_t where) {
    if (i < 1 || i > max_length) Stop(201, where);
}

bool Fits(std::int32_t v) { return v >= 0 && v <= 65535; }

// One move of the answer into its list; false when the answer cannot be held.
bool Record(std::uint16_t* moves, std::uint16_t& count) {
    if (count == max_length) return false;  // more moves of one kind than any sequence needs
    std::int32_t v = ReadNumber();
    if (!Fits(v)) return false;
    moves[count++] = static_cast<std::uint16_t>(v);
    SkipLine();
    return true;
}

bool IsOneOf(unsigned char c, const char* letters) {
    return c == static_cast<unsigned char>(letters[0]) || c == static_cast<unsigned char>(letters[1]);
}

char Hex(unsigned digit) { return "0123456789ABCDEF"[digit & 15]; }

}  // namespace

void Stop(int number, std::uint32_t where) {
    char text[] = "Runtime error 000 at 0000:0000.\r\n";
    text[14] = static_cast<char>('0' + number / 100 % 10);
    text[15] = static_cast<char>('0' + number / 10 % 10);
    text[16] = static_cast<char>('0' + number % 10);
    for (int i = 0; i < 4; ++i) {
        text[21 + i] = Hex(where >> (28 - 4 * i));
        text[26 + i] = Hex(where >> (12 - 4 * i));
    }
    (void)sys::write_all(sys::standard_output(), text, sizeof text - 1);
    sys::exit(number);
}

std::int32_t ReadNumber() {
    if (pending != 0) return 0;
    // Blanks go a buffer at a time. Then most tokens are a few decimal digits
    // ended by a blank inside the buffer: those are read in place. Anything
    // else takes the way below from its start.
    file.skip_while(IsBlank);
    const unsigned char* p;
    const unsigned char* e;
    if (file.window(p, e)) {
        const unsigned char* digits = p;
        const unsigned char* last = e - p > 9 ? p + 9 : e;  // nine digits stay below 2^31
        std::uint32_t v = 0;
        for (std::uint32_t d; p != last && (d = *p - 0x30u) <= 9; ++p) v = v * 10 + d;
        if (p != digits && p != e && *p <= 32) {
            file.advance(p);
            return static_cast<std::int32_t>(v);
        }
    }
    int c = Peek();
    while (IsBlank(c)) {
        file.skip();
        c = Peek();
    }
    if (c == end || c == end_mark) return 0;
    unsigned char token[32] = {};
    int length = 0;
    while (c > 32 && length < 32) {
        token[length++] = static_cast<unsigned char>(c);
        file.skip();
        c = Peek();
    }
    if (pending != 0) return 0;  // the read failed inside the token

    int i = 0;
    bool minus = token[0] == '-';
    if (minus || token[0] == '+') ++i;
    bool hex = i < length && token[i] == '$';
    if (hex) ++i;
    std::uint32_t base = hex ? 16 : 10;
    std::uint32_t limit = hex ? 0xFFFFFFFFu : minus ? 2147483648u : 2147483647u;
    std::uint32_t v = 0;
    bool digits = i < length;
    for (; i < length; ++i) {
        unsigned char t = token[i];
        std::uint32_t digit = t >= '0' && t <= '9' ? t - '0'
                              : hex && t >= 'A' && t <= 'F' ? t - 'A' + 10
                              : hex && t >= 'a' && t <= 'f' ? t - 'a' + 10
                                                            : base;
        if (digit >= base || v > (limit - digit) / base) {
            digits = false;
            break;
        }
        v = v * base + digit;
    }
    if (!digits) {
        pending = 106;
        return 0;
    }
    return static_cast<std::int32_t>(minus ? 0u - v : v);
}

unsigned char ReadChar() {
    if (pending != 0) return end_mark;
    int c = Peek();
    if (c == end) return end_mark;
    file.skip();
    return static_cast<unsigned char>(c);
}

void SkipLine() {
    if (pending != 0) return;
    for (int c = Peek(); c != end && c != end_mark; c = Peek()) {
        file.skip();
        if (c == '\r') {
            if (Peek() == '\n') file.skip();
            return;
        }
    }
}

bool AtEnd() {
    if (pending != 0) return true;
    int c = Peek();
    return c == end || c == end_mark;
}

int TakeIoError() {
    int error = pending;
    pending = 0;
    return error;
}

void ReadData() {
    Open(data_file);
    Check(at::data_open);
    N = Value(ReadNumber(), at::data_length_value);
    SkipLine();
    Check(at::data_length_check);
    for (std::int32_t i = 1; i <= N; ++i) {  // the starting sequence is checked, not kept
        Value(ReadNumber(), at::data_start_value);
        Position(i, at::data_start_position);
        Check(at::data_start_check);
    }
    for (std::int32_t i = 1; i <= N; ++i) {
        std::uint16_t v = Value(ReadNumber(), at::data_target_value);
        Position(i, at::data_target_position);
        Target[i] = v;
        Check(at::data_target_check);
    }
    Close();
    Check(at::data_close);
}

void ReadReference() {
    Open(reference_file);
    Check(at::reference_open);
    BestCount = Value(ReadNumber(), at::reference_value);
    SkipLine();
    Check(at::reference_check);
    Close();
    Check(at::reference_close);
}

void ReadMoves() {
    std::int32_t count = ReadNumber();
    SkipLine();
    FrontCount = 0;
    BackCount = 0;
    // An answer beyond what the tables can hold cannot be right: it is rejected
    // and the rest of it is not read.
    if (Fits(count)) MoveCount = static_cast<std::uint16_t>(count);
    else Ok = false;
    for (std::int32_t entry = 1; entry <= MoveCount && Ok; ++entry) {
        unsigned char c = ReadChar();
        if (IsOneOf(c, front_letters)) Ok = Record(FrontMoves, FrontCount);
        else if (IsOneOf(c, back_letters)) Ok = Record(BackMoves, BackCount);
    }
    if (Ok) Ok = AtEnd();
}

void ReadAnswer() {
    Open(answer_file);  // a failure stays pending, so nothing is read
    ReadMoves();
    Close();
    if (Ok) Ok = TakeIoError() == 0;
}

void WriteScore() {
    sys::Error error = sys::create_write("tmp.txt", score);
    Fail(error);
    Check(at::score_create);
    // The line reaches the file when the file is closed, so a full disk shows there.
    const char* text = Ok ? "10\r\n" : "0\r\n";
    Fail(sys::write_all(score, text, std::strlen(text)));
    Fail(sys::close(score));
    Check(at::score_close);
}

int Main() {
    Ok = true;
    FrontMoves = static_cast<std::uint16_t*>(std::malloc(max_length * sizeof *FrontMoves));
    if (FrontMoves == nullptr) Stop(203, at::store_front);
    BackMoves = static_cast<std::uint16_t*>(std::malloc(max_length * sizeof *BackMoves));
    if (BackMoves == nullptr) Stop(203, at::store_back);
    ReadData();
    ReadReference();
    ReadAnswer();
    if (Ok) CheckMoves();
    WriteScore();
    std::free(FrontMoves);
    FrontMoves = nullptr;
    std::free(BackMoves);
    BackMoves = nullptr;
    return 0;
}

}  // namespace movecheck
