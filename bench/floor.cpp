// The floor of a checker's cost: start, read each named file to its end
// through the same 64 KiB buffer the checkers use, and write the score line.
// Nothing is decided, so a checker's time above this is its own.
//
//     floor [-d] FILE... SCORE
//
// The files are read one after the other, in the order given, each closed
// before the next is opened, as the checkers do. With -d every run of
// decimal digits is also turned into its value, with one plain loop over the
// bytes: about the least a reader of numbers must do, so that a checker's
// own parsing can be weighed against it.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

unsigned char buffer[1 << 16];
bool digits;
volatile std::uint64_t checksum;  // keeps the values from being optimised away

void convert(const unsigned char* p, const unsigned char* e) {
    std::uint64_t sum = 0;
    std::uint64_t value = 0;
    for (; p != e; ++p) {
        unsigned digit = *p - 0x30u;
        if (digit <= 9) {
            value = value * 10 + digit;
        } else {
            sum += value;
            value = 0;
        }
    }
    checksum = checksum + sum + value;
}

bool read_through(const char* name) {
    int handle = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return false;
    ssize_t got;
    while ((got = read(handle, buffer, sizeof buffer)) > 0)
        if (digits) convert(buffer, buffer + got);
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
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-d") == 0) {
        digits = true;
        first = 2;
    }
    if (argc - first < 1) return 2;
    for (int i = first; i < argc - 1; ++i)
        if (!read_through(argv[i])) return 1;
    return write_score(argv[argc - 1]) ? 0 : 1;
}
