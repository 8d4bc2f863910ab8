// Inside the task-1 checker: what its reading shares between the byte rules
// (text.cpp), their fast ways (usual.cpp) and `read` (sightcheck.cpp). Not
// for its callers.
#pragma once

#include <cstdint>

#include "sightcheck.h"

namespace sightcheck {

extern reading* current;  // the record of the file being read

// The fast ways (usual.cpp), each asked by a rule how far it vouches. The
// blanks before a number, and the number when it is usual: true then, with
// its value. Heights i to `last` of `a` while each is usual: the first not read.
bool usual_number(std::int32_t& value);
std::int32_t usual_heights(std::int32_t i, std::int32_t last);
// The first position from a1 + 1 that the sight loop must test itself: the
// ones before it do not block the sight.
std::int32_t usual_sight();

}  // namespace sightcheck
