/*
 * Builds and reads zip archives held whole in memory as strings. Writing passes once over the
 * members, appending a local header, name and bytes for each while the matching central directory
 * grows in a second string, which then follows them with the end record. Reading goes the other
 * way: the end record, searched for from the back, leads to the central directory, whose records
 * lead to the members' bytes. Listing names stops at the directory, so it also works where the
 * members' bytes could not be read.
 */
#include "zip.h"

#include <cstdlib>

namespace jury {

namespace {

constexpr std::uint32_t local_mark = 0x04034b50, central_mark = 0x02014b50, end_mark = 0x06054b50;
constexpr std::size_t local_size = 30, central_size = 46, end_size = 22;

// CRC-32, one bit at a time: `0u - (crc & 1)` is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch. The bytes are taken as unsigned so
// that those above 127 are not sign-extended into the upper bits.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Little-endian, as every zip field is. Bits above the 16th are dropped silently, so callers check
// ranges beforehand.
void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Does not check bounds: the caller must know that `at + 1` lies inside the string.
unsigned get16(const std::string& in, std::size_t at) {
    return static_cast<unsigned char>(in[at]) | static_cast<unsigned>(static_cast<unsigned char>(in[at + 1])) << 8;
}
std::uint32_t get32(const std::string& in, std::size_t at) { return get16(in, at) | std::uint32_t{get16(in, at + 2)} << 16; }

struct DosTime {
    unsigned time, date;
};

// The UTC date and time of `seconds` after 1970 as a zip holds them.
DosTime dos_time(std::int64_t seconds) {
    // Holding the range first keeps `year - 1980` within its 7 bits (0..127) and the divisions
    // below free of negative values.
    const std::int64_t first = zip_epoch, last = 4354819199;  // 1980-01-01 00:00:00 and 2107-12-31 23:59:59
    if (seconds < first) seconds = first;
    if (seconds > last) seconds = last;
    std::int64_t days = seconds / 86400, rest = seconds % 86400;
    // Days to a civil date, counted in eras of 400 years from 0000-03-01.
    days += 719468;
    std::int64_t era = days / 146097, day_of_era = days - era * 146097;
    // Taking out the leap days passed so far lets a plain division by 365 give the year, 0..399.
    // Years start in March, so a leap day is the last day of its year.
    std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Months count from March = 0, so 10 and 11 are January and February of the next civil year.
    // For 1980-01-01, day_of_year is 306, which gives m = 10, day 1, month 1, and year 379 + 1600
    // + 1.
    std::int64_t m = (5 * day_of_year + 2) / 153;
    unsigned day = static_cast<unsigned>(day_of_year - (153 * m + 2) / 5 + 1);
    unsigned month = static_cast<unsigned>(m < 10 ? m + 3 : m - 9);
    unsigned year = static_cast<unsigned>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    unsigned hour = static_cast<unsigned>(rest / 3600), minute = static_cast<unsigned>(rest / 60 % 60),
             second = static_cast<unsigned>(rest % 60);
    // Seconds are stored halved, so an odd second is rounded down. 1980-01-01 gives the date 0 <<
    // 9 | 1 << 5 | 1 = 33.
    return {hour << 11 | minute << 5 | second / 2, (year - 1980) << 9 | month << 5 | day};
}

bool is_directory(const std::string& name) { return !name.empty() && name.back() == '/'; }

}  // namespace

bool zip(const std::vector<ZipEntry>& entries, std::int64_t seconds, std::string& out) {
    out.clear();
    if (entries.size() > 0xFFFF) return false;
    std::string directory;
    const DosTime when = dos_time(seconds);
    for (const ZipEntry& e : entries) {
        // Checked before the casts below, so that the offset and the sizes fit their 32-bit fields
        // and the name's length its 16 bits.
        if (out.size() + local_size + e.name.size() + e.bytes.size() > 0xFFFFFFFFu || e.name.size() > 0xFFFF) return false;
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        std::uint32_t crc = crc32(e.bytes);
        std::uint32_t size = static_cast<std::uint32_t>(e.bytes.size());
        // A directory carries the Unix directory type and the one of the system the archive was made for.
        std::uint32_t attributes = is_directory(e.name) ? (0040000u | e.mode) << 16 | 0x10 : (0100000u | e.mode) << 16;
        put32(out, local_mark);
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);  // stored
        put16(out, when.time);
        put16(out, when.date);
        put32(out, crc);
        // Packed and unpacked size, equal because the member is stored.
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<unsigned>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.bytes;
        put32(directory, central_mark);
        put16(directory, 3 << 8 | 10);  // made on Unix, so the mode counts
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, when.time);
        put16(directory, when.date);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<unsigned>(e.name.size()));
        // No extra field, no comment, first disk, no internal attributes.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, attributes);
        put32(directory, offset);
        directory += e.name;
    }
    // The directory adds to the total, so the limit is checked again before its start and size are
    // narrowed to 32 bits.
    if (out.size() + directory.size() + end_size > 0xFFFFFFFFu) return false;
    std::uint32_t start = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, end_mark);
    put16(out, 0);
    put16(out, 0);
    // Members on this disk, then in total; directory_of refuses an archive where the two differ.
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, start);
    put16(out, 0);
    return true;
}

