#include <cstring>
#include <sys/stat.h>

#include "os.h"
#include "process.h"

namespace sys {

namespace {

char empty_line[1] = "";
char* line = empty_line;

}  // namespace

void keep_arguments(int argc, const char* const argv[]) {
    if (line != empty_line) delete[] line;
    line = new char[join_arguments(argc, argv, nullptr) + 1];
    join_arguments(argc, argv, line);
}

const char* program_file() { return "/proc/self/exe"; }

namespace os {

const char* command_line() { return line; }

Kind kind_of(Handle handle) {
    struct stat info;
    if (fstat(handle, &info) != 0) return Kind::unknown;
    if (S_ISREG(info.st_mode)) return Kind::disk;
    if (S_ISCHR(info.st_mode)) return Kind::character;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return Kind::pipe;
    return Kind::unknown;
}

// No box to show: the text goes to standard error as one line, and nothing waits.
void message_box(const char*, const char* text) {
    (void)write_all(standard_error(), text, std::strlen(text));
    (void)write_all(standard_error(), "\n", 1);
}

}  // namespace os

}  // namespace sys
