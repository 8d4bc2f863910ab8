/*
 * Sorts the failure numbers of POSIX and Windows into one shared set of causes, by two stateless
 * switches in which an unlisted number becomes Cause::other.
 */
#include "causes.h"

#include <cerrno>

namespace sys {

#ifndef _WIN32
Cause posix_cause(int code, bool writing) {
    switch (code) {
    case ENOENT: return Cause::not_found;
    // Part of the path used as a directory is not one. A missing directory gives ENOENT, hence
    // not_found, whereas Windows has code 3 for it.
    case ENOTDIR: return Cause::path_not_found;
    case EMFILE:
    case ENFILE: return Cause::too_many_files;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return Cause::denied;
    case ETXTBSY:
    case EBUSY: return Cause::in_use;
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines EDQUOT, so the case is built only where it exists; a spent quota
    // counts as a full disk.
    case EDQUOT:
#endif
        return Cause::disk_full;
    case EBADF: return Cause::bad_handle;
    case EIO: return writing ? Cause::write_fault : Cause::read_fault;
    case ENAMETOOLONG: return Cause::name_too_long;
    default: return Cause::other;
    }
}
#endif

// The codes as Windows defines them (winerror.h), spelt out so that this
// table builds and is tested everywhere.
Cause windows_cause(unsigned long code) {
    // Read and write faults have separate codes here (30 and 29), so unlike posix_cause this needs
    // no flag for the direction.
    switch (code) {
    case 2: return Cause::not_found;          // ERROR_FILE_NOT_FOUND
    case 3: return Cause::path_not_found;     // ERROR_PATH_NOT_FOUND
    case 4: return Cause::too_many_files;     // ERROR_TOO_MANY_OPEN_FILES
    case 5:                                   // ERROR_ACCESS_DENIED
    case 19: return Cause::denied;            // ERROR_WRITE_PROTECT
    case 32:                                  // ERROR_SHARING_VIOLATION
    case 33: return Cause::in_use;            // ERROR_LOCK_VIOLATION
    case 112:                                 // ERROR_DISK_FULL
    case 39: return Cause::disk_full;         // ERROR_HANDLE_DISK_FULL
    case 6: return Cause::bad_handle;         // ERROR_INVALID_HANDLE
    case 30: return Cause::read_fault;        // ERROR_READ_FAULT
    case 29: return Cause::write_fault;       // ERROR_WRITE_FAULT
    case 206: return Cause::name_too_long;    // ERROR_FILENAME_EXCED_RANGE
    default: return Cause::other;
    }
}

}  // namespace sys
