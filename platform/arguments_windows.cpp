#include <cstdlib>

#include "process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace sys {

// Split from the wide command line as the C runtime splits the ANSI one.
// Kept for the program's life, as argv is; where it cannot be had, the
// arguments stay as the C runtime gave them, names in the ANSI code page.
char** utf8_arguments(int& argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return argv;
    auto** out = static_cast<char**>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(char*)));
    for (int i = 0; out != nullptr && i < count; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        out[i] = size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
        if (out[i] == nullptr || WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, out[i], size, nullptr, nullptr) != size) {
            for (int j = 0; j <= i; ++j) std::free(out[j]);
            std::free(out);
            out = nullptr;
        }
    }
    LocalFree(wide);
    if (out == nullptr) return argv;
    argc = count;
    use_utf8_names();
    return out;
}

}  // namespace sys
