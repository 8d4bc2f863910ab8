// The task of task 1 itself, apart from how the contest's checker judged
// it: the range, slope and sight conditions on the heights as the checker
// read them, with exact arithmetic. The checker computes in 32 bits with
// wrap-around, so on large heights a product it compares may have wrapped;
// here every difference and product is exact (a difference of two 32-bit
// heights times a difference of two positions below 5505 fits 46 bits).
#pragma once

#include <cstdint>

namespace jury {
namespace sight {

enum class Condition : std::uint8_t { range, slope, sight, passed };

struct Exact {
    Condition decided = Condition::range;
    std::int64_t left = 0, right = 0;  // the slope products |a[b1] - a[a1]| * (b2 - a2) and |a[b2] - a[a2]| * (b1 - a1)
    std::int32_t blocked = 0;          // positions between that are not strictly below the segment
    std::int32_t first_blocked = 0;
};

// The sight test at position i, between a1 and b1: the two sides of
// (a[b1] - a[a1]) * (i - a1) > (a[i] - a[a1]) * (b1 - a1), exactly.
std::int64_t sight_left(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i);
std::int64_t sight_right(const std::int32_t* a, std::int32_t a1, std::int32_t b1, std::int32_t i);

// The three conditions on the heights a[0..5504], n as read, the pair
// (a1, b1) and the reference pair (a2, b2), whose positions must lie within
// 0..5504 (the checker refuses a reference file with others). In time
// linear in the pair's span.
Exact exact_verdict(const std::int32_t* a, std::int32_t n, std::int32_t a1, std::int32_t b1, std::int32_t a2,
                    std::int32_t b2);

// The first position between a1 and b1 where the checker's sight test,
// taken in 32 bits with wrap-around, decides otherwise than the exact one,
// counted from a1 + 1; -1 where none does.
std::int32_t first_parting(const std::int32_t* a, std::int32_t a1, std::int32_t b1);

}  // namespace sight
}  // namespace jury
