#include "move_truth.h"

#include <cstddef>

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

Fewest fewest(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n) {
    Fewest f;
    if (n < 1 || n > max_element) {
        f.bad_target = true;
        return f;
    }
    // place[v]: the target position of v; from[p]: the start position of target[p].
    std::vector<std::uint16_t> place(max_element + 1), from(std::size_t{n} + 1);
    for (std::uint16_t p = 1; p <= n; ++p) {
        std::uint16_t v = target[p];
        if (!is_element(v) || place[v] != 0) {
            f.bad_target = true;
            f.bad_position = p;
            f.outside = !is_element(v);
            return f;
        }
        place[v] = p;
    }
    for (std::uint16_t i = 1; i <= n; ++i) {
        std::uint16_t v = start[i];
        std::uint16_t p = is_element(v) ? place[v] : 0;
        if (p == 0 || from[p] != 0) {
            f.stray = i;
            f.repeated = p != 0;
            return f;
        }
        from[p] = i;
    }
    // The longest run of target positions whose elements stand in the start in that order.
    std::uint16_t best_first = 1, best_last = 1, first = 1;
    for (std::uint16_t p = 2; p <= n; ++p) {
        if (from[p] < from[p - 1]) first = p;
        if (p - first > best_last - best_first) {
            best_first = first;
            best_last = p;
        }
    }
    f.reachable = true;
    f.kept_first = best_first;
    f.kept_last = best_last;
    f.count = static_cast<std::uint16_t>(n - (best_last - best_first + 1));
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

Replay replay(const std::uint16_t* start, const std::uint16_t* target, std::uint16_t n, const std::uint16_t* front,
              std::uint32_t front_count, const std::uint16_t* back, std::uint32_t back_count) {
    Replay r;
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
