// Inside the task-1 checker: what its reading shares between the byte rules
// (text.cpp), the fast ways that hand anything unusual back to them
// (usual.cpp) and `read` (sightcheck.cpp). Not for its callers.
#pragma once

#include <cstdint>

#include "sightcheck.h"

namespace sightcheck {

extern reading* current;  // the record of the file being read

namespace rules {
// One number from fin, byte by byte as the rules state them.
bool read_number(std::int32_t& value);
}  // namespace rules

// Heights i to `last` of `a` read while each is usual; the first not read.
std::int32_t usual_heights(std::int32_t i, std::int32_t last);

}  // namespace sightcheck
