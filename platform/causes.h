// How each system's failure codes map onto the causes the checkers know.
// Plain functions of the numbers, so both tables are tested on any system.
#pragma once

#include "sys.h"

namespace sys {

// An errno value; EIO is a read fault or a write fault as the operation was.
Cause posix_cause(int code, bool writing);
// A Windows error code (GetLastError).
Cause windows_cause(unsigned long code);

}  // namespace sys
