// The move checkers' verdict, CheckMoves, in its eight steps. Where a step's
// loop may take many elements at once, it first asks a fast way of
// fast/lanes.h how far the loop would go with every test passed, and goes
// on from there one element at a time, with every test in its order.
#include <algorithm>

#include "lanes.h"
#include "movecheck.h"

namespace movecheck {
inline namespace MOVECHECK_BUILD {

namespace {

// Position arithmetic is 16-bit unsigned; a carry or a borrow is an overflow stop.
std::uint16_t Add(std::uint16_t x, std::uint16_t y, std::uint32_t where) {
    if (x + y > 0xFFFF) Stop(error::overflow, where);
    return static_cast<std::uint16_t>(x + y);
}

std::uint16_t Sub(std::uint16_t x, std::uint16_t y, std::uint32_t where) {
    if (y > x) Stop(error::overflow, where);
    return static_cast<std::uint16_t>(x - y);
}

std::uint16_t Position(std::uint16_t i, std::uint32_t where) {
    if (i < 1 || i > max_length) Stop(error::out_of_range, where);
    return i;
}

// The fast way of the mark: how many elements from the start of a list
// of at least eight it marked, all 1 to 10000. Not inlined, so that a short
// list is marked with none of its registers saved.
__attribute__((noinline)) std::uint16_t MarkKnown(bool* Marked, const std::uint16_t* moves, std::uint16_t count) {
    return static_cast<std::uint16_t>(fast::lanes::mark_known(Marked, moves, moves + count, max_length));
}

// Step 3 for one list: each element's flag set. False when an element has
// no flag, since a sequence of elements 1 to 10000 cannot be built by
// moving it.
bool Mark(bool* Marked, const std::uint16_t* moves, std::uint16_t count) {
    std::uint16_t k = 1;
    if (count >= 8) k = static_cast<std::uint16_t>(k + MarkKnown(Marked, moves, count));
    for (; k <= count; ++k) {
        std::uint16_t v = moves[k - 1];
        if (v < 1 || v > max_length) {
            Reason.test = Test::unknown_element;
            Reason.back_list = moves == BackMoves;
            Reason.k = k;
            Reason.value = v;
            return false;
        }
        Marked[v] = true;
    }
    return true;
}

// The comparison that failed, for the record.
void Mismatch(Test test, std::uint16_t k, std::uint16_t position, std::uint16_t got) {
    Reason.test = test;
    Reason.k = k;
    Reason.position = position;
    Reason.expected = Target[position];
    Reason.got = got;
}

}  // namespace

void CheckMoves() {
    // 1. Count test.
    if (MoveCount != BestCount) {
        Ok = false;
        Reason.test = Test::count;
        return;
    }
    // 2. Clear: positions 1..10000, and three bytes the scan's fast way may read past them.
    bool Marked[max_length + 1 + 3];
    fast::lanes::clear(Marked, sizeof Marked);
    // 3. Mark.
    if (!Mark(Marked, FrontMoves, FrontCount) || !Mark(Marked, BackMoves, BackCount)) {
        Ok = false;
        return;
    }
    // 4. Scan, with no bound but the table: it does not stop at N. The fast
    // way vouches for the positions that pass every test and are marked.
    std::uint16_t j = 1;
    j = static_cast<std::uint16_t>(j + fast::lanes::marked(&Target[1], &Target[max_length + 1 - 7], Marked, max_length));
    for (;;) {
        std::uint16_t v = Target[Position(j, at::scan_position)];
        if (v < 1 || v > max_length) Stop(error::out_of_range, at::scan_element);
        if (!Marked[v]) break;
        j = Add(j, 1, at::scan_next);
    }
    // 5. Prefix test.
    if (Sub(j, 1, at::prefix_length) != FrontCount) {
        Ok = false;
        Reason.test = Test::prefix;
        Reason.position = static_cast<std::uint16_t>(j - 1);
        return;
    }
    // 6. Front comparisons. j - 1 is FrontCount, so every position j - k
    // passes its tests: the fast way vouches for the elements that compare
    // equal, the table's read backwards.
    std::uint16_t k = 1;
    k = static_cast<std::uint16_t>(k + fast::lanes::reversed_run(&Target[j], FrontMoves, FrontCount));
    for (; k <= FrontCount && Ok; ++k) {
        std::uint16_t t = Position(Sub(j, k, at::front_position), at::front_position);
        Ok = Target[t] == FrontMoves[k - 1];
        if (!Ok) Mismatch(Test::front, k, t, FrontMoves[k - 1]);
    }
    // 7. Back comparisons. The fast way takes the first position with the
    // tests of its arithmetic made as for k = 1; the positions after it that
    // stay within the table pass them all, so it vouches for those that
    // compare equal.
    k = 1;
    if (BackCount != 0 && Ok) {
        std::uint16_t first = Sub(Add(j, N, at::back_plus_length), MoveCount, at::back_minus_moves);
        std::uint32_t room = first >= 1 && first <= max_length ? max_length - first + 1u : 0u;  // ks within the table
        k = static_cast<std::uint16_t>(k + fast::lanes::equal_run(&Target[first], BackMoves, std::min<std::uint32_t>(BackCount, room)));
    }
    for (; k <= BackCount && Ok; ++k) {
        std::uint16_t t = Add(j, N, at::back_plus_length);
        t = Sub(t, MoveCount, at::back_minus_moves);
        t = Add(t, k, at::back_plus_k);
        t = Sub(t, 1, at::back_minus_one);
        Ok = Target[Position(t, at::back_target)] == BackMoves[k - 1];
        if (!Ok) Mismatch(Test::back, k, t, BackMoves[k - 1]);
    }
    // 8. Return; Ok holds the verdict.
    if (Ok) Reason.test = Test::passed;
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
