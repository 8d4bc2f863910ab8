// The task of tasks 4 and 3 itself, apart from how the contest's checker
// judged it: the fewest moves that turn the start into the target, one
// optimal list of them, and the replay of a list of moves on the start.
//
// A move takes one element to the front or to the back of the sequence.
// The elements never moved keep their order, so they stand together in the
// end, between the elements whose last move took them to the front and
// those whose last move took them to the back. Hence the elements an
// answer leaves in place are a run of the target, target[i..j], whose
// elements stand in the start in that order; every such run can be kept,
// by moving target[i-1] down to target[1] to the front and target[j+1] up
// to target[n] to the back, each once. The fewest count is n less the
// longest such run.
//
// The checker keeps the front and the back moves in two lists and loses
// how they interleave. When every moved element is moved once, the
// interleaving does not matter: the result is the front moves read
// backwards, the unmoved elements in the start's order, then the back
// moves in their order. When an element is moved twice, the answer is never
// right: if its moves gave the target, the elements they never move would
// be a run that the fewest count keeps too, so that count would be at most
// the number of elements moved, fewer than the moves listed. Its replay,
// which the lost interleaving would decide, is not needed.
//
// Tables of elements are positions 1..n, as the checker's Target; lists of
// moves are positions 0..count-1, as its FrontMoves and BackMoves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jury {
namespace moves {

constexpr std::uint16_t max_element = 10000;  // elements and positions are 1 to 10000

// What the fewest count comes to for a start and a target.
struct Fewest {
    // The target is n distinct elements within 1..10000, and the start the same elements in some order.
    bool reachable = false;
    // When not reachable and the target is sound: the first start position whose element the
    // target does not hold (`repeated` false) or the start already holds (`repeated` true).
    std::uint16_t stray = 0;
    bool repeated = false;
    // The target is not n distinct elements within 1..10000 (or n is 0): the first target
    // position that holds an element outside 1..10000 (`outside`) or one it already holds.
    bool bad_target = false;
    std::uint16_t bad_position = 0;
    bool outside = false;
    std::uint16_t count = 0;      // reachable: the fewest moves
    std::uint16_t kept_first = 0;  // reachable: the target positions of the run one optimal answer keeps
    std::uint16_t kept_last = 0;
};

// In time linear in n; n at most 10000.
Fewest fewest(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n);

struct Move {
    bool front;
    std::uint16_t element;
};

// One optimal list for a reachable `f`: the front moves, which read
// backwards are the target up to the kept run, then the back moves, the
// target after it in its order.
std::vector<Move> optimal(const std::uint16_t* target, std::uint16_t n, const Fewest& f);

// An answer's text as the checker reads it: the count, then one move a line
// with `front` or `back` as its letter, every line ended by CR LF.
std::string answer_text(const std::vector<Move>& list, char front, char back);

// What the listed moves give when replayed on the start.
struct Replay {
    enum class Outcome : std::uint8_t {
        target,   // the target
        differs,  // another sequence: `position`, `got`, `expected`
        stray,    // a move names an element the start does not hold: `back`, `k`, `element`
        repeat,   // an element is moved twice: `back`, `k`, `element`, and its earlier move `earlier_back`, `earlier_k`
    };
    Outcome outcome = Outcome::target;
    bool back = false;
    std::uint32_t k = 0;  // the move's place in its list, from 1
    std::uint16_t element = 0;
    bool earlier_back = false;
    std::uint32_t earlier_k = 0;
    std::uint16_t position = 0, got = 0, expected = 0;  // the first target position the result differs at
    std::vector<std::uint16_t> result;  // differs: the sequence the moves give, positions 0..n-1
};

// The start must be reachable (`f`, its fewest count, says so): each of its
// elements once. The rule builds the sequence the moves give; beside it, a
// list whose ends are the target's ends, apart, and whose unmoved elements
// stand in the start in the target's order gives the target at once.
Replay replay(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n, const std::uint16_t* front,
              std::uint32_t front_count, const std::uint16_t* back, std::uint32_t back_count, const Fewest& f);

// The truth's verdict on an answer its reading let through: it declares
// `declared` moves and lists front_count + back_count of them.
bool accepted(std::uint32_t declared, std::uint32_t front_count, std::uint32_t back_count, const Fewest& f,
              const Replay& r);

}  // namespace moves
}  // namespace jury
