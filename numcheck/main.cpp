#include "numcheck.h"

int main(int argc, char** argv) {
    sys::keep_arguments(argc, argv);
    return numcheck::main();
}
