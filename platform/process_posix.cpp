#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "os.h"
#include "process.h"

namespace sys {

namespace {

char empty_line[1] = "";
char* line = empty_line;

}  // namespace

// From the C heap, not operator new: a program that needs no exception then
// links none of their machinery, whose start-up takes a pool of its own. With
// no room for its line the program cannot know its files, and ends at once
// as operator new would have ended it.
void keep_arguments(int argc, const char* const argv[]) {
    if (line != empty_line) std::free(line);
    line = static_cast<char*>(std::malloc(join_arguments(argc, argv, nullptr) + 1));
    if (line == nullptr) std::abort();
    join_arguments(argc, argv, line);
}

const char* program_file() { return "/proc/self/exe"; }

bool is_terminal(Handle handle) { return isatty(handle) == 1; }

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
