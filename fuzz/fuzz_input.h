// How a fuzz input becomes a checker's files: the first byte says, two bits
// for each part, whether that file is there (0, 1), missing (2) or a
// directory (3); the rest is the parts' contents, split at each "\xFF\x00".
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory_system.h"

namespace fuzz {

// The one in-memory system every target runs its checker on.
inline sys::MemorySystem memory;

inline std::vector<std::string> parts(const std::uint8_t* data, std::size_t size, std::size_t count,
                                      std::uint8_t& flags) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    flags = rest.empty() ? 0 : static_cast<std::uint8_t>(rest[0]);
    if (!rest.empty()) rest.remove_prefix(1);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t cut = i + 1 < count ? rest.find(std::string_view("\xFF\0", 2)) : std::string_view::npos;
        out.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 2);
    }
    return out;
}

// Places part `i` as file `name` as the flags say.
inline void place(const std::string& name, const std::string& bytes, std::uint8_t flags, std::size_t i) {
    unsigned how = (flags >> (2 * i)) & 3;
    if (how == 2) return;
    memory.files.push_back({name, how == 3 ? std::string() : bytes, how == 3});
}

// Everything a run leaves that a judge can see.
struct Outcome {
    int status;
    std::string score;  // "none" when there is no score file
    std::string output, error;
    bool operator==(const Outcome&) const = default;
};

inline Outcome outcome(int status, const std::string& score_file) {
    const std::string* score = memory.find(score_file);
    return {status, score ? *score : "none", memory.output, memory.error};
}

inline bool is_score(const std::string& s) { return s == "10\r\n" || s == "0\r\n"; }

}  // namespace fuzz

namespace fuzz {

// A property every run must have; a breach ends the run for the fuzzer to report.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

// A line of standard error or output that starts with `head` and ends the text.
inline bool one_line(const std::string& text, const std::string& head, const std::string& end) {
    return text.size() > head.size() + end.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - end.size(), end.size(), end) == 0 &&
           text.find('\n') == text.size() - 1;
}

const std::string older = "an older score file\r\n";

}  // namespace fuzz
