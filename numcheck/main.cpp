/*
 * Prepares sys and hands it the arguments before numcheck::main looks up its file names.
 */
#include "numcheck.h"

int main(int argc, char** argv) {
    sys::start();
    sys::keep_arguments(argc, argv);
    return numcheck::main();
}
