#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <fstream>
#include <sstream>
#include <thread>

#include "checkers.h"
#include "engine_same.h"
#include "memory_system.h"
#include "text.h"
#include "watch.h"

namespace {

namespace fs = std::filesystem;

struct Seed {
    std::string path, bytes;
};

// A checker's seeds in the fuzz corpus.
std::vector<Seed> seeds_of(const char* name) {
    std::vector<Seed> seeds;
    for (const fs::directory_entry& seed : fs::directory_iterator(fs::path(CORPUS) / name)) {
        std::ifstream in(seed.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back({seed.path().string(), bytes.str()});
    }
    return seeds;
}

const std::uint8_t* data_of(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

// Every seed of the fuzz corpus ends alike through the engine and without.
TEST(Engine, EndsEverySeedAsTheCheckerDoes) {
    int seeds = 0;
    for (const char* name : {"sightcheck", "movecheck4", "movecheck3", "numcheck"}) {
        const jury::Checker* checker = jury::find_checker(name);
        ASSERT_NE(checker, nullptr);
        for (const Seed& seed : seeds_of(name)) {
            EXPECT_TRUE(fuzz::same_through_engine(*checker, data_of(seed.bytes), seed.bytes.size())) << seed.path;
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 20);
}

// A judge leaves its one run to the process's end, unreleased; a run after
// one left so, of every seed after every other, ends as it does alone.
TEST(Engine, ARunLeftUnreleasedChangesNoLaterRun) {
    for (const char* name : {"sightcheck", "movecheck4", "movecheck3", "numcheck"}) {
        const jury::Checker* checker = jury::find_checker(name);
        ASSERT_NE(checker, nullptr);
        const std::vector<Seed> seeds = seeds_of(name);
        for (const Seed& left : seeds)
            for (const Seed& seed : seeds)
                EXPECT_TRUE(fuzz::same_after_a_run_left(*checker, data_of(left.bytes), left.bytes.size(), data_of(seed.bytes),
                                                        seed.bytes.size()))
                    << left.path << " then " << seed.path;
    }
}

// Read as text, every checker ends a run as on the files' written form (each
// LF alone as CR LF) read as bytes; sightcheck and numcheck, to which an LF
// is a blank already, end it as on the files themselves. On every seed, and
// on random task files with every mix of line ends.
TEST(Engine, TextReadingIsTheWrittenFormsReading) {
    std::mt19937 random(20261225);
    auto pick = [&random](std::initializer_list<const char*> from) {
        return std::string(from.begin()[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)]);
    };
    auto number = [&random](int most) { return std::to_string(std::uniform_int_distribution<int>(0, most)(random)); };
    auto line_end = [&] { return pick({"\r\n", "\n", "\n", "\r", " \n", "\n\n", "\r\r\n"}); };
    const std::string cut("\xFF\0", 2);
    for (const char* name : {"sightcheck", "movecheck4", "movecheck3", "numcheck"}) {
        const jury::Checker* checker = jury::find_checker(name);
        ASSERT_NE(checker, nullptr);
        std::vector<std::string> inputs;
        for (const Seed& seed : seeds_of(name)) inputs.push_back(seed.bytes);
        for (int round = 0; round < 400; ++round) {
            std::string input(1, '\0');  // every file there
            if (checker->task != nullptr) {
                int n = std::uniform_int_distribution<int>(1, 6)(random);
                std::string data = std::to_string(n) + line_end();
                for (int k = 0; k < 2 * n; ++k) data += number(n) + (k % 3 == 2 ? line_end() : " ");
                std::string answer = number(n) + line_end();
                for (int k = 0; k < n; ++k)
                    answer += pick({"L", "l", "R", "r", "p", "K", " "}) + pick({" ", "", "\n"}) + number(n) + line_end();
                input += data + cut + number(n) + line_end() + cut + answer;
            } else if (std::string(name) == "sightcheck") {
                int n = std::uniform_int_distribution<int>(1, 6)(random);
                std::string data = std::to_string(n) + line_end();
                for (int k = 0; k < n; ++k) data += pick({"-", "", "+"}) + number(20) + pick({" ", "\t"}) + line_end();
                input += data + cut + number(n) + line_end() + number(n) + cut + number(n) + line_end() + number(n) + line_end();
            } else {
                input += "numcheck a b c" + cut + number(9) + line_end() + cut + line_end() + number(9) + line_end() + cut +
                         pick({"", "\n"}) + number(9) + line_end() + cut;
            }
            inputs.push_back(input);
        }
        for (const std::string& input : inputs)
            EXPECT_TRUE(fuzz::same_as_written(*checker, data_of(input), input.size()))
                << name << ": " << jury::excerpt(input, 200);
    }
}

// A check keeps what it needs of a run while the run is the checker's: each
// block as the run gives it back, its bytes still the run's, and the state
// once the run has ended, however it ended. What a reset gives back is no
// longer the run's and reaches no check.
TEST(Engine, TellsTheCheckOfEachBlockGivenBackAndOfTheEnd) {
    const jury::Checker* checker = jury::find_checker("movecheck4");
    ASSERT_NE(checker, nullptr);
    sys::MemorySystem memory;
    memory.files = {{"d", "3\r\n2 1 3\r\n1 2 3\r\n"}, {"r", "1\r\n"}, {"a", "1\r\nL 1\r\n"}};
    for (bool ends_well : {true, false}) {
        jury::Engine engine;
        engine.below = &memory;
        engine.inputs = {{checker->data, ends_well ? "d" : "missing"}, {checker->reference, "r"}, {checker->answer, "a"}};
        std::vector<std::uint16_t> given_back;  // each block's first entry: the front moves' table comes back first
        int ends = 0;
        engine.releasing = [&given_back](const void* block) {
            given_back.push_back(*static_cast<const std::uint16_t*>(block));
        };
        engine.ended = [&ends] { ++ends; };
        const jury::Run r = engine.run(checker->entry, checker->reset);
        EXPECT_EQ(ends, 1) << ends_well;
        // A stop leaves both tables taken.
        EXPECT_EQ(r.score.value_or("none"), ends_well ? "10\r\n" : "none") << r.output;
        ASSERT_EQ(given_back.size(), ends_well ? 2u : 0u);
        if (ends_well) {
            EXPECT_EQ(given_back[0], 1);
        }
        engine.release(checker->reset);
        EXPECT_EQ(ends, 1) << ends_well;
        EXPECT_EQ(given_back.size(), ends_well ? 2u : 0u) << ends_well;
    }
}

// A bound is whole milliseconds, at least one; what is not a time a check
// could wait for is none, and no value converts past a 64-bit count.
TEST(Engine, ABoundIsMillisecondsOrNone) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        std::uint64_t ms;
    } cases[] = {{2, 2000},     {0.0015, 2},   {1e-9, 1},   {0, 0},       {-1, 0},          {-inf, 0},
                 {inf, 0},      {std::nan(""), 0}, {1e16, 0}, {9.3e18, 0}, {jury::max_bound, 1'000'000'000'000},
                 {jury::max_bound * 1.000001, 0}};
    for (const auto& c : cases) EXPECT_EQ(jury::bound_ms(c.seconds), c.ms) << c.seconds;
}

// The watch ends the process at the bound only while the check is under
// way: from its begin (at once where the bound has passed before it) to the
// moment its verdict is known.
TEST(Watch, EndsOnlyACheckUnderWay) {
    using namespace std::chrono_literals;
    const auto ends_with = [](int status) { return [status] { return status; }; };
    EXPECT_EXIT(
        {
            jury::Watch watch(0.001, ends_with(7), true);
            std::this_thread::sleep_for(2s);
            std::exit(0);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_EXIT(
        {
            jury::Watch watch(0.001, ends_with(8), false);
            std::this_thread::sleep_for(500ms);  // not begun: the bound waits
            watch.begin();
            std::exit(0);
        },
        testing::ExitedWithCode(8), "");
    EXPECT_EXIT(
        {
            {
                jury::Watch watch(0.001, ends_with(9), true);
                watch.known();
                std::this_thread::sleep_for(500ms);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            {
                jury::Watch watch(0.001, ends_with(10), false);  // never begun: a failure before the check
                std::this_thread::sleep_for(500ms);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            jury::Watch watch(std::numeric_limits<double>::infinity(), ends_with(11), true);
            std::this_thread::sleep_for(200ms);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Text, ExcerptsAreShortEscapedAscii) {
    EXPECT_EQ(jury::excerpt("ab\r\n\t\"\\\x01\xFF"), R"("ab\r\n\t\"\\\x01\xFF")");
    EXPECT_EQ(jury::excerpt(std::string(30, 'x'), 4), "\"xxxx...\"");
    EXPECT_EQ(jury::clamp("a\nb\x80"), "a?b?");
    std::string line = jury::clamp(std::string(5000, 'y'));
    EXPECT_EQ(line.size(), jury::max_line);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
}

// Lines are counted up to the limit, LFs on both sides of a buffer's edge
// among them; past it a place is its offset alone, and the file is not read.
TEST(Text, PlacesCountLinesOnlyUpToTheLimit) {
    const std::string path = testing::TempDir() + "places-" + std::to_string(getpid());
    {
        std::string lines(jury::max_counted + 8, ' ');
        for (std::size_t i = 79; i < lines.size(); i += 80) lines[i] = '\n';
        lines[(1 << 16) - 1] = lines[1 << 16] = '\n';
        std::ofstream(path, std::ios::binary) << lines;
    }
    const std::uint64_t limit = jury::max_counted;
    const std::uint64_t feeds = limit / 80 + 2;  // every 80th byte, and the two at the edge
    EXPECT_EQ(jury::where(path, limit), "byte " + std::to_string(limit) + " (line " + std::to_string(feeds + 1) +
                                            ", column " + std::to_string(limit % 80 + 1) + ")");
    EXPECT_EQ(jury::where(path, 81), "byte 81 (line 2, column 2)");
    EXPECT_EQ(jury::where(path, limit + 1), "byte " + std::to_string(limit + 1) + " (lines are counted only in the first 16 MiB)");
    EXPECT_FALSE(jury::locate(path, limit + 1).has_value());
    EXPECT_EQ(jury::where(path + ".none", 5), "byte 5");
    fs::remove(path);
}

}  // namespace
