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

// Text for XML, HTML or SVG: what markup gives meaning (& < > ") escaped,
// and with `apostrophe` the ' too (testlib's result file has always).
std::string markup(std::string_view text, bool apostrophe = false);

// Decimal text of a number.
std::string str(std::int64_t value);
std::string str(std::uint64_t value);
inline std::string str(int value) { return str(static_cast<std::int64_t>(value)); }
inline std::string str(unsigned value) { return str(static_cast<std::uint64_t>(value)); }

// Looking back into a named file after a run, to say where something is.
// Lines are counted only this far: past it a place is its byte offset alone,
// so that telling of a flood does not read it all once more.
constexpr std::uint64_t max_counted = std::uint64_t{16} << 20;
struct Place {
    std::uint64_t line;    // from 1: one more than the LF bytes before the offset
    std::uint64_t column;  // from 1
};
// Nothing where the file cannot be read again or `offset` lies past `max_counted`.
std::optional<Place> locate(const std::string& path, std::uint64_t offset);
// Up to `size` bytes of the file from `offset`.
std::string bytes_at(const std::string& path, std::uint64_t offset, std::size_t size);
// The offset of the first byte at or after `offset` that `blank` refuses.
std::optional<std::uint64_t> next_text(const std::string& path, std::uint64_t offset, bool (*blank)(unsigned char));

// "byte 17 (line 2, column 5)"; "byte 17" where the file cannot be read
// again; past `max_counted`, the byte and a note that lines are not counted there.
std::string where(const std::string& path, std::uint64_t offset);

}  // namespace jury
