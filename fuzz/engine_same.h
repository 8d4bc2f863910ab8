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

}  // namespace fuzz
