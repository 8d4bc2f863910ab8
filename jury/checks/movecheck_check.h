// Tasks 4 and 3 in the jury tool, one namespace for each build.
#pragma once

#include <cstdint>
#include <string>

#include "check.h"
#include "move_truth.h"

namespace jury {

// An answer's moves, as the checker's reading listed them.
struct Shown {
    const std::uint16_t* front;
    std::uint32_t front_count;
    const std::uint16_t* back;
    std::uint32_t back_count;
};

// What a picture of a move check shows: the start and the target
// (positions 1..n), what the fewest moves do with them, and the answer's
// moves where one is given.
struct MovesPicture {
    const std::uint16_t* start;
    const std::uint16_t* target;
    std::uint16_t n;
    const moves::Fewest* fewest;
    const Shown* answer;  // null: none shown
    std::string title;
};
std::string draw_moves(const MovesPicture& picture);
// The drawing is handed to the check, so that a single-file source of the check carries none.
using MovesDrawing = std::string (*)(const MovesPicture& picture);

}  // namespace jury

namespace jury::task4 {
extern const Checker checker;
// Explains, and draws the start and the target into `svg` by `draw` when
// the data file was read whole; `moves`: with the answer's moves.
Explanation picture(const Files& files, const Mode& mode, std::string* svg, bool moves, MovesDrawing draw);
}

namespace jury::task3 {
extern const Checker checker;
Explanation picture(const Files& files, const Mode& mode, std::string* svg, bool moves, MovesDrawing draw);
}
