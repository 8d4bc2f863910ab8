// The move-sequence checker of tasks 4 and 3: one source, two builds that
// differ in the task number of their file names and in their move letters.
// Each build has a namespace of its own (movecheck::task4, movecheck::task3),
// so both can live in one program.
#pragma once

#include <cstdint>

#include "source.h"

#if !defined(MOVECHECK_TASK) || !defined(MOVECHECK_BUILD)
#error "build with MOVECHECK_TASK, MOVECHECK_BUILD, MOVECHECK_FRONT and MOVECHECK_BACK"
#endif

namespace movecheck {
inline namespace MOVECHECK_BUILD {

constexpr int max_length = 10000;  // positions 1 to 10000 of every table
constexpr char task[] = MOVECHECK_TASK;
constexpr char front_letters[] = MOVECHECK_FRONT;
constexpr char back_letters[] = MOVECHECK_BACK;
constexpr char end_mark = 26;

constexpr char data_file[] = "zad" MOVECHECK_TASK ".dat";
constexpr char reference_file[] = "zad" MOVECHECK_TASK ".kom";
constexpr char answer_file[] = "zad" MOVECHECK_TASK ".res";
constexpr char score_file[] = "tmp.txt";

extern std::uint16_t N;
extern std::uint16_t Target[max_length + 1];  // positions 1..10000; 0 is unused
extern std::uint16_t* FrontMoves;             // position k is FrontMoves[k - 1]
extern std::uint16_t* BackMoves;
extern std::uint16_t FrontCount;
extern std::uint16_t BackCount;
extern std::uint16_t BestCount;
extern std::uint16_t MoveCount;
extern bool Ok;
// Where the starting sequence goes, positions 1 to N, when a caller (the
// jury tool) asks for it: a table of max_length + 1. Null in the checker's
// own program, which checks the start and drops it. A setting of the
// caller's, which Reset leaves as it is.
extern std::uint16_t* StartKept;

// The file being read or written, and the one pending I/O error of the program.
extern sys::Source file;
extern int pending;

// The exit status of a run that ends normally, and the checker's error numbers.
constexpr int success = 0;
namespace error {
enum : int {
    not_found = 2,
    path_not_found = 3,
    too_many_files = 4,
    denied = 5,
    bad_handle = 6,
    disk_full = 101,
    not_open = 103,  // closing a file whose opening failed
    bad_number = 106,
    write_fault = 160,
    read_fault = 161,
    other = 162,
    out_of_range = 201,
    free_store = 203,
    overflow = 215,
};
}

// Where each check stands in the program, as its stop reports it.
namespace at {
enum : std::uint32_t {
    store_front = 0x0001'0010,
    store_back,
    data_open = 0x0001'0100,
    data_length_value,
    data_length_check,
    data_start_value,
    data_start_position,
    data_start_check,
    data_target_value,
    data_target_position,
    data_target_check,
    data_close,
    reference_open = 0x0001'0200,
    reference_value,
    reference_check,
    reference_close,
    score_create = 0x0001'0300,
    score_close,
    scan_position = 0x0002'0100,
    scan_element,
    scan_next,
    prefix_length,
    front_position,
    back_plus_length,
    back_minus_moves,
    back_plus_k,
    back_minus_one,
    back_target,
};
}

// Why the verdict is what it is, and what the reading met on the way. The
// checker only records it; the jury tool tells it.
struct Reading {              // one input file
    std::uint64_t stop;       // where its reading ended
    std::uint64_t bad_token;  // where the token that made error 106 began
    std::uint32_t skipped;    // lines whose rest held text that was skipped
    std::uint64_t first_skipped;
    std::uint32_t skipped_after;  // the answer's entry whose line held the first of them; 0: the count's
    std::uint32_t lone_lfs;   // LFs that no CR precedes, met where a line end counts (SkipLine,
    std::uint64_t first_lone_lf;  // ReadChar): read as text, each of them was CR LF
    std::uint32_t idle;       // answer entries that recorded no move
    std::uint64_t first_idle;
    std::uint32_t full;       // tokens of 32 characters, where a longer run is cut
    std::uint64_t first_full;
};
enum class Test : std::uint8_t {
    none,
    count_too_large,   // the declared count is no 16-bit number (value)
    too_many_moves,    // a 10001st move of one kind (k: its entry)
    move_too_large,    // a move's element is no 16-bit number (k: its entry, value)
    left_over,         // something follows the last entry (at)
    unreadable,        // an I/O error in the answer (value: its number)
    count,             // MoveCount differs from BestCount
    unknown_element,   // a listed element outside 1..10000 (k, value; front or back)
    prefix,            // the marked run at the start is not FrontCount long (position: its length)
    front,             // a front comparison failed (k, position, expected, got)
    back,              // a back comparison failed (k, position, expected, got)
    passed,
};
struct Why {
    Test test;
    bool back_list;  // unknown_element: in BackMoves
    std::uint32_t k;
    std::uint16_t position, expected, got;
    std::int32_t value;
    std::uint64_t at;
    Reading reading[3];  // data, reference, answer
};
extern Why Reason;

// Sets every variable back to its state before a run, releasing the tables.
void Reset();

// The run-time error stop: one line on standard output, then the error number as exit status.
[[noreturn]] void Stop(int number, std::uint32_t where);

// Text input on `file`; all do nothing while an I/O error is pending.
std::int32_t ReadNumber();
unsigned char ReadChar();
void SkipLine();
bool AtEnd();
int TakeIoError();

void ReadData();
void ReadReference();
void ReadAnswer();
// The answer's count and entries from `file`, then the end test: ReadAnswer
// between opening and closing the answer file.
void ReadMoves();
void CheckMoves();
void WriteScore();
int Main();

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
