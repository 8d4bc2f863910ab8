#include "os.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

#include "causes.h"
#include "process.h"

namespace sys {

const Handle no_handle = INVALID_HANDLE_VALUE;

namespace {

Error fault(DWORD code) { return {windows_cause(code), code}; }

Error last_fault() { return fault(GetLastError()); }

bool names_are_utf8 = false;

// A UTF-8 name as the wide-character calls take it, from the C heap (as
// the checkers' code takes no exception), to be freed; null where it cannot
// be one or there is no room.
wchar_t* widened(const char* name) {
    int size = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (size <= 0) return nullptr;
    auto* wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * static_cast<std::size_t>(size)));
    if (wide != nullptr && MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, size) != size) {
        std::free(wide);
        return nullptr;
    }
    return wide;
}

HANDLE create_file(const char* name, DWORD access, DWORD share, DWORD creation) {
    if (!names_are_utf8) return CreateFileA(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    wchar_t* wide = widened(name);
    if (wide == nullptr) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = CreateFileW(wide, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD code = GetLastError();
    std::free(wide);
    SetLastError(code);
    return handle;
}

}  // namespace

void use_utf8_names() { names_are_utf8 = true; }
bool utf8_names() { return names_are_utf8; }

std::FILE* open_stream(const char* name, const char* mode) {
    if (!names_are_utf8) return std::fopen(name, mode);
    wchar_t* wide = widened(name);
    wchar_t* wide_mode = widened(mode);
    std::FILE* stream = wide != nullptr && wide_mode != nullptr ? _wfopen(wide, wide_mode) : nullptr;
    std::free(wide);
    std::free(wide_mode);
    return stream;
}

namespace os {

// Windows has no signals for a dead pipe or a file-size limit: the write
// fails. C streams write LF as it stands, as on Linux.
void start() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

Error open_read(const char* name, Handle& handle, bool share_read_only) {
    DWORD share = share_read_only ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    handle = create_file(name, GENERIC_READ, share, OPEN_EXISTING);
    return handle == INVALID_HANDLE_VALUE ? last_fault() : Error{};
}

Error create_write(const char* name, Handle& handle) {
    handle = create_file(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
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

// Once part of the data is written, a failure to write the rest is a write
// that completed only in part: a full disk.
Error write_all(Handle handle, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    bool part_written = false;
    while (size > 0) {
        DWORD n = 0;
        bool wrote = WriteFile(handle, p, static_cast<DWORD>(size), &n, nullptr);
        if (!wrote || n == 0) {
            Error error = wrote ? fault(ERROR_DISK_FULL) : last_fault();
            if (part_written) error.cause = Cause::disk_full;
            return error;
        }
        part_written = true;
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

}  // namespace os

}  // namespace sys
