// The property that holds the jury tool to the checkers: on the same files,
// a checker run through the engine ends exactly as the checker itself does
// (the same score line, stop line or report, and exit status).
#pragma once

#include <cstddef>
#include <cstdint>

#include "check.h"

namespace fuzz {

// An input in the format of that checker's fuzz target (fuzz_input.h).
// Returns false when the two runs end differently.
bool same_through_engine(const jury::Checker& checker, const std::uint8_t* data, std::size_t size);

// Read as text, the files end a run exactly as their written form read as
// bytes does; and for the checkers to whom an LF is a blank already
// (sightcheck, numcheck), exactly as the files themselves read as bytes.
// Returns false when that does not hold.
bool same_as_written(const jury::Checker& checker, const std::uint8_t* data, std::size_t size);

// A run left unreleased (as a judge leaves its one run to the process's
// end) leaves the checker's state as the run ended it; a later run through
// the engine on `data` ends as it does alone. Both inputs in the format
// above. Returns false when it does not.
bool same_after_a_run_left(const jury::Checker& checker, const std::uint8_t* left, std::size_t left_size,
                           const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
