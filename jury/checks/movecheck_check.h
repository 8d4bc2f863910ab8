// Tasks 4 and 3 in the jury tool, one namespace for each build.
#pragma once

#include "check.h"

namespace jury::task4 {
extern const Checker checker;
}

namespace jury::task3 {
extern const Checker checker;
}
