#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "checkers.h"
#include "engine_same.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;

// Every seed of the fuzz corpus ends alike through the engine and without.
TEST(Engine, EndsEverySeedAsTheCheckerDoes) {
    int seeds = 0;
    for (const char* name : {"sightcheck", "movecheck4", "movecheck3", "numcheck"}) {
        const jury::Checker* checker = jury::find_checker(name);
        ASSERT_NE(checker, nullptr);
        for (const fs::directory_entry& seed : fs::directory_iterator(fs::path(CORPUS) / name)) {
            std::ifstream in(seed.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string input = bytes.str();
            EXPECT_TRUE(fuzz::same_through_engine(*checker, reinterpret_cast<const std::uint8_t*>(input.data()),
                                                  input.size()))
                << seed.path();
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 20);
}

TEST(Text, ExcerptsAreShortEscapedAscii) {
    EXPECT_EQ(jury::excerpt("ab\r\n\t\"\\\x01\xFF"), R"("ab\r\n\t\"\\\x01\xFF")");
    EXPECT_EQ(jury::excerpt(std::string(30, 'x'), 4), "\"xxxx...\"");
    EXPECT_EQ(jury::clamp("a\nb\x80"), "a?b?");
    std::string line = jury::clamp(std::string(5000, 'y'));
    EXPECT_EQ(line.size(), jury::max_line);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
}

}  // namespace
