// The two-number checker in the jury tool: FIRST is the reference.
#pragma once

#include "check.h"

namespace jury {

extern const Checker numcheck_checker;

}  // namespace jury
