// Zip archives as the judges take them: stored (not compressed) members,
// each with its Unix mode, explicit directory entries where a loader lists
// only those, and one date on every member so that the same files give the
// same bytes. Read back too, for a package that is a zip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jury {

// A member: a file, or a directory when its name ends with '/' (its bytes empty).
struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned mode;  // the Unix permission bits, such as 0644 or 0755
};

// 1980-01-01 00:00, the earliest date a zip holds: the bundle zip's.
constexpr std::int64_t zip_epoch = 315532800;

// The archive of these members, in this order, each dated `seconds` after
// 1970 (UTC; dates outside 1980..2107 are held to its ends). False when
// the archive would need more than the plain format holds (65535 members,
// 4 GiB).
bool zip(const std::vector<ZipEntry>& entries, std::int64_t seconds, std::string& archive);
// The same, dated `zip_epoch`, for members known to fit.
std::string zip(const std::vector<ZipEntry>& entries);

// The date packages are written with: SOURCE_DATE_EPOCH when it is set (as
// a release sets it), else `zip_epoch`.
std::int64_t release_date();

// The members of an archive, in the order of its central directory. Only
// stored members can be read; a compressed one, a member outside the
// archive's bytes or a malformed directory is an error that says so.
bool unzip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error);
// The names of its members alone, compressed ones too, from its central directory.
bool zip_names(const std::string& archive, std::vector<std::string>& names, std::string& error);

}  // namespace jury
