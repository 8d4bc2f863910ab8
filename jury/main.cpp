/*
 * Calls sys::start before jury::tool, whose result is the exit status.
 */
#include "sys.h"
#include "tool.h"

int main(int argc, char** argv) {
    sys::start();
    return jury::tool(argc, argv);
}
