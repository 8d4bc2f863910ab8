// What the package formats share: the sets' natural order, numbered names,
// quoted YAML, the placeholder statement, and names a package may hold.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "judge.h"
#include "package.h"

namespace jury::packages {

namespace fs = std::filesystem;

namespace {

// Plain ASCII range test: no locale, and a negative char is simply no digit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Walks both strings in step, comparing digit runs as numbers and other characters as bytes; gives
// -1, 0 or 1. "test2" comes before "test10" because the run "2" is shorter than "10". 0 does not
// mean the same string: "a01" and "a1" compare equal.
int natural_compare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            // A run of digits by its value: without its leading zeros, the longer is the larger.
            while (i + 1 < a.size() && a[i] == '0' && is_digit(a[i + 1])) ++i;
            while (j + 1 < b.size() && b[j] == '0' && is_digit(b[j + 1])) ++j;
            std::size_t x = i, y = j;
            while (x < a.size() && is_digit(a[x])) ++x;
            while (y < b.size() && is_digit(b[y])) ++y;
            // With the leading zeros gone, length decides first and the digits only on a tie, so
            // no run is converted to an integer and none can overflow.
            if (x - i != y - j) return x - i < y - j ? -1 : 1;
            int c = a.compare(i, x - i, b, j, y - j);
            if (c != 0) return c < 0 ? -1 : 1;
            i = x;
            j = y;
            continue;
        }
        // Compared as unsigned bytes, so that bytes above 0x7F sort after ASCII whether or not
        // char is signed.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // One string has run out: the one with characters left is the larger, so a prefix comes first.
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

// Pads but never cuts: 7 at width 3 gives "007", 1234 at width 3 stays "1234".
std::string padded(std::size_t number, std::size_t width) {
    std::string digits = std::to_string(number);
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

// A double-quoted YAML scalar: quotes and backslashes get a backslash before them, and other
// characters are copied as they are.
std::string yaml_quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

namespace {

// SHA-1 of the bytes, as a name-based uuid needs it.
std::array<unsigned char, 20> sha1(std::string bytes) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    // The length is taken before the padding grows the string, since the trailer must hold the
    // message's own bit count.
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    // Pads to whole 64-byte blocks: 0x80, zeros up to 56 modulo 64, then 8 length bytes. A 19-byte
    // message becomes 20, then 56, then 64 bytes.
    bytes += '\x80';
    while (bytes.size() % 64 != 56) bytes += '\0';
    // The length goes in most significant byte first, as SHA-1 reads its words.
    for (int i = 7; i >= 0; --i) bytes += static_cast<char>(bits >> (8 * i) & 0xFF);
    auto rotl = [](std::uint32_t x, int n) { return x << n | x >> (32 - n); };
    for (std::size_t block = 0; block < bytes.size(); block += 64) {
        std::uint32_t w[80];
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = 0;
            // Four bytes make a big-endian word; without the cast to unsigned char a byte above
            // 0x7F could sign-extend and overwrite the higher bits.
            for (std::size_t k = 0; k < 4; ++k) w[i] = w[i] << 8 | static_cast<unsigned char>(bytes[block + 4 * i + k]);
        }
        for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            // f already includes the round constant, so the sum below adds none. All sums wrap
            // modulo 2^32, as the hash requires.
            std::uint32_t f = i < 20 ? ((b & c) | (~b & d)) + 0x5A827999
                              : i < 40 ? (b ^ c ^ d) + 0x6ED9EBA1
                              : i < 60 ? ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC
                                       : (b ^ c ^ d) + 0xCA62C1D6;
            std::uint32_t t = rotl(a, 5) + f + e + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        // The block's result is added to the running state, which the next block starts from.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<unsigned char, 20> out;
    // Writes the state out big-endian: byte 5 is h[1] shifted right by 16.
    for (int i = 0; i < 20; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

// The namespace of the packages' uuids, the tool's own.
constexpr unsigned char package_namespace[16] = {0x47, 0x7a, 0x73, 0x24, 0x0d, 0x90, 0x49, 0x03,
                                                 0xa0, 0x19, 0x32, 0xc5, 0xaa, 0x3b, 0xe7, 0xb9};

}  // namespace

// Hashes the namespace bytes followed by the name, so a name gets the same uuid on every run.
// Changing either changes the uuid.
std::string name_uuid(const std::string& name) {
    std::array<unsigned char, 20> hash =
        sha1(std::string(reinterpret_cast<const char*>(package_namespace), sizeof package_namespace) + name);
    hash[6] = static_cast<unsigned char>((hash[6] & 0x0F) | 0x50);  // version 5
    hash[8] = static_cast<unsigned char>((hash[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    std::string out;
    const char* hex = "0123456789abcdef";
    // Only the first 16 of the 20 hash bytes are used, with dashes giving groups of 8-4-4-4-12
    // digits.
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[hash[i] >> 4];
        out += hex[hash[i] & 15];
    }
    return out;
}

std::string placeholder_pdf(const std::string& title, const std::string& name) {
    auto pdf_text = [](const std::string& text) {
        std::string out = "(";
        // Parentheses delimit a PDF string and the backslash escapes, so each is escaped to keep
        // the text from ending the string early.
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        return out + ")";
    };
    std::string content = "BT /F1 18 Tf 72 760 Td " + pdf_text(title) + " Tj 0 -30 Td /F1 11 Tf " +
                          pdf_text("Task " + name + ": a placeholder, to be replaced by the task's statement.") +
                          " Tj ET";
    // The order fixes the object numbers: index i becomes object i + 1, and references such as "2
    // 0 R" and the trailer's /Root 1 0 R rely on it.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset must be taken before the object is appended, as the xref table points at its
        // first byte.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    // The table has one entry more than there are objects, for the free entry 0. Each entry is
    // exactly 20 bytes, hence the ten-digit offsets and the space before the newline.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) out += padded(offset, 10) + " 00000 n \n";
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// An empty file succeeds with empty bytes: the failed insertion marks out, not in. If the file
// cannot be opened, bytes is left as it was.
bool read_file(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return !in.bad();
}

// With names null only the first four bytes are checked; otherwise the whole file is read and its
// members must list too. error is set only when that listing fails, not when the file is no zip.
bool is_zip(const fs::path& path, std::vector<std::string>* names, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    char magic[4] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(magic, sizeof magic)) return false;
    // A local header, or the end record of an archive without members.
    std::string start(magic, sizeof magic);
    if (start != std::string("PK\3\4", 4) && start != std::string("PK\5\6", 4)) return false;
    if (names == nullptr) return true;
    // The preset reason stands when read_file fails, because zip_names then never runs.
    std::string bytes, why = "cannot be read";
    bool listed = read_file(path, bytes) && zip_names(bytes, *names, why);
    if (!listed && error != nullptr) *error = why;
    return listed;
}

bool read_zip(const fs::path& path, std::vector<ZipEntry>& entries, std::string& error) {
    std::string bytes;
    if (!read_file(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return unzip(bytes, entries, error);
}

// Judges the text alone, without touching the disk. Refuses an empty or absolute name, a
// backslash, a colon, and any part that is empty, "." or "..". "a/b" and "a/" pass; "a//b" and
// "a/../b" do not.
bool inside(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return false;
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t slash = name.find('/', at);
        std::string part = name.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return true;
}

// Finds the first line that starts with the key at column 0, so indented keys do not match.
// "n_input: 12 # note" gives "12". A missing key and an empty value both give "".
std::string yaml_value(const std::string& yaml, const std::string& key) {
    std::istringstream lines(yaml);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        std::string value = line.substr(key.size() + 1);
        std::size_t comment = value.find(" #");
        if (comment != std::string::npos) value.resize(comment);
        std::size_t first = value.find_first_not_of(" \t\r"), last = value.find_last_not_of(" \t\r");
        if (first == std::string::npos) return "";
        value = value.substr(first, last - first + 1);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

// The error_code overload keeps a failed removal from throwing out of the destructor. The paths
// place() gave out are gone after this.
Scratch::~Scratch() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

// Makes the directory on first use, then writes each call's bytes to a new numbered file. Gives ""
// on failure, which callers must test for.
std::string Scratch::place(const std::string& bytes) {
    std::error_code ec;
    if (dir_.empty()) {
        fs::path base = fs::temp_directory_path(ec);
        if (ec) return "";
        std::random_device random;
        for (int tries = 0; tries < 100 && dir_.empty(); ++tries) {
            char name[32];
            std::snprintf(name, sizeof name, "jury-%08x", static_cast<unsigned>(random()));
            // create_directory gives false for a name that already exists, so another run's
            // directory is not adopted and the loop tries a new name.
            if (fs::create_directory(base / name, ec)) dir_ = base / name;
        }
        if (dir_.empty()) return "";
    }
    std::string path = (dir_ / padded(++count_, 8)).string();  // one width: no name begins another
    return write_file(path, bytes) ? path : "";
}

}  // namespace jury::packages
