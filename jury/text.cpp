/*
 * Turns bytes and numbers into short printable text and finds places in a file by byte offset.
 * Each file function opens the path afresh in binary mode and the File owner closes it on every
 * return, so no read position carries over between calls. When locate finds no place, where falls
 * back to the byte offset alone.
 */
#include "text.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "large_files.h"

namespace jury {

namespace {

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

File open(const std::string& path) { return File(path.empty() ? nullptr : std::fopen(path.c_str(), "rb")); }

// Only the low four bits count, so excerpt can pass the whole byte for its second digit.
char hex(unsigned digit) { return "0123456789ABCDEF"[digit & 15]; }

}  // namespace

// The limit counts source bytes, not output: byte 0x1B uses one of max but is written as four
// characters.
std::string excerpt(std::string_view bytes, std::size_t max) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') (out += '\\') += static_cast<char>(c);
        else if (c < 32 || c >= 127) ((out += "\\x") += hex(c >> 4)) += hex(c);
        else out += static_cast<char>(c);
    }
    if (bytes.size() > max) out += "...";
    return out + "\"";
}

std::string clamp(std::string_view line, std::size_t max) {
    std::string out;
    for (char c : line) {
        unsigned char u = static_cast<unsigned char>(c);
        out += u >= 32 && u < 127 ? c : '?';
    }
    // The dots take three bytes of the limit: with max 1000, a line of 1001 keeps its first 997.
    if (out.size() > max) out.replace(max - 3, std::string::npos, "...");
    return out;
}

std::string str(std::int64_t value) { return std::to_string(value); }
std::string str(std::uint64_t value) { return std::to_string(value); }

std::optional<Place> locate(const std::string& path, std::uint64_t offset) {
    File f = open(path);
    if (!f) return std::nullopt;
    std::vector<char> buffer(1 << 16);
    Place place{1, 1};
    std::uint64_t at = 0;
    while (at < offset) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), offset - at));
        std::size_t got = std::fread(buffer.data(), 1, want, f.get());
        // Nothing more to read before offset was reached; an offset equal to the file's size still
        // gets a place.
        if (got == 0) return std::nullopt;
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                ++place.line;
                place.column = 1;
            } else {
                ++place.column;
            }
        }
        at += got;
    }
    return place;
}

std::string bytes_at(const std::string& path, std::uint64_t offset, std::size_t size) {
    File f = open(path);
    if (!f || !sys::seek(f.get(), offset)) return {};
    std::string bytes(size, '\0');
    bytes.resize(std::fread(bytes.data(), 1, size, f.get()));
    return bytes;
}

std::optional<std::uint64_t> next_text(const std::string& path, std::uint64_t offset, bool (*blank)(unsigned char)) {
    File f = open(path);
    if (!f || !sys::seek(f.get(), offset)) return std::nullopt;
    std::vector<unsigned char> buffer(1 << 16);
    // offset advances by each chunk read, so offset + i is a place in the file, not in the buffer.
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), f.get())) > 0; offset += got)
        for (std::size_t i = 0; i < got; ++i)
            if (!blank(buffer[i])) return offset + i;
    return std::nullopt;
}

std::string where(const std::string& path, std::uint64_t offset) {
    std::string text = "byte " + str(offset);
    if (std::optional<Place> p = locate(path, offset))
        text += " (line " + str(p->line) + ", column " + str(p->column) + ")";
    return text;
}

}  // namespace jury
