#include <algorithm>
#include <cstring>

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

// Marks the blocks of eight from the start of a list of at least eight that
// are all 1 to 10000 (sixteen elements a test with AVX2); where the rest
// begins. Not inlined, so that a short list is marked with none of its
// registers saved.
__attribute__((noinline)) const std::uint16_t* MarkKnown(bool* Marked, const std::uint16_t* moves, std::uint16_t count) {
    return sys::lanes::mark_known(Marked, moves, moves + count, max_length);
}

// Marks the elements of one list; false when one has no flag, since a
// sequence of elements 1 to 10000 cannot be built by moving it. The first
// element outside 1 to 10000 is found again one at a time.
bool Mark(bool* Marked, const std::uint16_t* moves, std::uint16_t count) {
    const std::uint16_t* const m = count >= 8 ? MarkKnown(Marked, moves, count) : moves;
    std::uint16_t k = static_cast<std::uint16_t>(m - moves + 1);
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
    if (MoveCount != BestCount) {
        Ok = false;
        Reason.test = Test::count;
        return;
    }
    bool Marked[max_length + 1 + 3];  // positions 1..10000, and three bytes the scan's step may read past them
    sys::lanes::clear(Marked, sizeof Marked);
    if (!Mark(Marked, FrontMoves, FrontCount) || !Mark(Marked, BackMoves, BackCount)) {
        Ok = false;
        return;
    }
    std::uint16_t j = 1;
    // Eight positions a step (sixteen with AVX2) while all lie within the table, hold
    // elements 1 to 10000 and are marked: such positions pass every test of
    // the scan. The first block that does not is taken again one at a time,
    // with the tests in their order, so every stop is where it was.
    const std::uint16_t* s = sys::lanes::marked16(&Target[1], &Target[max_length + 1 - 7], Marked, max_length);
    j = static_cast<std::uint16_t>(s - Target);
    for (;;) {  // no bound but the table: the scan does not stop at N
        std::uint16_t v = Target[Position(j, at::scan_position)];
        if (v < 1 || v > max_length) Stop(error::out_of_range, at::scan_element);
        if (!Marked[v]) break;
        j = Add(j, 1, at::scan_next);
    }
    if (Sub(j, 1, at::prefix_length) != FrontCount) {
        Ok = false;
        Reason.test = Test::prefix;
        Reason.position = static_cast<std::uint16_t>(j - 1);
        return;
    }
    // j - 1 is FrontCount, so every position j - k below lies within the
    // table and passes its tests: only the comparisons are made.
    // Eight a step (sixteen with AVX2), the table's elements read backwards; then four.
    std::uint16_t k = static_cast<std::uint16_t>(1 + sys::lanes::reversed_run(&Target[j], FrontMoves, FrontCount));
    while (k + 3 <= FrontCount) {  // four a step: the table's four read backwards
        std::uint64_t t, f;
        std::memcpy(&t, &Target[j - k - 3], sizeof t);
        std::memcpy(&f, &FrontMoves[k - 1], sizeof f);
        t = t >> 32 | t << 32;
        t = (t >> 16 & 0x0000FFFF0000FFFFull) | (t & 0x0000FFFF0000FFFFull) << 16;
        if (t != f) break;
        k = static_cast<std::uint16_t>(k + 4);
    }
    while (k <= FrontCount && Target[j - k] == FrontMoves[k - 1]) ++k;
    for (; k <= FrontCount && Ok; ++k) {
        std::uint16_t t = Position(Sub(j, k, at::front_position), at::front_position);
        Ok = Target[t] == FrontMoves[k - 1];
        if (!Ok) Mismatch(Test::front, k, t, FrontMoves[k - 1]);
    }
    // The first back position with its tests made once; while the positions
    // after it stay within the table they pass them all, and only the
    // comparisons are made. The first that fails, or leaves the table, takes
    // the tests again in their order.
    k = 1;
    if (BackCount != 0 && Ok) {
        std::uint16_t first = Sub(Add(j, N, at::back_plus_length), MoveCount, at::back_minus_moves);
        std::uint32_t room = first >= 1 && first <= max_length ? max_length - first + 1u : 0u;  // ks within the table
        std::uint32_t fast = std::min<std::uint32_t>(BackCount, room);
        if (std::memcmp(&Target[first], BackMoves, fast * sizeof *BackMoves) == 0) k = static_cast<std::uint16_t>(fast + 1);
        while (k <= fast && Target[first + k - 1] == BackMoves[k - 1]) ++k;
    }
    for (; k <= BackCount && Ok; ++k) {
        std::uint16_t t = Add(j, N, at::back_plus_length);
        t = Sub(t, MoveCount, at::back_minus_moves);
        t = Add(t, k, at::back_plus_k);
        t = Sub(t, 1, at::back_minus_one);
        Ok = Target[Position(t, at::back_target)] == BackMoves[k - 1];
        if (!Ok) Mismatch(Test::back, k, t, BackMoves[k - 1]);
    }
    if (Ok) Reason.test = Test::passed;
}

}  // namespace MOVECHECK_BUILD
}  // namespace movecheck
