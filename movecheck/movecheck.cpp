// The move-sequence checker's main sequence: the jury's files read strictly
// (a malformed or out-of-range number stops it), the contestant's answer
// tolerantly (whatever is wrong with it scores 0), the verdict, the score.
// Its text input (ReadNumber, ReadChar, SkipLine, AtEnd) is the byte rules
// of text.cpp, the verdict (CheckMoves) that of verdict.cpp; where a loop
// of the rules asks a fast way of usual.cpp first, the rules go on from
// where it stopped.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "reading.h"

namespace movecheck {
inline namespace MOVECHECK_BUILD {

std::uint16_t N;
std::uint16_t Target[max_length + 1];
std::uint16_t* FrontMoves;
std::uint16_t* BackMoves;
std::uint16_t FrontCount;
std::uint16_t BackCount;
std::uint16_t BestCount;
std::uint16_t MoveCount;
bool Ok;
std::uint16_t* StartKept;

sys::Source file;
int pending;
Why Reason;

namespace {

sys::Handle score = sys::no_handle;

// The I/O check of the strict files.
void Check(std::uint32_t where) {
    if (pending != 0) Stop(pending, where);
}

// The value test: a number must fit the unsigned 16-bit variable it goes into.
std::uint16_t Value(std::int32_t v, std::uint32_t where) {
    if (v < 0 || v > 65535) Stop(error::out_of_range, where);
    return static_cast<std::uint16_t>(v);
}

// The position test: a table position must lie within 1 to 10000.
void Position(std::int32_t i, std::uint32_t where) {
    if (i < 1 || i > max_length) Stop(error::out_of_range, where);
}

bool Fits(std::int32_t v) { return v >= 0 && v <= 65535; }

// One move of the answer into its list; false when the answer cannot be held.
bool Record(std::uint16_t* moves, std::uint16_t& count, std::int32_t entry) {
    if (count == max_length) {  // more moves of one kind than any sequence needs
        Reason.test = Test::too_many_moves;
        Reason.k = static_cast<std::uint32_t>(entry);
        return false;
    }
    std::int32_t v = ReadNumber();
    if (!Fits(v)) {
        Reason.test = Test::move_too_large;
        Reason.k = static_cast<std::uint32_t>(entry);
        Reason.value = v;
        return false;
    }
    moves[count++] = static_cast<std::uint16_t>(v);
    SkipLine();
    return true;
}

char Hex(unsigned digit) { return "0123456789ABCDEF"[digit & 15]; }

}  // namespace

void Reset() {
    N = FrontCount = BackCount = BestCount = MoveCount = 0;
    std::fill(std::begin(Target), std::end(Target), 0);
    sys::release(FrontMoves);
    sys::release(BackMoves);
    FrontMoves = BackMoves = nullptr;
    Ok = false;
    (void)file.close();
    pending = 0;
    Reason = {};
    ResetInput();
    score = sys::no_handle;
}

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

void ReadData() {
    Open(data_file, Reason.reading[0]);
    Check(at::data_open);
    N = Value(ReadNumber(), at::data_length_value);
    SkipLine();
    Check(at::data_length_check);
    // The fast way reads the usual numbers, which pass every test of a position.
    const std::int32_t last = std::min<std::int32_t>(N, max_length);
    for (std::int32_t i = 1; i <= N; ++i) {  // the starting sequence is checked, and kept only when asked
        i = UsualNumbers(i, last, StartKept);
        if (i > N) break;
        std::uint16_t v = Value(ReadNumber(), at::data_start_value);
        Position(i, at::data_start_position);
        if (StartKept) StartKept[i] = v;
        Check(at::data_start_check);
    }
    for (std::int32_t i = 1; i <= N; ++i) {
        i = UsualNumbers(i, last, Target);
        if (i > N) break;
        std::uint16_t v = Value(ReadNumber(), at::data_target_value);
        Position(i, at::data_target_position);
        Target[i] = v;
        Check(at::data_target_check);
    }
    Close();
    Check(at::data_close);
}

void ReadReference() {
    Open(reference_file, Reason.reading[1]);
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
    if (Fits(count)) {
        MoveCount = static_cast<std::uint16_t>(count);
    } else {
        Ok = false;
        Reason.test = Test::count_too_large;
        Reason.value = count;
    }
    for (std::int32_t entry = 1; entry <= MoveCount && Ok; ++entry) {
        LoneLfs passed;  // the fast way's lines that ended with an LF alone, read as text
        entry = UsualEntries(entry, passed);
        NoteLoneLfs(passed);
        if (entry > MoveCount) break;
        std::uint64_t at = file.offset();
        Entry = static_cast<std::uint32_t>(entry);
        unsigned char c = ReadChar();
        if (IsOneOf(c, front_letters)) {
            Ok = Record(FrontMoves, FrontCount, entry);
        } else if (IsOneOf(c, back_letters)) {
            Ok = Record(BackMoves, BackCount, entry);
        } else {  // an entry that records no move
            if (Current->idle++ == 0) Current->first_idle = at;
            if (c == end_mark && file.offset() == at) {
                // At the end, or with an error pending, nothing is consumed:
                // every entry left records no move, at the same place.
                Current->idle += static_cast<std::uint32_t>(MoveCount - entry);
                break;
            }
        }
    }
    if (Ok) {
        Ok = AtEnd();
        if (!Ok) {
            Reason.test = Test::left_over;
            Reason.at = file.offset();
        }
    }
}

void ReadAnswer() {
    Open(answer_file, Reason.reading[2]);  // a failure stays pending, so nothing is read
    ReadMoves();
    Close();
    if (Ok) {
        int taken = TakeIoError();
        Ok = taken == 0;
        if (!Ok) {
            Reason.test = Test::unreadable;
            Reason.value = taken;
        }
    }
}

void WriteScore() {
    sys::Error error = sys::create_write(score_file, score);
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
    FrontMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *FrontMoves));
    if (FrontMoves == nullptr) Stop(error::free_store, at::store_front);
    BackMoves = static_cast<std::uint16_t*>(sys::allocate(max_length * sizeof *BackMoves));
    if (BackMoves == nullptr) Stop(error::free_store, at::store_back);
    ReadData();
    ReadReference();
    ReadAnswer();
    if (Ok) CheckMoves();
    WriteScore();
    sys::release(FrontMoves);
    FrontMoves = nullptr;
    sys::release(BackMoves);
    BackMoves = nullptr;
    return success;
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
