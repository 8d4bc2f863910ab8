/*
 * Runs sys::start before the checker, whose result becomes the exit status.
 */
#include "sightcheck.h"

int main() {
    sys::start();
    return sightcheck::main();
}
