/*
 * Judges a pair of positions in stages, each reached only when the one before holds: range, equal
 * slope products, then a scan of the positions between. That scan and the search for a 32-bit
 * disagreement compare the same two side products.
 */
#include "sight_truth.h"


namespace jury {
namespace sight {

namespace {

std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

std::int64_t sight_left(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i) {
    // Widening one operand first makes the subtraction 64-bit; in 32 bits it could overflow.
    return (std::int64_t{a[b1]} - a[a1]) * (std::int64_t{i} - a1);
}

std::int64_t sight_right(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i) {
    return (std::int64_t{a[i]} - a[a1]) * (std::int64_t{b1} - a1);
}

Exact exact_verdict(const std::int32_t* a, std::int32_t n, std::int32_t a1, std::int32_t b1, std::int32_t a2,
                    std::int32_t b2) {
    Exact e;
    if (b1 <= a1 || a1 <= 0 || b1 > n) return e;
    e.left = magnitude(std::int64_t{a[b1]} - a[a1]) * (std::int64_t{b2} - a2);
    e.right = magnitude(std::int64_t{a[b2]} - a[a2]) * (std::int64_t{b1} - a1);
    if (e.left != e.right) {
        e.decided = Condition::slope;
        return e;
    }
    for (std::int32_t i = a1 + 1; i < b1; ++i) {
        // A tie blocks: heights 0, 1, 2 at positions 1 to 3 give 2 <= 2 at position 2. The
        // increment runs only for blocked positions.
        if (sight_left(a, a1, b1, i) <= sight_right(a, a1, b1, i) && e.blocked++ == 0) e.first_blocked = i;
    }
    e.decided = e.blocked == 0 ? Condition::passed : Condition::sight;
    return e;
}

std::int32_t first_parting(const std::int32_t* a, std::int32_t a1, std::int32_t b1) {
    // Keeps the low 32 bits: 3000000000 becomes -1294967296.
    auto wrapped = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
    for (std::int32_t i = a1 + 1; i < b1; ++i) {
        const std::int64_t l = sight_left(a, a1, b1, i), r = sight_right(a, a1, b1, i);
        if ((l <= r) != (wrapped(l) <= wrapped(r))) return i - a1 - 1;
    }
    return -1;
}

}  // namespace sight
}  // namespace jury
