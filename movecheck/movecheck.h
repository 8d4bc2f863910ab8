// The move-sequence checker of tasks 4 and 3: one source, two builds that
// differ in the task number of their file names and in their move letters.
#pragma once

#include <cstdint>

#include "source.h"

#ifndef MOVECHECK_TASK
#error "build with MOVECHECK_TASK, MOVECHECK_FRONT and MOVECHECK_BACK"
#endif

namespace movecheck {

constexpr int max_length = 10000;  // positions 1 to 10000 of every table
constexpr char front_letters[] = MOVECHECK_FRONT;
constexpr char back_letters[] = MOVECHECK_BACK;
constexpr char end_mark = 26;

extern std::uint16_t N;
extern std::uint16_t Target[max_length + 1];  // positions 1..10000; 0 is unused
extern std::uint16_t* FrontMoves;             // position k is FrontMoves[k - 1]
extern std::uint16_t* BackMoves;
extern std::uint16_t FrontCount;
extern std::uint16_t BackCount;
extern std::uint16_t BestCount;
extern std::uint16_t MoveCount;
extern bool Ok;

// The file being read or written, and the one pending I/O error of the program.
extern sys::Source file;
extern int pending;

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

}  // namespace movecheck
