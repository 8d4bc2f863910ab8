/*
 * Judges a pair of positions by range, then slope, then sight, and stops at the first condition
 * that fails. Heights are widened to 64 bits before they are subtracted, so a difference cannot
 * overflow.
 */
#include "sight_truth.h"

#include "lanes.h"

namespace jury {
namespace sight {

namespace {

std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

std::int64_t sight_left(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i) {
    return (std::int64_t{a[b1]} - a[a1]) * (std::int64_t{i} - a1);
}

std::int64_t sight_right(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i) {
    return (std::int64_t{a[i]} - a[a1]) * (std::int64_t{b1} - a1);
}

Exact exact_verdict(const std::int32_t* a, std::int32_t n, std::int32_t a1, std::int32_t b1, std::int32_t a2,
                    std::int32_t b2) {
    Exact e;
    // The default Exact already says range, with both products 0.
    if (b1 <= a1 || a1 <= 0 || b1 > n) return e;
    // Cross-multiplying compares the slopes without division: a rise of 6 over 3 against 4 over 2
    // gives 12 on both sides.
    e.left = magnitude(std::int64_t{a[b1]} - a[a1]) * (std::int64_t{b2} - a2);
    e.right = magnitude(std::int64_t{a[b2]} - a[a2]) * (std::int64_t{b1} - a1);
    if (e.left != e.right) {
        e.decided = Condition::slope;
        return e;
    }
    const sys::lanes::Blocked blocked =
        sys::lanes::blocked_exact(&a[a1 + 1], b1 - a1 - 1, a[a1], std::int64_t{a[b1]} - a[a1], b1 - a1);
    e.blocked = blocked.count;
    // blocked.first counts from 0 at position a1 + 1.
    if (blocked.count != 0) e.first_blocked = a1 + 1 + blocked.first;
    e.decided = e.blocked == 0 ? Condition::passed : Condition::sight;
    return e;
}

}  // namespace sight
}  // namespace jury
