// A program started with a file on its standard input, as a judge starts a
// checker that reads the contestant's output there, without a shell:
//
//     redirect FILE PROGRAM [ARGS...]
//
// opens FILE as standard input and becomes PROGRAM. The benchmark starts the
// checker and a judge interface both through it, so both pay its start alike.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: redirect FILE PROGRAM [ARGS...]\n", stderr);
        return 125;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0 || dup2(fd, 0) < 0) {
        std::perror(argv[1]);
        return 125;
    }
    if (fd != 0) close(fd);
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 126;
}
