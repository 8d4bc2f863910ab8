/*
 * Sets up the platform layer, then runs the tool on UTF-8 arguments.
 */
#include "process.h"
#include "sys.h"
#include "tool.h"

int main(int argc, char** argv) {
    sys::start();
    argv = sys::utf8_arguments(argc, argv);
    return jury::tool(argc, argv);
}
