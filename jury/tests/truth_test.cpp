// The tasks' truth against a search of every start and a plain simulation
// of the moves, and the property that holds it to the contest's checker:
// what --sound accepts for tasks 4 and 3, the exact checker accepts too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "check.h"
#include "checkers.h"
#include "move_truth.h"
#include "sight_truth.h"

namespace {

namespace fs = std::filesystem;
using jury::moves::Move;
using Sequence = std::vector<std::uint16_t>;

// The moves done one after the other on a sequence, as the task means them.
Sequence simulate(Sequence s, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        auto at = std::find(s.begin(), s.end(), m.element);
        if (at == s.end()) continue;
        s.erase(at);
        if (m.front) s.insert(s.begin(), m.element);
        else s.push_back(m.element);
    }
    return s;
}

// A table of positions 1..n, as the checker holds its sequences.
Sequence table(const Sequence& s) {
    Sequence t(s.size() + 1);
    std::copy(s.begin(), s.end(), t.begin() + 1);
    return t;
}

std::uint32_t code(const Sequence& s) {
    std::uint32_t c = 0;
    for (std::uint16_t v : s) c = c * 8 + v;
    return c;
}

// The fewest moves from every permutation of 1..n to `target`, by a search
// backwards from the target: a sequence one move before Y is Y with its
// first element (moved to the front) or its last (moved to the back) put
// back anywhere.
std::vector<int> distances(const Sequence& target) {
    std::vector<int> dist(1u << (3 * target.size()), -1);
    std::queue<Sequence> todo;
    dist[code(target)] = 0;
    todo.push(target);
    while (!todo.empty()) {
        Sequence y = todo.front();
        todo.pop();
        for (bool front : {true, false}) {
            Sequence rest = y;
            std::uint16_t moved = front ? rest.front() : rest.back();
            rest.erase(front ? rest.begin() : rest.end() - 1);
            for (std::size_t at = 0; at <= rest.size(); ++at) {
                Sequence x = rest;
                x.insert(x.begin() + static_cast<std::ptrdiff_t>(at), moved);
                if (dist[code(x)] >= 0) continue;
                dist[code(x)] = dist[code(y)] + 1;
                todo.push(x);
            }
        }
    }
    return dist;
}

std::vector<std::uint16_t> elements(const std::vector<Move>& moves, bool front) {
    std::vector<std::uint16_t> list;
    for (const Move& m : moves)
        if (m.front == front) list.push_back(m.element);
    return list;
}

jury::moves::Replay replay(const Sequence& start, const Sequence& target, const std::vector<Move>& moves,
                           const jury::moves::Fewest& f) {
    Sequence s = table(start), t = table(target), front = elements(moves, true), back = elements(moves, false);
    return jury::moves::replay(s.data(), t.data(), static_cast<std::uint16_t>(start.size()), front.data(),
                               static_cast<std::uint32_t>(front.size()), back.data(),
                               static_cast<std::uint32_t>(back.size()), f);
}

jury::moves::Fewest fewest(const Sequence& start, const Sequence& target) {
    Sequence s = table(start), t = table(target);
    return jury::moves::fewest(s.data(), t.data(), static_cast<std::uint16_t>(start.size()));
}

