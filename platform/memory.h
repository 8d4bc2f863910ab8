// A stand-in for the operating system that keeps every file in memory, so a
// checker can run whole, many times over, inside one process (for fuzzing).
#pragma once

#include <string>
#include <vector>

#include "services.h"

namespace sys::memory {

struct File {
    std::string name;
    std::string bytes;
    bool directory = false;
};

extern std::vector<File> files;  // what the checker finds, and what it leaves
extern std::string input;        // standard input
extern std::string output;       // standard output as written
extern std::string error;        // standard error as written
extern std::string line;         // the command line as one string
extern Kind output_kind;         // the kind of standard output

// Forgets every file, stream and open handle.
void reset();
// The bytes of a file, or null when there is none.
const std::string* find(const std::string& name);
// Runs a checker's entry and gives its exit status, whether it returns or exits.
int run(int (*program)());

}  // namespace sys::memory
