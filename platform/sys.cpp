#include "sys.h"

namespace sys {

const char* describe(Cause cause) {
    switch (cause) {
    case Cause::none: return "no error";
    case Cause::not_found: return "file not found";
    case Cause::path_not_found: return "path not found";
    case Cause::too_many_files: return "too many open files";
    case Cause::denied: return "access denied";
    case Cause::in_use: return "file in use";
    case Cause::disk_full: return "disk full";
    case Cause::bad_handle: return "invalid handle";
    case Cause::read_fault: return "read fault";
    case Cause::write_fault: return "write fault";
    case Cause::name_too_long: return "file name too long";
    case Cause::other: break;
    }
    return "file operation failed";
}

}  // namespace sys
