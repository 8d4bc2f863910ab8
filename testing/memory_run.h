// A unit test that runs a checker whole on files in memory: before each test
// the in-memory system is emptied and the checker's state set back by its one
// reset, the latter inside a run so that what it closes and releases goes
// back to the system it came from.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "memory_system.h"

// One system for the whole test program, so that a block a stopped run left
// is counted back when a later reset releases it.
inline sys::MemorySystem memory_system;

template <void (*reset_checker)(), class Param = void>
class MemoryRun : public std::conditional_t<std::is_void_v<Param>, testing::Test, testing::TestWithParam<Param>> {
protected:
    void SetUp() override {
        memory.run([] {
            reset_checker();
            return 0;
        });
        memory.reset();
    }

    void place(std::string name, std::string bytes) { memory.files.push_back({std::move(name), std::move(bytes)}); }

    // The bytes of a file the run left, or "none".
    std::string left(const std::string& name) const {
        const std::string* bytes = memory.find(name);
        return bytes ? *bytes : "none";
    }

    sys::MemorySystem& memory = memory_system;
};
