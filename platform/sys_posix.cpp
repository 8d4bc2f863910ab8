#include "os.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "causes.h"
#include "process.h"

namespace sys {

const Handle no_handle = -1;

namespace {

Error fault(int e, bool writing) { return {posix_cause(e, writing), static_cast<unsigned long>(e)}; }

// ENOENT means "path not found" when the directory that should hold the file is missing.
Error open_fault(const char* name, bool writing) {
    Error error = fault(errno, writing);
    if (error.cause != Cause::not_found) return error;
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr) return error;
    char parent[4096];
    std::size_t length = static_cast<std::size_t>(slash - name);
    if (length == 0) return error;  // the root always exists
    if (length >= sizeof parent) return {Cause::name_too_long, ENAMETOOLONG};
    std::memcpy(parent, name, length);
    parent[length] = '\0';
    struct stat info;
    if (stat(parent, &info) != 0 || !S_ISDIR(info.st_mode)) error.cause = Cause::path_not_found;
    return error;
}

}  // namespace

// A name is bytes, whatever they encode.
void use_utf8_names() {}
bool utf8_names() { return false; }
std::FILE* open_stream(const char* name, const char* mode) { return std::fopen(name, mode); }

namespace os {

void start() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

Error open_read(const char* name, Handle& handle, bool) {
    handle = ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return open_fault(name, false);
    struct stat info;
    if (fstat(handle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(handle);
        handle = no_handle;
        return fault(EISDIR, false);
    }
    return {};
}

Error create_write(const char* name, Handle& handle) {
    handle = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (handle < 0) return open_fault(name, true);
    return {};
}

Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    for (;;) {
        ssize_t n = ::read(handle, buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return {};
        }
        if (errno == EPIPE) return {};
        if (errno != EINTR) return fault(errno, false);
    }
}

// Once part of the data is written, any failure to write the rest is a
// write that completed only in part: a full disk, whatever the system says
// (past a file-size limit it says EFBIG).
Error write_all(Handle handle, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    bool part_written = false;
    while (size > 0) {
        ssize_t n = ::write(handle, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Error error = n == 0 ? Error{Cause::disk_full, ENOSPC} : fault(errno, true);
            if (part_written) error.cause = Cause::disk_full;
            return error;
        }
        part_written = true;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

Error close(Handle handle) {
    if (::close(handle) != 0 && errno != EINTR) return fault(errno, true);
    return {};
}

void exit(int status) { std::exit(status); }

Handle standard_input() { return 0; }
Handle standard_output() { return 1; }
Handle standard_error() { return 2; }

}  // namespace os

}  // namespace sys