std::string zip(const std::vector<ZipEntry>& entries) {
    std::string out;
    zip(entries, zip_epoch, out);
    return out;
}

std::int64_t release_date() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return zip_epoch;
    char* end = nullptr;
    long long seconds = std::strtoll(text, &end, 10);
    // Trailing text, as in "12x", or a negative number falls back to the epoch. A date before 1980
    // passes here and is held to the range by dos_time.
    return *end == '\0' && seconds >= 0 ? static_cast<std::int64_t>(seconds) : zip_epoch;
}

namespace {

// A member as the central directory states it.
struct Central {
    std::string name;
    unsigned flags, method, mode;
    std::uint32_t crc, packed, unpacked, offset;
};

// The central directory, each member's record in its order.
bool directory_of(const std::string& in, std::vector<Central>& members, std::size_t& end, std::string& error) {
    members.clear();
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    if (in.size() < end_size) return fail("too short for a zip archive");
    // The end record, which a comment of up to 65535 bytes may follow.
    end = in.size() - end_size;
    // `lowest` ends the search at the longest possible comment and keeps `end` from going below 0.
    std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (get32(in, end) != end_mark) {
        if (end == lowest) return fail("not a zip archive: no end record");
        --end;
    }
    unsigned count = get16(in, end + 10);
    // Held in 64 bits so that the sums of 32-bit fields below cannot wrap past the bounds checks.
    std::uint64_t size = get32(in, end + 12), at = get32(in, end + 16);
    if (get16(in, end + 4) != 0 || get16(in, end + 6) != 0 || get16(in, end + 8) != count)
        return fail("an archive in several parts");
    if (at + size > end) return fail("the central directory lies outside the archive");
    for (unsigned i = 0; i < count; ++i) {
        // The bounds test must come first, since get32 reads without one.
        if (at + central_size > end || get32(in, at) != central_mark) return fail("a malformed central directory");
        Central c;
        c.flags = get16(in, at + 8);
        c.method = get16(in, at + 10);
        c.crc = get32(in, at + 16);
        c.packed = get32(in, at + 20);
        c.unpacked = get32(in, at + 24);
        std::uint64_t name_size = get16(in, at + 28), extra = get16(in, at + 30), comment = get16(in, at + 32);
        std::uint32_t attributes = get32(in, at + 38);
        c.offset = get32(in, at + 42);
        // The file type bits are masked off; a directory is known by the '/' ending its name.
        c.mode = get16(in, at + 4) >> 8 == 3 ? (attributes >> 16 & 0777) : 0644u;  // made on Unix: its mode
        if (at + central_size + name_size + extra + comment > end) return fail("a malformed central directory");
        c.name = in.substr(at + central_size, name_size);
        at += central_size + name_size + extra + comment;
        members.push_back(std::move(c));
    }
    return true;
}

}  // namespace

bool zip_names(const std::string& archive, std::vector<std::string>& names, std::string& error) {
    std::vector<Central> members;
    std::size_t end = 0;
    names.clear();
    if (!directory_of(archive, members, end, error)) return false;
    for (Central& c : members) names.push_back(std::move(c.name));
    return true;
}

bool unzip(const std::string& in, std::vector<ZipEntry>& entries, std::string& error) {
    entries.clear();
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    std::vector<Central> members;
    std::size_t end = 0;
    if (!directory_of(in, members, end, error)) return false;
    for (Central& c : members) {
        // The name moves out of `c` here, so the messages below take it from `e`. On failure,
        // `entries` keeps the members read before this one.
        ZipEntry e{std::move(c.name), "", c.mode};
        // In zip64 this value marks a field whose real value is in the extra field.
        if (c.packed == 0xFFFFFFFFu || c.unpacked == 0xFFFFFFFFu || c.offset == 0xFFFFFFFFu)
            return fail(e.name + ": a member past 4 GiB (zip64), which is not read");
        if ((c.flags & 1) != 0) return fail(e.name + ": an encrypted member");
        if (c.method != 0 || c.packed != c.unpacked) return fail(e.name + ": a compressed member (only stored ones are read)");
        std::uint64_t local = c.offset;
        if (local + local_size > end || get32(in, local) != local_mark) return fail(e.name + ": no member at its offset");
        // The lengths come from the local header, whose extra field may differ from the
        // directory's. With offset 0, a 5-byte name and no extra field, the bytes start at 35.
        std::uint64_t data = local + local_size + get16(in, local + 26) + get16(in, local + 28);
        if (data + c.packed > end) return fail(e.name + ": its bytes lie outside the archive");
        e.bytes = in.substr(data, c.packed);
        if (crc32(e.bytes) != c.crc) return fail(e.name + ": its bytes do not match their checksum");
        entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace jury
