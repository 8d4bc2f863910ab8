// Task 1 in the jury tool.
#pragma once

#include "check.h"

namespace jury {

extern const Checker sightcheck_checker;
// Explains, and draws the profile into `svg` when there is a verdict to draw.
Explanation picture_sightcheck(const Files& files, double seconds, std::string* svg);
// The picture of the state the last run left: the heights, the contestant's
// segment, the reference pair and the first position that blocks the sight.
std::string draw_sight();

}  // namespace jury
