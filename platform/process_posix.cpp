#include <cerrno>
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

bool disk_position(Handle handle, std::uint64_t& at) {
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    off_t now = lseek(handle, 0, SEEK_CUR);
    if (now < 0) return false;
    at = static_cast<std::uint64_t>(now);
    return true;
}

bool read_at(Handle handle, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        ssize_t n = pread(handle, static_cast<char*>(buffer) + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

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
