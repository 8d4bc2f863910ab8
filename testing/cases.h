// What the tables of every checker share: the two score lines, the score
// file an earlier run left, and the makings of large inputs.
#pragma once

#include <cstddef>
#include <string>

namespace cases {

inline const std::string accepted = "10\r\n";
inline const std::string rejected = "0\r\n";
// Longer than either score line, so that a run that only overwrites its start is seen.
inline const std::string older = "an older, longer score file\r\n";

inline constexpr std::size_t gigabyte = std::size_t{1} << 30;

inline std::string repeat(const std::string& unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    while (count-- > 0) out += unit;
    return out;
}

}  // namespace cases
