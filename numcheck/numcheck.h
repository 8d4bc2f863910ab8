// The two-number checker: scores 10 when the integers held in two files are
// equal, and stops with a run-time error on any failed file operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "process.h"
#include "source.h"

namespace numcheck {

constexpr std::size_t max_argument = 4096;  // characters of one command-line item
constexpr std::size_t max_name = 259;       // characters of a file name
constexpr std::size_t max_token = 32;       // characters of a number
constexpr std::size_t report_size = 40;     // the longest report and its NUL

// Each I/O check's location: its file in the upper half, its step in the lower.
constexpr std::uint32_t first_checks = 0x00010000;
constexpr std::uint32_t second_checks = 0x00020000;
constexpr std::uint32_t score_checks = 0x00030000;
constexpr std::uint32_t open_check = 1, read_check = 2, close_check = 3;
constexpr std::uint32_t create_check = 1, write_check = 2;
constexpr std::uint32_t exception_location = 0x00040000;

// Exit statuses and error numbers: the checker's own, and those it gives on
// Linux for each cause of a failed file operation (Windows codes pass through).
constexpr int success = 0;
constexpr std::uint32_t unknown_target = 105;
constexpr std::uint32_t bad_number = 106;
constexpr std::uint32_t exception_error = 255;
namespace error {
enum : std::uint32_t {
    not_found = 2,
    path_not_found = 3,
    too_many_files = 4,
    denied = 5,
    bad_handle = 6,
    write_fault = 29,
    read_fault = 30,
    other = 31,
    in_use = 32,
    disk_full = 112,
    name_too_long = 206,
};
}

// What the reading of each input met: the token that was taken as its
// number, or none. The checker only records it; the jury tool tells it.
struct Reading {
    std::uint64_t start;   // where the token began
    std::uint32_t length;  // 0: the file held no number
};
extern Reading Readings[2];  // FIRST, SECOND

extern std::int32_t Score;
extern std::int64_t FirstValue;
extern std::int64_t SecondValue;
extern std::uint32_t IoResult;           // error number of the last file operation; 0: success
extern char FileName[max_name + 1];      // the file the next operation works on; empty: a standard stream
extern sys::Source InputFile;            // a named input file
extern sys::Source StandardInput;        // attached once, so a second reading goes on where the first stopped
extern sys::Source* Input;               // the input open now
extern sys::Handle ScoreHandle;
extern sys::Kind ScoreKind;

// Sets every variable back to its state before a run; standard input is
// attached anew.
void Reset();

// Item `index` of a command line, 0 being the program itself: its first
// `size` - 1 characters and a NUL go into `text`; gives its whole length.
std::size_t Argument(const char* line, int index, char* text, std::size_t size);

// One integer from `file`; records the error number in IoResult.
std::int64_t ReadNumber(sys::Source& file);

// The text of the report of a run-time error stop.
void ReportText(std::uint32_t number, std::uint32_t location, char (&text)[report_size]);

// Runs `reading`, then `scoring`, also when an exception leaves `reading`;
// the exception then goes on.
void Guarded(void (*reading)(), void (*scoring)());

void ReadingStep();
void ScoreStep();
int main();

}  // namespace numcheck
