#include "movecheck.h"

int main() { return movecheck::Main(); }
