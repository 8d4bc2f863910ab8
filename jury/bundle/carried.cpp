// The programs of other systems the tool carries, for the bundles and
// packages it makes for judges that run there: each a build of the tool
// itself (carrying nothing), taken in whole by the assembler where the
// build names it (JURY_CARRIED_LINUX, JURY_CARRIED_WINDOWS).
#include "bundle.h"

#if defined(_WIN32)
#define JURY_CARRIED_SECTION ".section .rdata,\"dr\"\n"
#else
#define JURY_CARRIED_SECTION ".section .rodata\n"
#endif

// The bytes between two labels, the file between them.
#define JURY_CARRY(name, path)                                                                                   \
    __asm__(JURY_CARRIED_SECTION ".balign 16\n.globl jury_carried_" name "_start\njury_carried_" name           \
            "_start:\n.incbin \"" path "\"\n.globl jury_carried_" name "_end\njury_carried_" name "_end:\n.text\n")

#ifdef JURY_CARRIED_LINUX
JURY_CARRY("linux", JURY_CARRIED_LINUX);
extern "C" const char jury_carried_linux_start[], jury_carried_linux_end[];
#endif
#ifdef JURY_CARRIED_WINDOWS
JURY_CARRY("windows", JURY_CARRIED_WINDOWS);
extern "C" const char jury_carried_windows_start[], jury_carried_windows_end[];
#endif

namespace jury {

const char* own_platform() {
#ifdef _WIN32
    return "windows";
#else
    return "linux";
#endif
}

std::string_view carried_program(const std::string& platform) {
#ifdef JURY_CARRIED_LINUX
    if (platform == "linux") return {jury_carried_linux_start, static_cast<std::size_t>(jury_carried_linux_end - jury_carried_linux_start)};
#endif
#ifdef JURY_CARRIED_WINDOWS
    if (platform == "windows")
        return {jury_carried_windows_start, static_cast<std::size_t>(jury_carried_windows_end - jury_carried_windows_start)};
#endif
    (void)platform;
    return {};
}

}  // namespace jury
