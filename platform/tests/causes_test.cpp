/*
 * Checks, row by row, the two functions that turn a system's error numbers into a Cause, which the
 * rest of the program works with.
 */
#include "causes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using sys::Cause;

// The direction matters for EIO: a read_fault when reading, a write_fault when writing. EFBIG and
// EPIPE have no cause of their own and must come out as other.
TEST(Causes, PosixCodes) {
    struct Row {
        int code;
        bool writing;
        Cause cause;
    };
    for (Row r : {Row{ENOENT, false, Cause::not_found}, Row{ENOTDIR, false, Cause::path_not_found},
                  Row{EMFILE, false, Cause::too_many_files}, Row{ENFILE, true, Cause::too_many_files},
                  Row{EACCES, false, Cause::denied}, Row{EPERM, true, Cause::denied}, Row{EROFS, true, Cause::denied},
                  Row{EISDIR, false, Cause::denied}, Row{ETXTBSY, false, Cause::in_use}, Row{EBUSY, true, Cause::in_use},
                  Row{ENOSPC, true, Cause::disk_full}, Row{EDQUOT, true, Cause::disk_full},
                  Row{EBADF, false, Cause::bad_handle}, Row{EIO, false, Cause::read_fault},
                  Row{EIO, true, Cause::write_fault}, Row{ENAMETOOLONG, false, Cause::name_too_long},
                  Row{EFBIG, true, Cause::other}, Row{EPIPE, true, Cause::other}, Row{EINVAL, false, Cause::other}})
        EXPECT_EQ(sys::posix_cause(r.code, r.writing), r.cause) << r.code << (r.writing ? " writing" : " reading");
}

// The codes are plain numbers, so the test needs no Windows header. Even 0 must give other and not
// none, so an Error built from it still counts as a failure.
TEST(Causes, WindowsCodes) {
    struct Row {
        unsigned long code;
        Cause cause;
    };
    for (Row r : {Row{2, Cause::not_found}, Row{3, Cause::path_not_found}, Row{4, Cause::too_many_files},
                  Row{5, Cause::denied}, Row{19, Cause::denied}, Row{32, Cause::in_use}, Row{33, Cause::in_use},
                  Row{112, Cause::disk_full}, Row{39, Cause::disk_full}, Row{6, Cause::bad_handle},
                  Row{30, Cause::read_fault}, Row{29, Cause::write_fault}, Row{206, Cause::name_too_long},
                  Row{0, Cause::other}, Row{87, Cause::other}, Row{1, Cause::other}})
        EXPECT_EQ(sys::windows_cause(r.code), r.cause) << r.code;
}

}  // namespace
