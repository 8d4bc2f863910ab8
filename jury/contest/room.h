// What the contest's parts share: the tests, the contestants and the
// verdict matrix, as the run leaves them for the lines, the table and the page.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "package.h"

namespace jury::contest {

// A cell's score as the table writes it.
enum class Score : std::uint8_t { accepted, rejected, none, fault, failed };
const char* score_text(Score score);

struct Pair {
    std::int32_t first, second;
    std::uint32_t answers;  // how many contestants gave it
};

struct Test {
    std::string name;      // the set's folder name, or a package's test file name without its extension
    packages::Found found;
    Mode mode;             // as its judge reads it
    // Looked over once, before any answer.
    std::vector<Finding> findings;  // as validate gives them
    bool at_fault = false;          // the verdicts rest on a fault (the mode's side)
    bool other_at_fault = false;    // the other side finds one
    std::string fault;              // the first such fault
    std::vector<std::string> reference;  // the reference as read, and the truth beside it
    std::string picture;            // an SVG, or empty
    std::vector<Pair> pairs;        // task 1: the answers' pairs, the most given first
};

struct Contestant {
    std::string name;
    std::string dir;
};

struct Cell {
    Score score = Score::failed;
    bool differs = false;          // the other side (the truth, or with --sound the checker) gives the other verdict
    std::uint32_t explanation = 0; // its place among the contest's explanations
};

struct Contest {
    const Checker* checker = nullptr;
    Mode mode;
    std::vector<Test> tests;
    std::vector<Contestant> contestants;
    std::vector<Cell> cells;                // a row a contestant, in the tests' order
    std::vector<std::string> explanations;  // each distinct one once, in the order the matrix first gives it
    const Cell& at(std::size_t contestant, std::size_t test) const { return cells[contestant * tests.size() + test]; }
    std::size_t accepted(std::size_t contestant) const;
};

// A test's name: its set's folder, or in a package its file's name without the extension.
std::string test_name(const packages::Found& t, bool package);

// The contestants: the folders in `dir` that hold an answer to some test, in
// natural order; the others are skipped with a note. False, with the reason,
// where there is none.
bool contestants_of(const Checker& checker, const std::string& dir, const std::vector<Test>& tests,
                    std::vector<Contestant>& out, std::string& error);

// A contestant's answer to a test: its file, none, or one that cannot be read.
struct Answer {
    enum Kind { file, none, unreadable } kind = none;
    std::string path;  // file: the answer
    std::string why;   // unreadable: the reason
};
Answer answer_of(const Checker& checker, const Test& t, const Contestant& c);

// The file written whole, or nothing left: a temporary beside it, then renamed over it.
bool write_whole(const std::string& path, const std::string& bytes, std::string& error);

// The table's bytes: CSV, or TSV for `tsv`.
std::string table_text(const Contest& contest, bool tsv);
// The page's bytes.
std::string report_text(const Contest& contest);

}  // namespace jury::contest
