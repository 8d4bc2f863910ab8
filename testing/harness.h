// End-to-end runs of a checker as a judge starts it: a fresh directory with
// real files, then the score file's bytes, the exit status and the output.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// Something placed in the test directory before the run.
struct File {
    enum Kind { text, directory, link, filled, fifo };
    std::string name;
    std::string content;    // text, fifo: the bytes; link: the target
    Kind kind = text;
    std::size_t size = 0;   // filled: this many copies of content, then `tail`
    std::string tail;
};

File text(std::string name, std::string content);
File directory(std::string name);
File link(std::string name, std::string target);
// A large file written in pieces: `count` copies of `unit`, then `tail`.
File filled(std::string name, std::string unit, std::size_t count, std::string tail = {});
// A pipe whose writer sends `content` and then holds it open without ending it:
// a checker that reads past what it needs waits for ever.
File fifo(std::string name, std::string content);

struct Case {
    std::string name;
    std::vector<File> files;
    std::optional<std::string> score;        // expected bytes of the score file; none: it must not exist
    int status = 0;
    std::string out;                         // expected standard output, exactly
    std::string err;                         // expected standard error, exactly
    std::vector<std::string> args;           // command-line arguments after the program
    std::string score_file = "tmp.txt";
    std::optional<std::string> input;        // standard input; none: /dev/null
    std::string input_file;                  // standard input from this file of the case instead
    std::string program;                     // the program to run instead of CHECKER
    bool close_output = false;               // start with standard output closed
    bool dead_output = false;                // standard output a pipe whose reader has gone
    std::optional<long> file_size_limit;     // bytes any file may grow to (RLIMIT_FSIZE); the
                                             // output is then read through pipes
    bool linux_only = false;                 // a fault only Linux can stage
    bool program_only = false;               // a fault of the score file or standard output, which the
                                             // engine keeps in memory
    std::string dir;                         // run in this folder, which stays as the run leaves it
                                             // (`files` are placed in it first); empty: a fresh one
};

constexpr int hung = 2000;

struct Outcome {
    int status = -1;                         // 1000 + signal when killed; `hung` past the time limit
    std::string out;
    std::string err;                         // or, under wine, the text of each message box
    std::optional<std::string> score;
    long peak_kib = 0;                       // the checker's peak resident memory
    std::vector<std::string> left;           // every file and folder in the directory after the run
};

// A fresh temporary folder, removed with this.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the checker named by the environment variable CHECKER (through
// CHECKER_LAUNCHER when set, such as wine) in a fresh temporary directory.
Outcome run(const Case& c);
// Runs and checks every expectation of the case; with `max_peak_kib`, also
// that the checker's peak memory stays below it, where that can be measured.
void check(const Case& c, long max_peak_kib = 0);

// The case marked as one only Linux can stage.
inline Case linux_only(Case c) {
    c.linux_only = true;
    return c;
}
// The case marked as one about the score file or standard output, where the
// jury tool's engine, which keeps them in memory, cannot differ.
inline Case program_only(Case c) {
    c.program_only = true;
    return c;
}
// The checker runs through the jury tool's engine (CHECKER_ENGINE).
bool engine();
// The checker runs through a launcher such as wine, whose own output then
// comes with the checker's.
bool launched();
// The checker runs alone, neither launched nor instrumented by sanitizers,
// so the peak memory measured is its own.
bool alone();

std::string printable(const std::string& bytes);
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace e2e
