// What the jury tool shows a person or a judge: printable ASCII, lines of a
// bounded length, and bytes of a file only as a short escaped excerpt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jury {

constexpr std::size_t max_line = 1000;    // bytes of one reason or finding
constexpr std::size_t max_excerpt = 24;   // bytes of a file quoted in one

// `bytes` in double quotes, every byte outside printable ASCII (and the
// quote and backslash) escaped, cut after `max` bytes with "...".
std::string excerpt(std::string_view bytes, std::size_t max = max_excerpt);

// The line made printable ASCII and at most `max` bytes long.
std::string clamp(std::string_view line, std::size_t max = max_line);

// Decimal text of a number.
std::string str(std::int64_t value);
std::string str(std::uint64_t value);
inline std::string str(int value) { return str(static_cast<std::int64_t>(value)); }
inline std::string str(unsigned value) { return str(static_cast<std::uint64_t>(value)); }

// Looking back into a named file after a run, to say where something is.
struct Place {
    std::uint64_t line;    // from 1: one more than the LF bytes before the offset
    std::uint64_t column;  // from 1
};
std::optional<Place> locate(const std::string& path, std::uint64_t offset);
// Up to `size` bytes of the file from `offset`.
std::string bytes_at(const std::string& path, std::uint64_t offset, std::size_t size);
// The offset of the first byte at or after `offset` that `blank` refuses.
std::optional<std::uint64_t> next_text(const std::string& path, std::uint64_t offset, bool (*blank)(unsigned char));

// "byte 17 (line 2, column 5)", or "byte 17" where the file cannot be read again.
std::string where(const std::string& path, std::uint64_t offset);

}  // namespace jury
