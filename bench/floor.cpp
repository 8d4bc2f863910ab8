// The floor of a checker's cost: start, read each named file to its end
// through the same 64 KiB buffer the checkers use, and write the score line.
// Nothing is decided, so a checker's time above this is its own.
//
//     floor FILE... SCORE
//
// The files are read one after the other, in the order given, each closed
// before the next is opened, as the checkers do.
#include <fcntl.h>
#include <unistd.h>

namespace {

unsigned char buffer[1 << 16];

bool read_through(const char* name) {
    int handle = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return false;
    ssize_t got;
    while ((got = read(handle, buffer, sizeof buffer)) > 0) {
    }
    return close(handle) == 0 && got == 0;
}

bool write_score(const char* name) {
    int handle = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (handle < 0) return false;
    bool written = write(handle, "10\r\n", 4) == 4;
    return close(handle) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    for (int i = 1; i < argc - 1; ++i)
        if (!read_through(argv[i])) return 1;
    return write_score(argv[argc - 1]) ? 0 : 1;
}
