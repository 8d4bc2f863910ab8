// The few services the checkers need: files, the free store and the
// process's end, as thin wrappers over the operating system (no C stdio, no
// iostreams). A binding (binding.h) can stand in for the operating system.
#pragma once

#include <cstddef>

namespace sys {

#ifdef _WIN32
using Handle = void*;
// Windows error codes reach the user unchanged where a checker reports the
// platform's own number.
inline constexpr bool reports_native_codes = true;
#else
using Handle = int;
inline constexpr bool reports_native_codes = false;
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

// What an open handle leads to; a handle that is not open is unknown.
enum class Kind { unknown, disk, character, pipe };

// Short text for a cause, for messages.
const char* describe(Cause cause);

// Readies the process: a write to a dead pipe or past a file-size limit then
// fails as a write, instead of ending the process by a signal.
void start();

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

// Whether files are read as text, as the contest's system wrote them (each
// LF that no CR precedes seen as CR LF): only a binding asks for it, such as
// the jury tool's judge interfaces. The checkers' own programs read bytes.
bool text_lines();

// A block of the free store, or null when none can be had.
void* allocate(std::size_t size);
void release(void* block);

// Ends the process with this exit status.
[[noreturn]] void exit(int status);

Handle standard_input();
Handle standard_output();
Handle standard_error();

}  // namespace sys
