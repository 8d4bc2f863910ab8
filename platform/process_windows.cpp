#include "os.h"
#include "process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace sys {

// Windows keeps the command line as one string itself.
void keep_arguments(int, const char* const[]) {}

const char* program_file() {
    static char name[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    name[length < MAX_PATH ? length : 0] = '\0';
    return name;
}

// Only a console has a console mode.
bool is_terminal(Handle handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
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
