// The jury tool's command line and exit statuses.
#pragma once

#include "check.h"

namespace jury {

namespace status {
enum : int {
    accepted = 0,   // also: validate found the files sound
    rejected = 1,
    jury_fault = 2,
    could_not_run = 3,
};
}

// The exit status of `explain` for this explanation.
int exit_status(const Explanation& x);

// The whole command line: gives the exit status.
int tool(int argc, char** argv);

}  // namespace jury
