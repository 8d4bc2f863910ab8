// Task 1 in the jury tool.
#pragma once

#include <cstdint>

#include "check.h"

namespace jury {

extern const Checker sightcheck_checker;
// Explains, and draws the profile into `svg` when there is a verdict to draw.
Explanation picture_sightcheck(const Files& files, const Mode& mode, std::string* svg);
// The verdict's products on the state the last run left, computed without
// wrapping, and a value as the checker's 32-bit arithmetic holds it.
std::int64_t wide_slope_left();
std::int64_t wide_slope_right();
std::int64_t wide_sight_left(std::int32_t i);
std::int64_t wide_sight_right(std::int32_t i);
std::int32_t wrapped(std::int64_t value);

// The picture of the state the last run left: the heights, the contestant's
// segment, the reference pair and the first position that blocks the sight.
std::string draw_sight();

}  // namespace jury