// Every start of up to 7 elements, for a target in order and one shuffled.
TEST(Truth, FewestCountIsTheSearchsAndTheOptimalListGivesTheTarget) {
    std::mt19937 random(7);
    for (std::size_t n = 1; n <= 7; ++n) {
        Sequence in_order(n);
        std::iota(in_order.begin(), in_order.end(), 1);
        Sequence shuffled = in_order;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (const Sequence& target : {in_order, shuffled}) {
            std::vector<int> dist = distances(target);
            Sequence start = in_order;
            int starts = 0;
            do {
                ++starts;
                jury::moves::Fewest f = fewest(start, target);
                ASSERT_TRUE(f.reachable);
                ASSERT_EQ(int{f.count}, dist[code(start)]) << "n = " << n;
                EXPECT_EQ(f.kept_last - f.kept_first + 1, int(n) - f.count);
                Sequence t = table(target);
                std::vector<Move> list = jury::moves::optimal(t.data(), static_cast<std::uint16_t>(n), f);
                ASSERT_EQ(list.size(), f.count);
                EXPECT_EQ(simulate(start, list), target);
                jury::moves::Replay r = replay(start, target, list, f);
                EXPECT_EQ(r.outcome, jury::moves::Replay::Outcome::target);
                EXPECT_TRUE(jury::moves::accepted(f.count, static_cast<std::uint32_t>(elements(list, true).size()),
                                                  static_cast<std::uint32_t>(elements(list, false).size()), f, r));
            } while (std::next_permutation(start.begin(), start.end()));
            EXPECT_EQ(starts, std::count_if(dist.begin(), dist.end(), [](int d) { return d >= 0; }));
        }
    }
}

// Large sets, whose runs meet the ends of 64 positions and of the chunks
// the target is taken in: the start is the target cut into runs, the runs
// in reverse order, so each run and none longer stands in the start's
// order. The count and the run kept are the first longest run, found a
// position at a time.
TEST(Truth, FewestKeepsTheFirstLongestRunOfLargeSets) {
    std::mt19937 random(11);
    auto check = [](const Sequence& start, const Sequence& target, const std::string& what) {
        const std::size_t n = target.size();
        std::vector<std::size_t> place(n + 1);
        for (std::size_t i = 0; i < n; ++i) place[start[i]] = i;
        std::size_t first = 1, longest = 0;
        for (std::size_t p = 1, from = 1; p <= n; ++p) {
            if (p > 1 && place[target[p - 1]] < place[target[p - 2]]) from = p;
            if (p + 1 - from > longest) longest = p + 1 - from, first = from;
        }
        jury::moves::Fewest f = fewest(start, target);
        ASSERT_TRUE(f.reachable) << what;
        EXPECT_EQ(f.count, n - longest) << what;
        EXPECT_EQ(f.kept_first, first) << what;
        EXPECT_EQ(f.kept_last, first + longest - 1) << what;
    };
    for (std::size_t n : {63, 64, 65, 200, 256, 257, 513, 4096, 9999, 10000}) {
        Sequence target(n);
        std::iota(target.begin(), target.end(), 1);
        std::shuffle(target.begin(), target.end(), random);
        // Runs of one length, of lengths about a word's and a chunk's, and at random.
        std::vector<std::vector<std::size_t>> cuts = {{1}, {n}, {63, 1}, {64}, {65, 63}, {127, 129}, {256, 1, 256}};
        for (int k = 0; k < 4; ++k) {
            std::vector<std::size_t> lengths;
            for (std::size_t total = 0; total < n; total += lengths.back())
                lengths.push_back(std::uniform_int_distribution<std::size_t>(1, k == 0 ? 8 : 300)(random));
            cuts.push_back(lengths);
        }
        for (const std::vector<std::size_t>& lengths : cuts) {
            Sequence start;
            std::size_t end = n, k = 0;
            while (end > 0) {  // from the target's end: the last run stands first in the start
                std::size_t length = std::min(end, lengths[k++ % lengths.size()]);
                start.insert(start.end(), target.begin() + static_cast<std::ptrdiff_t>(end - length),
                             target.begin() + static_cast<std::ptrdiff_t>(end));
                end -= length;
            }
            check(start, target, "n = " + std::to_string(n) + ", runs of " + std::to_string(lengths[0]) + "...");
        }
        Sequence start = target;
        std::shuffle(start.begin(), start.end(), random);
        check(start, target, "n = " + std::to_string(n) + ", shuffled");
        // One element of the start lost, where the target holds it at
        // positions about the ends of words and chunks: another element
        // in its place (n + 1, or for n = 10000 its neighbour in the start).
        for (std::size_t p : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{256},
                              std::size_t{257}, n - 1, n}) {
            if (p > n) continue;
            std::size_t i = std::find(start.begin(), start.end(), target[p - 1]) - start.begin();
            std::size_t other = (i + 1) % n;
            Sequence lost = start;
            lost[i] = n < 10000 ? static_cast<std::uint16_t>(n + 1) : start[other];
            jury::moves::Fewest f = fewest(lost, target);
            EXPECT_FALSE(f.reachable) << "n = " << n << ", p = " << p;
            EXPECT_FALSE(f.bad_target);
            EXPECT_EQ(f.stray, n < 10000 ? i + 1 : std::max(i, other) + 1) << "n = " << n << ", p = " << p;
            EXPECT_EQ(f.repeated, n == 10000);
            check(start, target, "n = " + std::to_string(n) + ", after one not the same elements");
        }
    }
}

