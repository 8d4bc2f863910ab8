// Positions past 2 GiB in a C stream, which each system spells its own way
// (for tools that look back into a file; the checkers never seek).
#pragma once

#include <cstdint>
#include <cstdio>

namespace sys {

inline bool seek(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace sys
