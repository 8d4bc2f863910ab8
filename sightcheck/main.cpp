#include "sightcheck.h"

int main() { return sightcheck::main(); }
