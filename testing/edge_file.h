#pragma once

#include <cstddef>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// A file whose `text` starts `before` bytes ahead of the reader's 64 KiB
// buffer edge, after blanks: a token there is split between two reads.
inline std::string edge_file(std::size_t before, const std::string& text, char blank = ' ') {
    std::string path = testing::TempDir() + "edge-" + std::to_string(before);
    std::ofstream out(path, std::ios::binary);
    out << std::string((std::size_t{1} << 16) - before, blank) << text;
    return path;
}
