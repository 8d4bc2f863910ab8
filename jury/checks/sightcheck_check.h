// Task 1 in the jury tool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check.h"

namespace jury {

extern const Checker sightcheck_checker;
// Explains, and draws the profile into `svg` when there is a verdict to draw;
// with `answers`, the profile with the reference pair and those pairs
// instead of the one answer.
Explanation picture_sightcheck(const Files& files, const Mode& mode, std::string* svg,
                               const std::vector<std::pair<std::int32_t, std::int32_t>>* answers = nullptr);
// The verdict's products on the state the last run left, computed without
// wrapping, and a value as the checker's 32-bit arithmetic holds it.
std::int64_t wide_slope_left();
std::int64_t wide_slope_right();
std::int64_t wide_sight_left(std::int32_t i);
std::int64_t wide_sight_right(std::int32_t i);
std::int32_t wrapped(std::int64_t value);

// The picture of the state the last run left: the heights, the contestant's
// segment, the reference pair and the first position that blocks the sight;
// with `answers`, those pairs and the reference pair's segment instead.
std::string draw_sight(const std::vector<std::pair<std::int32_t, std::int32_t>>* answers = nullptr);

}  // namespace jury
