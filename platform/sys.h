// The few file services the checkers need, as thin wrappers over the
// operating system: no C stdio, no iostreams, no allocation.
#pragma once

#include <cstddef>

namespace sys {

#ifdef _WIN32
using Handle = void*;
#else
using Handle = int;
#endif

extern const Handle no_handle;

// Why a file operation failed, in terms every checker maps to its own numbers.
enum class Cause {
    none,
    not_found,       // the file does not exist
    path_not_found,  // a directory on its path does not exist
    too_many_files,
    denied,          // access denied, read-only, or a directory where a file is expected
    in_use,
    disk_full,       // also a write that completes only in part
    bad_handle,      // no such standard stream
    read_fault,
    write_fault,
    name_too_long,
    other,
};

struct Error {
    Cause cause = Cause::none;
    unsigned long native = 0;  // errno, or the Windows error code
    explicit operator bool() const { return cause != Cause::none; }
};

// Short text for a cause, for messages.
const char* describe(Cause cause);

// Opens an existing file for reading; a directory is refused.
// `share_read_only` lets other processes read but not write it while open.
Error open_read(const char* name, Handle& handle, bool share_read_only = false);
// Creates a file for writing, or empties an existing one.
Error create_write(const char* name, Handle& handle);
// Reads at most `size` bytes; `got` is 0 at the end (a broken pipe counts as the end).
Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got);
// Writes all `size` bytes; a write that stops short is a full disk.
Error write_all(Handle handle, const void* data, std::size_t size);
Error close(Handle handle);

// Ends the process with this exit status.
[[noreturn]] void exit(int status);

Handle standard_input();
Handle standard_output();
Handle standard_error();

}  // namespace sys
