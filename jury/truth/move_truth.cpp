#include "move_truth.h"

#include <algorithm>
#include <cstddef>

#include "bits.h"

namespace jury {
namespace moves {

namespace {

bool is_element(std::uint16_t v) { return v >= 1 && v <= max_element; }

void put_number(std::string& out, std::uint32_t v) {
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (count > 0) out += digits[--count];
}

}  // namespace

namespace {

constexpr std::uint16_t met = 0x8000;  // the target holds the element already

// Where a start and a target are not each other's elements, the first
// fault: a target element outside 1..10000 or repeated, else the first start
// position whose element the target does not hold or the start already does.
Fewest told_fault(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n) {
    Fewest f;
    std::vector<std::uint16_t> from(max_element + 1);  // target elements: met
    for (std::uint32_t p = 1; p <= n; ++p) {
        std::uint16_t v = target[p];
        if (!is_element(v) || from[v] != 0) {
            f.bad_target = true;
            f.bad_position = static_cast<std::uint16_t>(p);
            f.outside = !is_element(v);
            return f;
        }
        from[v] = met;
    }
    for (std::uint32_t i = 1; i <= n; ++i) {
        std::uint16_t v = start[i];
        std::uint16_t s = is_element(v) ? from[v] : 0;
        if (s != met) {
            f.stray = static_cast<std::uint16_t>(i);
            f.repeated = s != 0;
            return f;
        }
        from[v] = 1;
    }
    return f;  // not reached: fewest found a fault
}

// Start positions by element, for every 16-bit element, all 0 between
// calls: the target's reading takes each back to 0, and a start found
// unsound is cleared whole.
std::uint16_t start_place[0x10000];
std::uint64_t rise[(max_element + 63) / 64];

// Where a table rises: bit k of words[k / 64] set where at[k - 1] < at[k],
// for k from 0 to count - 1 (at[-1] is the element before the first), and
// the rest of the last word clear. Gives whether any of at[0..count) is 0.
bool rises(const std::uint16_t* at, std::size_t count, std::uint64_t* words) {
    bool zero = false;
    for (std::size_t k = 0; k < count; k += 64) {
        std::uint64_t w = 0;
        for (std::size_t i = k; i < count && i - k < 64; ++i) {
            zero |= at[i] == 0;
            w |= std::uint64_t{(at - 1)[i] < at[i]} << (i - k);
        }
        words[k / 64] = w;
    }
    return zero;
}

// The first of the longest runs of set bits among the first `count` bits
// of `words` (bit k in words[k / 64], the rest of the last word clear):
// its length and the place after its last bit (0 for none).
struct Ones {
    std::uint32_t length = 0, end = 0;
};
Ones longest_ones(const std::uint64_t* words, std::uint32_t count) {
    namespace bits = fast::bits;
    Ones best;
    std::uint32_t open = 0;  // the run that reaches the word's start
    for (std::uint32_t w = 0, base = 0; base < count; ++w, base += 64) {
        const std::uint64_t x = words[w];
        if (~x == 0) {
            open += 64;
            continue;
        }
        const unsigned low = bits::lowest(~x), high = 63 - bits::highest(~x);  // the ones below and above
        if (open + low > best.length) best = {open + low, base + low};
        // The runs in between, where one longer than the best needs more bits than it.
        const std::uint64_t inside = x & ~bits::below(low) & bits::below(64 - high);
        if (bits::count(inside) > best.length) {
            std::uint64_t starts = inside;  // after j steps: where a run of j + 1 begins
            for (std::uint32_t j = 0; j < best.length; ++j) starts &= starts >> 1;
            if (starts != 0) {
                std::uint32_t length = best.length + 1;
                for (std::uint64_t longer; (longer = starts & starts >> 1) != 0; starts = longer) ++length;
                best = {length, base + bits::lowest(starts) + length};
            }
        }
        open = high;
    }
    if (open > best.length) best = {open, count};  // the last word is full
    return best;
}

}  // namespace

Fewest fewest(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n) {
    if (n < 1 || n > max_element) {
        Fewest f;
        f.bad_target = true;
        return f;
    }
    if (!std::all_of(target + 1, target + 1 + n, is_element)) return told_fault(start, target, n);
    // With a start that repeats an element, its last position stands; one
    // outside 1..10000 takes a place no target element finds.
#pragma GCC unroll 4
    for (std::uint32_t i = 1; i <= n; ++i) start_place[start[i]] = static_cast<std::uint16_t>(i);
    // The target in its order, each element's start position taken once, a
    // chunk at a time: an element the start does not hold, or one met
    // before, finds 0. With none, the n positions are distinct, so they are
    // all of 1..n and the start is the target's elements. Bit p - 1 of
    // `rise` says that target position p stands later in the start than p - 1.
    constexpr std::uint32_t chunk = 256;
    std::uint16_t at[1 + chunk];
    at[0] = 0x7FFF;  // no rise into the first position
    bool missing = false;
    for (std::uint32_t p = 1; p <= n; p += chunk) {
        const std::uint32_t size = std::min<std::uint32_t>(chunk, n + 1 - p);
        std::uint16_t* to = at + 1;
        const std::uint16_t* from = target + p;
        std::uint16_t zero = 0;
        __asm__("" : "+r"(zero));  // one register of 0 for the loop, not one made for each store
#pragma GCC unroll 4
        for (const std::uint16_t* end = from + size; from != end; ++from, ++to) {
            std::uint16_t& place = start_place[*from];
            *to = place;
            place = zero;
        }
        missing |= rises(at + 1, size, rise + (p - 1) / 64);
        at[0] = at[size];
    }
    if (missing) {
        for (std::uint32_t i = 1; i <= n; ++i) start_place[start[i]] = 0;
        return told_fault(start, target, n);
    }
    // A run of rises from bit s to bit e is target positions s to e + 1 in
    // the start's order; the first of the longest (else the first position
    // alone) is what one optimal answer keeps.
    const Ones ones = longest_ones(rise, n);
    Fewest f;
    f.reachable = true;
    f.kept_first = static_cast<std::uint16_t>(ones.length == 0 ? 1 : ones.end - ones.length);
    f.kept_last = static_cast<std::uint16_t>(ones.length == 0 ? 1 : ones.end);
    f.count = static_cast<std::uint16_t>(n - 1 - ones.length);
    return f;
}

std::vector<Move> optimal(const std::uint16_t* target, std::uint16_t n, const Fewest& f) {
    std::vector<Move> list;
    if (!f.reachable) return list;
    list.reserve(f.count);
    for (std::uint16_t p = f.kept_first; p > 1; --p) list.push_back(Move{true, target[p - 1]});
    for (std::uint32_t p = std::uint32_t{f.kept_last} + 1; p <= n; ++p) list.push_back(Move{false, target[p]});
    return list;
}

std::string answer_text(const std::vector<Move>& list, char front, char back) {
    std::string out;
    out.reserve(8 + list.size() * 8);
    put_number(out, static_cast<std::uint32_t>(list.size()));
    out += "\r\n";
    for (const Move& m : list) {
        out += m.front ? front : back;
        out += ' ';
        put_number(out, m.element);
        out += "\r\n";
    }
    return out;
}

namespace {

// The moves give the target when their ends are the target's ends and
// apart (so each element moves once) and the elements between stand in
// the start in their order (a reachable start holds each element once,
// within 1..10000). False hands the answer to the rule.
bool gives_target_at_once(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n, const std::uint16_t* front,
                          std::uint32_t front_count, const std::uint16_t* back, std::uint32_t back_count,
                          const Fewest& f) {
    if (!f.reachable || front_count + back_count > n) return false;
    for (std::uint32_t k = 1; k <= front_count; ++k)
        if (front[k - 1] != target[front_count + 1 - k]) return false;
    const std::uint16_t* end = target + (n - back_count) + 1;
    for (std::uint32_t k = 0; k < back_count; ++k)
        if (back[k] != end[k]) return false;
    std::vector<std::uint16_t> from(max_element + 1);
    for (std::uint32_t i = 1; i <= n; ++i) from[start[i]] = static_cast<std::uint16_t>(i);
    std::uint16_t previous = 0;
    for (std::uint32_t p = front_count + 1; p + back_count <= n; ++p) {
        std::uint16_t at = from[target[p]];
        if (at <= previous) return false;
        previous = at;
    }
    return true;
}

}  // namespace

Replay replay(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n, const std::uint16_t* front,
              std::uint32_t front_count, const std::uint16_t* back, std::uint32_t back_count, const Fewest& f) {
    Replay r;
    if (gives_target_at_once(start, target, n, front, front_count, back, back_count, f)) return r;
    // mover[v]: 0 where the start does not hold v; 1 while v is unmoved; else
    // the move that took it: its place in its list, the top bit for a back move.
    constexpr std::uint32_t unmoved = 1, back_bit = 0x8000'0000u;
    std::vector<std::uint32_t> mover(max_element + 1);
    for (std::uint16_t i = 1; i <= n; ++i)
        if (is_element(start[i])) mover[start[i]] = unmoved;
    auto take = [&](const std::uint16_t* list, std::uint32_t count, bool is_back) {
        for (std::uint32_t k = 1; k <= count; ++k) {
            std::uint16_t v = list[k - 1];
            std::uint32_t& m = mover[is_element(v) ? v : 0];
            if (m == unmoved) {
                m = (k + 1) | (is_back ? back_bit : 0);
                continue;
            }
            r.outcome = m == 0 ? Replay::Outcome::stray : Replay::Outcome::repeat;
            r.back = is_back;
            r.k = k;
            r.element = v;
            r.earlier_back = (m & back_bit) != 0;
            r.earlier_k = m == 0 ? 0 : (m & ~back_bit) - 1;
            return false;
        }
        return true;
    };
    if (!take(front, front_count, false) || !take(back, back_count, true)) return r;
    // With each element moved once, how the two lists interleave does not matter.
    r.result.reserve(n);
    for (std::uint32_t k = front_count; k >= 1; --k) r.result.push_back(front[k - 1]);
    for (std::uint16_t i = 1; i <= n; ++i)
        if (mover[start[i]] == unmoved) r.result.push_back(start[i]);
    for (std::uint32_t k = 1; k <= back_count; ++k) r.result.push_back(back[k - 1]);
    // A start that holds an element twice (which `fewest` refuses) gives a result of another length.
    for (std::uint16_t p = 1; p <= n; ++p) {
        std::uint16_t got = p <= r.result.size() ? r.result[p - 1] : 0;
        if (got != target[p] || (p == n && r.result.size() != n)) {
            r.outcome = Replay::Outcome::differs;
            r.position = p;
            r.got = got;
            r.expected = target[p];
            break;
        }
    }
    return r;
}

bool accepted(std::uint32_t declared, std::uint32_t front_count, std::uint32_t back_count, const Fewest& f,
              const Replay& r) {
    return f.reachable && declared == f.count && front_count + back_count == declared &&
           r.outcome == Replay::Outcome::target;
}

}  // namespace moves
}  // namespace jury