// Any list of moves, each element moved at most once: the replay of its two
// lists is the simulation in whatever order they interleave, its quick way
// agrees with the rule, and an element moved twice is never an answer of
// the fewest count that gives the target.
TEST(Truth, ReplayIsTheSimulationAndARepeatIsNeverTheFewest) {
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::size_t n = 1 + random() % 7;
        Sequence target(n), start;
        std::iota(target.begin(), target.end(), 1);
        std::shuffle(target.begin(), target.end(), random);
        start = target;
        std::shuffle(start.begin(), start.end(), random);
        jury::moves::Fewest f = fewest(start, target);
        std::vector<Move> moves(random() % (n + 2));
        for (Move& m : moves) m = {random() % 2 == 0, static_cast<std::uint16_t>(1 + random() % (n + 1))};
        Sequence front = elements(moves, true), back = elements(moves, false);
        // The checker's two lists in their order: front moves first, then back moves.
        std::vector<Move> lists;
        for (std::uint16_t v : front) lists.push_back({true, v});
        for (std::uint16_t v : back) lists.push_back({false, v});
        // The first element of the two lists, in that order, that the start does not hold or that moved already.
        bool repeat = false, stray = false;
        std::vector<bool> seen(n + 2);
        for (const Move& m : lists) {
            if (m.element > n) stray = true;
            else if (seen[m.element]) repeat = true;
            if (stray || repeat) break;
            seen[m.element] = true;
        }
        jury::moves::Replay quick = replay(start, target, moves, f);
        jury::moves::Replay rule = replay(start, target, moves, jury::moves::Fewest{});
        EXPECT_EQ(quick.outcome, rule.outcome);
        using Outcome = jury::moves::Replay::Outcome;
        if (!repeat && !stray) {
            Sequence result = simulate(start, moves);
            EXPECT_EQ(result, simulate(start, lists));  // the interleaving does not matter
            EXPECT_EQ(rule.outcome == Outcome::target, result == target);
            if (rule.outcome == Outcome::differs) {
                EXPECT_EQ(rule.result, result);
                std::size_t p = rule.position;
                EXPECT_TRUE(std::equal(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(p - 1), target.begin()));
                EXPECT_NE(result[p - 1], target[p - 1]);
            }
        } else {
            EXPECT_EQ(rule.outcome, stray ? Outcome::stray : Outcome::repeat);
            if (!stray && simulate(start, moves) == target) {
                EXPECT_GT(moves.size(), f.count);  // a repeat that gives the target is never the fewest
            }
        }
        EXPECT_EQ(jury::moves::accepted(static_cast<std::uint32_t>(moves.size()), static_cast<std::uint32_t>(front.size()),
                                        static_cast<std::uint32_t>(back.size()), f, rule),
                  moves.size() == f.count && !repeat && !stray && simulate(start, moves) == target);
    }
}

