#include "sys.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

namespace sys {

const Handle no_handle = INVALID_HANDLE_VALUE;

namespace {

Error fault(DWORD code) {
    Cause cause = Cause::other;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: cause = Cause::not_found; break;
    case ERROR_PATH_NOT_FOUND: cause = Cause::path_not_found; break;
    case ERROR_TOO_MANY_OPEN_FILES: cause = Cause::too_many_files; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: cause = Cause::denied; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: cause = Cause::in_use; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: cause = Cause::disk_full; break;
    case ERROR_INVALID_HANDLE: cause = Cause::bad_handle; break;
    case ERROR_READ_FAULT: cause = Cause::read_fault; break;
    case ERROR_WRITE_FAULT: cause = Cause::write_fault; break;
    case ERROR_FILENAME_EXCED_RANGE: cause = Cause::name_too_long; break;
    default: break;
    }
    return {cause, code};
}

Error last_fault() { return fault(GetLastError()); }

}  // namespace

Error open_read(const char* name, Handle& handle, bool share_read_only) {
    DWORD share = share_read_only ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    handle = CreateFileA(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? last_fault() : Error{};
}

Error create_write(const char* name, Handle& handle) {
    handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? last_fault() : Error{};
}

Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    DWORD n = 0;
    got = 0;
    if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &n, nullptr)) {
        DWORD code = GetLastError();
        return code == ERROR_BROKEN_PIPE ? Error{} : fault(code);
    }
    got = n;
    return {};
}

Error write_all(Handle handle, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(handle, p, static_cast<DWORD>(size), &n, nullptr)) return last_fault();
        if (n == 0) return fault(ERROR_DISK_FULL);
        p += n;
        size -= n;
    }
    return {};
}

Error close(Handle handle) { return CloseHandle(handle) ? Error{} : last_fault(); }

void exit(int status) { std::exit(status); }

Handle standard_input() { return GetStdHandle(STD_INPUT_HANDLE); }
Handle standard_output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
Handle standard_error() { return GetStdHandle(STD_ERROR_HANDLE); }

}  // namespace sys
