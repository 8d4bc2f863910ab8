/*
 * Runs sys::start first, then returns movecheck::Main's result as the exit status.
 */
#include "movecheck.h"

int main() {
    sys::start();
    return movecheck::Main();
}
