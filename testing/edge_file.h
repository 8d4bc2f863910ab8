#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

// A file whose `text` starts `before` bytes ahead of the reader's 64 KiB
// buffer edge, after blanks: a token there is split between two reads.
// One file for each test process, rewritten on each call, gone at exit.
inline std::string edge_file(std::size_t before, const std::string& text, char blank = ' ') {
    static const struct Path {
        std::string name = testing::TempDir() + "edge-" + std::to_string(getpid());
        ~Path() { std::remove(name.c_str()); }
    } path;
    std::ofstream out(path.name, std::ios::binary | std::ios::trunc);
    out << std::string((std::size_t{1} << 16) - before, blank) << text;
    return path.name;
}
