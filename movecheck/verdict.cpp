#include "movecheck.h"

namespace movecheck {

namespace {

// Position arithmetic is 16-bit unsigned; a carry or a borrow is an overflow stop.
std::uint16_t Add(std::uint16_t x, std::uint16_t y, std::uint32_t where) {
    if (x + y > 0xFFFF) Stop(215, where);
    return static_cast<std::uint16_t>(x + y);
}

std::uint16_t Sub(std::uint16_t x, std::uint16_t y, std::uint32_t where) {
    if (y > x) Stop(215, where);
    return static_cast<std::uint16_t>(x - y);
}

std::uint16_t Position(std::uint16_t i, std::uint32_t where) {
    if (i < 1 || i > max_length) Stop(201, where);
    return i;
}

// Marks the elements of one list; false when one has no flag, since a
// sequence of elements 1 to 10000 cannot be built by moving it.
bool Mark(bool* Marked, const std::uint16_t* moves, std::uint16_t count) {
    for (std::uint16_t k = 1; k <= count; ++k) {
        std::uint16_t v = moves[k - 1];
        if (v < 1 || v > max_length) return false;
        Marked[v] = true;
    }
    return true;
}

}  // namespace

void CheckMoves() {
    if (MoveCount != BestCount) {
        Ok = false;
        return;
    }
    bool Marked[max_length + 1] = {};  // positions 1..10000
    if (!Mark(Marked, FrontMoves, FrontCount) || !Mark(Marked, BackMoves, BackCount)) {
        Ok = false;
        return;
    }
    std::uint16_t j = 1;
    for (;;) {  // no bound but the table: the scan does not stop at N
        std::uint16_t v = Target[Position(j, at::scan_position)];
        if (v < 1 || v > max_length) Stop(201, at::scan_element);
        if (!Marked[v]) break;
        j = Add(j, 1, at::scan_next);
    }
    if (Sub(j, 1, at::prefix_length) != FrontCount) {
        Ok = false;
        return;
    }
    for (std::uint16_t k = 1; k <= FrontCount && Ok; ++k)
        Ok = Target[Position(Sub(j, k, at::front_position), at::front_position)] == FrontMoves[k - 1];
    for (std::uint16_t k = 1; k <= BackCount && Ok; ++k) {
        std::uint16_t t = Add(j, N, at::back_plus_length);
        t = Sub(t, MoveCount, at::back_minus_moves);
        t = Add(t, k, at::back_plus_k);
        t = Sub(t, 1, at::back_minus_one);
        Ok = Target[Position(t, at::back_target)] == BackMoves[k - 1];
    }
}

}  // namespace movecheck
