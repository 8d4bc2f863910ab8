// The checker of task 1: a pair of positions in a profile of heights.
#pragma once

#include <cstdint>

#include "source.h"

namespace sightcheck {

constexpr int table_size = 5505;  // positions 0 to 5504; position 0 is never filled

extern sys::Source fin;
extern sys::Handle fout;
extern std::int32_t a[table_size];
extern std::int32_t n;
extern std::int32_t a1, b1;
extern std::int32_t a2, b2;
extern std::int32_t result;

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