TEST(Truth, StartsAndTargetsThatAreNotTheSameElements) {
    struct Row {
        Sequence start, target;
        bool bad_target;
        std::uint16_t at;  // the bad target position, or the stray start position
        bool twice;        // outside 1..10000 (target) or held already (start)
    };
    for (const Row& r : {Row{{1, 2, 4}, {1, 2, 3}, false, 3, false}, Row{{1, 1, 3}, {1, 2, 3}, false, 2, true},
                         Row{{3, 2, 1}, {1, 0, 3}, true, 2, false}, Row{{3, 2, 1}, {1, 3, 3}, true, 3, true},
                         Row{{1, 2}, {10001, 2}, true, 1, false}, Row{{9, 1, 2}, {1, 2, 3}, false, 1, false},
                         Row{{0, 1, 2}, {1, 2, 3}, false, 1, false}, Row{{3, 1, 3}, {1, 2, 3}, false, 3, true}}) {
        jury::moves::Fewest f = fewest(r.start, r.target);
        EXPECT_FALSE(f.reachable);
        EXPECT_EQ(f.bad_target, r.bad_target);
        if (r.bad_target) {
            EXPECT_EQ(f.bad_position, r.at);
            EXPECT_EQ(f.outside, !r.twice);
        } else {
            EXPECT_EQ(f.stray, r.at);
            EXPECT_EQ(f.repeated, r.twice);
        }
        // Nothing of one set is left to the next: the same two the other way round are not the same elements either.
        EXPECT_FALSE(fewest(r.target, r.start).reachable);
    }
}

// Random sets of up to 12 elements with the fewest count as reference, and
// answers near the optimal one: what the truth accepts the checker accepts.
TEST(Truth, WhatTheTruthAcceptsTheCheckerAccepts) {
    // A folder of this run's own: other runs of the suite may be going on beside it.
    fs::path dir = fs::path(testing::TempDir()) / ("truth_property-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::mt19937 random(3);
    int accepted = 0, parted = 0;
    for (const jury::Checker* checker : {jury::find_checker("movecheck4"), jury::find_checker("movecheck3")}) {
        ASSERT_NE(checker, nullptr);
        jury::Files files{(dir / checker->data).string(), (dir / checker->reference).string(),
                          (dir / checker->answer).string()};
        for (int round = 0; round < 1500; ++round) {
            std::size_t n = 1 + random() % 12;
            Sequence target(n), start;
            std::iota(target.begin(), target.end(), 1 + random() % 9000);
            std::shuffle(target.begin(), target.end(), random);
            start = target;
            std::shuffle(start.begin(), start.end(), random);
            jury::moves::Fewest f = fewest(start, target);
            Sequence t = table(target);
            std::vector<Move> answer = jury::moves::optimal(t.data(), static_cast<std::uint16_t>(n), f);
            switch (random() % 6) {
            case 0: break;
            case 4: {  // the target's two ends, split anywhere: the checker sees no more than that
                answer.clear();
                std::size_t first = random() % (std::size_t{f.count} + 1);
                for (std::size_t p = first; p >= 1; --p) answer.push_back({true, target[p - 1]});
                for (std::size_t p = n - (f.count - first) + 1; p <= n; ++p) answer.push_back({false, target[p - 1]});
                break;
            }
            case 1: std::shuffle(answer.begin(), answer.end(), random); break;
            case 2: if (!answer.empty()) answer[random() % answer.size()].front ^= true; break;
            case 3: if (!answer.empty()) answer[random() % answer.size()].element = target[random() % n]; break;
            default:
                answer.clear();
                for (std::size_t k = 0; k < f.count; ++k) answer.push_back({random() % 2 == 0, target[random() % n]});
            }
            auto numbers = [](const Sequence& s) {
                std::string text;
                for (std::uint16_t v : s) text += std::to_string(v) + " ";
                return text;
            };
            std::ofstream(files.data, std::ios::binary) << n << "\r\n" << numbers(start) << "\r\n" << numbers(target) << "\r\n";
            std::ofstream(files.reference, std::ios::binary) << f.count << "\r\n";
            std::ofstream(files.answer, std::ios::binary)
                << jury::moves::answer_text(answer, checker->front[1], checker->back[1]);
            jury::Mode exact, sound;
            sound.sound = true;
            jury::Explanation by_checker = checker->explain(files, exact);
            jury::Explanation by_truth = checker->explain(files, sound);
            bool right = answer.size() == f.count && simulate(start, answer) == target;
            ASSERT_EQ(by_truth.verdict, right ? jury::Verdict::accepted : jury::Verdict::rejected) << by_truth.reason;
            if (by_truth.verdict == jury::Verdict::accepted) {
                ++accepted;
                EXPECT_EQ(by_checker.verdict, jury::Verdict::accepted) << by_checker.reason;
            }
            parted += by_checker.verdict != by_truth.verdict;
            EXPECT_EQ(by_checker.task.rfind(by_checker.verdict == by_truth.verdict ? "agrees" : "differs", 0), 0u)
                << by_checker.task;
        }
    }
    fs::remove_all(dir);
    EXPECT_GT(accepted, 500);  // the property was put to the test
    EXPECT_GT(parted, 50);     // and so was the checker's blindness to the middle
}

}  // namespace

