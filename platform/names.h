// A path named in UTF-8, as the jury tool takes its arguments, for the
// standard library's file system calls: on Windows these read a narrow
// name in the ANSI code page, which holds few of its characters.
#pragma once

#include <filesystem>
#include <string>

#include "process.h"

namespace sys {

inline std::filesystem::path path_of(const std::string& name) {
#ifdef _WIN32
    if (utf8_names()) return std::filesystem::path(std::u8string(name.begin(), name.end()));
#endif
    return std::filesystem::path(name);
}

// The path's name in UTF-8 again.
inline std::string name_of(const std::filesystem::path& path) {
#ifdef _WIN32
    if (utf8_names()) {
        std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    }
#endif
    return path.string();
}

}  // namespace sys
