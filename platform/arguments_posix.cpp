#include "process.h"

namespace sys {

// The arguments are bytes, as the system passes them, and so are names.
char** utf8_arguments(int&, char** argv) { return argv; }

}  // namespace sys