// The exact sight test, and where the checker's 32-bit one first parts
// from it, against the two sides taken a position at a time, on
// heights near both ends of 32 bits, small and level ones, over every span
// up to 60: the steps of several positions and what is left after them.
TEST(Truth, ExactSightAndWhereTheCheckerPartsFromItPositionByPosition) {
    std::mt19937 random(11);
    std::vector<std::int32_t> a(5505);
    const std::int32_t most = 2147483647, least = -most - 1;
    int blocked_seen = 0, passed_seen = 0, parted_seen = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::int32_t n = 2 + static_cast<std::int32_t>(random() % 60);
        for (std::int32_t i = 1; i <= n; ++i) {
            switch (random() % 4) {
            case 0: a[i] = static_cast<std::int32_t>(random()); break;
            case 1:
                a[i] = random() % 2 ? most - static_cast<std::int32_t>(random() % 3) : least + static_cast<std::int32_t>(random() % 3);
                break;
            case 2: a[i] = static_cast<std::int32_t>(random() % 5) - 2; break;
            default: a[i] = a[i - 1];
            }
        }
        const std::int32_t a1 = 1 + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n - 1));
        const std::int32_t b1 = a1 + 1 + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n - a1));
        std::int32_t count = 0, first = 0, parting = -1;
        auto wrapped = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
        for (std::int32_t i = a1 + 1; i < b1; ++i) {
            const std::int64_t l = jury::sight::sight_left(a.data(), a1, b1, i), r = jury::sight::sight_right(a.data(), a1, b1, i);
            if (l <= r && count++ == 0) first = i;
            if (parting < 0 && (l <= r) != (wrapped(l) <= wrapped(r))) parting = i - a1 - 1;
        }
        // Where the checker's 32-bit test first decides otherwise.
        EXPECT_EQ(jury::sight::first_parting(a.data(), a1, b1), parting)
            << "a1 " << a1 << " b1 " << b1;
        parted_seen += parting >= 0;
        // The reference pair is the pair itself, so the slopes agree and the sight test decides.
        jury::sight::Exact e = jury::sight::exact_verdict(a.data(), n, a1, b1, a1, b1);
        EXPECT_EQ(e.blocked, count) << "a1 " << a1 << " b1 " << b1;
        EXPECT_EQ(e.first_blocked, first) << "a1 " << a1 << " b1 " << b1;
        EXPECT_EQ(e.decided, count == 0 ? jury::sight::Condition::passed : jury::sight::Condition::sight);
        (count == 0 ? passed_seen : blocked_seen) += 1;
    }
    EXPECT_GT(blocked_seen, 400);
    EXPECT_GT(passed_seen, 400);
    EXPECT_GT(parted_seen, 400);
}

