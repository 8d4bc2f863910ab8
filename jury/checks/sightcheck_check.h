// Task 1 in the jury tool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "sightcheck.h"

namespace jury {

extern const Checker sightcheck_checker;
// Explains, and draws the profile into `svg` when there is a verdict to draw;
// with `answers`, the profile with the reference pair and those pairs
// instead of the one answer.
Explanation picture_sightcheck(const Files& files, const Mode& mode, std::string* svg,
                               const std::vector<std::pair<std::int32_t, std::int32_t>>* answers = nullptr);
// What a run of sightcheck found, kept as the run ends under the checker's
// names: the checks and the picture read this alone once the run is over.
struct SightFound {
    std::vector<std::int32_t> a;  // the table, positions 0..5504
    std::int32_t n = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0, result = 0;
    sightcheck::reason why{};
    // Why the checker's own verdict decides as it does on the reference pair
    // as the answer, on the same heights; decided `none` where n is past
    // the table.
    sightcheck::reason own{};
};

// The verdict's products on what a run found, computed without wrapping,
// and a value as the checker's 32-bit arithmetic holds it.
std::int64_t wide_slope_left(const SightFound& s);
std::int64_t wide_slope_right(const SightFound& s);
std::int64_t wide_sight_left(const SightFound& s, std::int32_t i);
std::int64_t wide_sight_right(const SightFound& s, std::int32_t i);
std::int32_t wrapped(std::int64_t value);

// The picture of what a run found: the heights, the contestant's segment,
// the reference pair and the first position that blocks the sight; with
// `answers`, those pairs and the reference pair's segment instead.
std::string draw_sight(const SightFound& s, const std::vector<std::pair<std::int32_t, std::int32_t>>* answers = nullptr);

}  // namespace jury
