#include "os.h"
#include "process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace sys {

// Windows keeps the command line as one string itself.
void keep_arguments(int, const char* const[]) {}

// In UTF-8 where names are (utf8_names), else in the ANSI code page.
const char* program_file() {
    static char name[4 * MAX_PATH + 1];
    if (utf8_names()) {
        wchar_t wide[MAX_PATH + 1];
        DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
        wide[length < MAX_PATH ? length : 0] = L'\0';
        if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, name, sizeof name, nullptr, nullptr) <= 0) name[0] = '\0';
        return name;
    }
    DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    name[length < MAX_PATH ? length : 0] = '\0';
    return name;
}

// Only a console has a console mode.
bool is_terminal(Handle handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool disk_position(Handle handle, std::uint64_t& at) {
    LARGE_INTEGER zero{}, now{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !SetFilePointerEx(handle, zero, &now, FILE_CURRENT)) return false;
    at = static_cast<std::uint64_t>(now.QuadPart);
    return true;
}

// A read at an offset moves where a synchronous handle stands: it is put back.
bool read_at(Handle handle, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    std::uint64_t was = 0;
    if (!disk_position(handle, was)) return false;
    bool read = true;
    while (got < size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + got);
        at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
        DWORD n = 0;
        if (!ReadFile(handle, static_cast<char*>(buffer) + got, static_cast<DWORD>(size - got), &n, &at)) {
            read = GetLastError() == ERROR_HANDLE_EOF;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    LARGE_INTEGER back{};
    back.QuadPart = static_cast<LONGLONG>(was);
    return SetFilePointerEx(handle, back, nullptr, FILE_BEGIN) && read;
}

namespace os {

const char* command_line() { return GetCommandLineA(); }

Kind kind_of(Handle handle) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: return Kind::disk;
    case FILE_TYPE_CHAR: return Kind::character;
    case FILE_TYPE_PIPE: return Kind::pipe;
    default: return Kind::unknown;
    }
}

// No owner window, an OK button and no icon.
void message_box(const char* caption, const char* text) { MessageBoxA(nullptr, text, caption, MB_OK); }

}  // namespace os

}  // namespace sys
