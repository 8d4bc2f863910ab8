/*
 * Makes bytes and file offsets fit to print in a one-line message. One half escapes or cuts text
 * held in memory; the other opens a file by path, reads only what it needs and closes it again. A
 * byte offset goes through where to locate, which counts line ends up to it with line_feeds. An
 * empty path opens nothing, so the file functions answer it as they do a file that cannot be
 * opened: with no value or no bytes.
 */
#include "text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "large_files.h"
#include "process.h"

namespace jury {

namespace {

// unique_ptr calls this only for a stream that is not null, so a failed open never reaches fclose.
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

File open(const std::string& path) { return File(path.empty() ? nullptr : sys::open_stream(path.c_str(), "rb")); }

// Only the low four bits count, so a caller may pass a whole byte for its second digit: 0xE9 gives
// 'E' from c >> 4 and '9' from c.
char hex(unsigned digit) { return "0123456789ABCDEF"[digit & 15]; }

}  // namespace

// `max` counts bytes taken in, not characters put out: one byte may become four, as \x00 does.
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

// Each byte outside printable ASCII becomes one '?', so the length changes only by the cut.
std::string clamp(std::string_view line, std::size_t max) {
    std::string out(line);
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127) c = '?';
    }
    // The dots count towards `max`, which must be at least 3 or the subtraction wraps: with max
    // 10, a line of 12 keeps 7 characters and gains "...".
    if (out.size() > max) out.replace(max - 3, std::string::npos, "...");
    return out;
}

std::string markup(std::string_view text, bool apostrophe) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'':
            if (apostrophe) {
                out += "&apos;";
                break;
            }
            // An apostrophe not asked to be escaped is copied as it is.
            [[fallthrough]];
        default: out += c;
        }
    }
    return out;
}

std::string str(std::int64_t value) { return std::to_string(value); }
std::string str(std::uint64_t value) { return std::to_string(value); }

namespace {

// The LF bytes among `size` at `p`, eight a step: each byte of a word
// counts its own, up to 255, before they are summed.
std::uint64_t line_feeds(const char* p, std::size_t size) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    std::uint64_t total = 0;
    std::size_t i = 0;
    while (size - i >= 8) {
        std::uint64_t counts = 0;
        // At most 255 words go into one round, since a byte of `counts` can gain one from each and
        // must not carry into its neighbour.
        std::size_t stop = i + std::min<std::size_t>((size - i) / 8, 255) * 8;
        for (; i < stop; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            std::uint64_t x = w ^ (ones * '\n');  // a zero byte where an LF was
            // Adding 0x7F to a byte's low seven bits sets its top bit unless they are all zero,
            // and reaches 0xFE at most, so nothing carries. An LF leaves 0, then 0x7F, inverted
            // 0x80, counted as 1; an 'A' leaves 0x4B, then 0xCA, counted as 0.
            counts += (~(((x & (ones * 0x7F)) + ones * 0x7F) | x) >> 7) & ones;
        }
        // Neighbouring bytes are added into four 16-bit sums of at most 510, and the
        // multiplication gathers all four in the top 16 bits, where 2040 still fits.
        counts = (counts & 0x00FF00FF00FF00FFull) + ((counts >> 8) & 0x00FF00FF00FF00FFull);
        total += (counts * 0x0001000100010001ull) >> 48;
    }
    for (; i < size; ++i) total += p[i] == '\n';
    return total;
}

}  // namespace

// An offset equal to the file's size still has a place; one beyond it has none, as the read comes
// back empty.
std::optional<Place> locate(const std::string& path, std::uint64_t offset) {
    if (offset > max_counted) return std::nullopt;
    File f = open(path);
    if (!f) return std::nullopt;
    const std::size_t size = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[size]);  // fread fills what is read: nothing to clear
    Place place{1, 1};
    std::uint64_t at = 0;
    while (at < offset) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, offset - at));
        std::size_t got = std::fread(buffer.get(), 1, want, f.get());
        if (got == 0) return std::nullopt;
        // Lines are counted a buffer at a time; the column is what follows the buffer's last LF.
        const char* first = buffer.get();
        const char* last = first + got;
        std::uint64_t lines = line_feeds(first, got);
        if (lines != 0) {
            place.line += lines;
            place.column = 1 + static_cast<std::uint64_t>(last - std::find(std::make_reverse_iterator(last),
                                                                          std::make_reverse_iterator(first), '\n').base());
        } else {
            // No LF in this buffer, so the line goes on from the one before.
            place.column += got;
        }
        at += got;
    }
    return place;
}

// Returns fewer bytes where the file ends early, and none when it cannot be opened or sought.
std::string bytes_at(const std::string& path, std::uint64_t offset, std::size_t size) {
    File f = open(path);
    if (!f || !sys::seek(f.get(), offset)) return {};
    std::string bytes(size, '\0');
    bytes.resize(std::fread(bytes.data(), 1, size, f.get()));
    return bytes;
}

// `offset` moves on with each buffer, so the result counts from the file's start. No value means
// only blanks were left or the file could not be read.
std::optional<std::uint64_t> next_text(const std::string& path, std::uint64_t offset, bool (*blank)(unsigned char)) {
    File f = open(path);
    if (!f || !sys::seek(f.get(), offset)) return std::nullopt;
    unsigned char buffer[4096];  // fread fills what is read: nothing to clear
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0; offset += got)
        for (std::size_t i = 0; i < got; ++i)
            if (!blank(buffer[i])) return offset + i;
    return std::nullopt;
}

std::string where(const std::string& path, std::uint64_t offset) {
    std::string text = "byte " + str(offset);
    // locate would refuse this offset too; testing here lets the message say why.
    if (offset > max_counted) return text + " (lines are counted only in the first 16 MiB)";
    if (std::optional<Place> p = locate(path, offset))
        text += " (line " + str(p->line) + ", column " + str(p->column) + ")";
    return text;
}

}  // namespace jury
