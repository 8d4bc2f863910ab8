// The checker of task 1: a pair of positions in a profile of heights.
#pragma once

#include <cstdint>

#include "source.h"

namespace sightcheck {

constexpr int table_size = 5505;  // positions 0 to 5504; position 0 is never filled

constexpr char data_file[] = "zad1.dat";
constexpr char answer_file[] = "zad1.res";
constexpr char reference_file[] = "zad1.kom";
constexpr char score_file[] = "tmp.txt";

// Exit statuses: the score file written, or not written (or the jury's files refused).
constexpr int success_status = 0;
constexpr int failure_status = 255;

extern sys::Source fin;
extern sys::Handle fout;
extern std::int32_t a[table_size];
extern std::int32_t n;
extern std::int32_t a1, b1;
extern std::int32_t a2, b2;
extern std::int32_t result;

// Why the verdict is what it is, and what reading each file met. The checker
// only records it; the jury tool tells it.
struct reading {
    bool opened;
    std::uint64_t stop;         // where its reading ended
    std::int32_t failed;        // reads that found no number
    std::int32_t first_failed;  // which read, from 1
    std::int32_t crs;           // numbers a CR byte fell inside of
    std::uint64_t first_cr;
    std::int32_t cut;           // numbers ended by a digit that overflowed
    std::uint64_t first_cut;
};
enum class test { none, range, slope, sight, passed };
struct reason {
    test decided;
    std::int32_t left, right;    // the slope products, as compared
    std::int32_t blocked;        // positions not below the segment
    std::int32_t first_blocked;
    reading file[3];             // zad1.dat, zad1.res, zad1.kom
};
extern reason why;

// Sets every variable back to its state before a run.
void reset();
// One number from fin into `value`; false, with `value` untouched, when none can be read.
bool read_number(std::int32_t& value);
// Fills n, the heights and both pairs from the task files.
void read();
// Decides `result` from the state that read left.
void verdict();
// Writes "tmp.txt"; gives the exit status.
int write();
int main();

}  // namespace sightcheck
