// Work spread over worker processes: every unit's result comes back once and
// whole, whatever the number of workers; a worker that dies loses its own
// unit only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "workers.h"

namespace {

std::string result_of(std::size_t unit) {
    // Some results larger than a pipe holds, so that they come in many reads.
    return std::string(unit % 7 == 0 ? 300000 : unit % 5, static_cast<char>('a' + unit % 26)) + std::to_string(unit);
}

TEST(Workers, EveryResultComesBackOnceAndWhole) {
    for (unsigned workers : {1u, 2u, 5u, 64u}) {
        std::vector<int> seen(100, 0);
        sys::spread(
            seen.size(), workers, [](std::size_t unit) { return result_of(unit); },
            [&](std::size_t unit, bool done, std::string& result) {
                ASSERT_LT(unit, seen.size());
                EXPECT_TRUE(done);
                EXPECT_EQ(result, result_of(unit)) << unit;
                ++seen[unit];
            });
        for (std::size_t u = 0; u < seen.size(); ++u) EXPECT_EQ(seen[u], 1) << "unit " << u << ", " << workers << " workers";
    }
}

TEST(Workers, AWorkerThatDiesLosesItsUnitOnly) {
    std::vector<int> done(20, -1);
    sys::spread(
        done.size(), 3,
        [](std::size_t unit) {
            if (unit == 13) std::_Exit(9);
            return result_of(unit);
        },
        [&](std::size_t unit, bool finished, std::string& result) {
            done[unit] = finished ? 1 : 0;
            if (finished) EXPECT_EQ(result, result_of(unit));
            else EXPECT_TRUE(result.empty());
        });
    for (std::size_t u = 0; u < done.size(); ++u) EXPECT_EQ(done[u], u == 13 ? 0 : 1) << "unit " << u;
}

TEST(Workers, NoUnitsNoWork) {
    bool called = false;
    sys::spread(0, 4, [&](std::size_t) { called = true; return std::string(); },
                [&](std::size_t, bool, std::string&) { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
