// The process services numcheck relies on beyond files: its command line as
// one string, the kind of a stream, and a message for the user. Windows gives
// them directly; elsewhere they are stood in for, so numcheck sees the same
// behaviour on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sys.h"

namespace sys {

// Keeps the program's arguments where the platform does not keep its command
// line as one string. Call once at start, before command_line.
void keep_arguments(int argc, const char* const argv[]);

// The whole command line, the program's own name first, as one string.
const char* command_line();

// Joins arguments into one command line: each argument goes in after one
// space, wrapped in double quotes when it is empty or holds a byte from 1 to
// 32. Writes the string and its NUL into `line` when it is not null; returns
// the length without the NUL either way.
std::size_t join_arguments(int argc, const char* const argv[], char* line);

// What an open handle leads to.
Kind kind_of(Handle handle);

// Whether the handle leads to a terminal a person watches (the operating
// system's own stream, whatever a binding stands in for).
bool is_terminal(Handle handle);

// For a handle on a disk file (the operating system's own, whatever a
// binding stands in for): where it stands now, so that what is read from
// there can be read again by read_at. False for a pipe, a terminal or
// anything else.
bool disk_position(Handle handle, std::uint64_t& at);
// Up to `size` bytes of that file from `offset`, fewer at its end, leaving
// where the handle stands for reading on as it was; false on a failure.
bool read_at(Handle handle, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got);

// The program's arguments in UTF-8, as the jury tool takes them: on Windows
// read anew from the wide command line (the ANSI one loses every character
// its code page cannot hold), and from then on the names the program gives
// the system are UTF-8 too (utf8_names); elsewhere the arguments as given,
// bytes that the system takes as they are. The checkers never call it:
// their names, their command line and what they open stay the system's own.
char** utf8_arguments(int& argc, char** argv);
// Whether names are taken as UTF-8 (on Windows through the wide-character
// calls): where utf8_arguments was called.
bool utf8_names();
// The names the program gives the system are UTF-8 from now on: what
// utf8_arguments does once it has the arguments so.
void use_utf8_names();
// A C stream on the file of that name, as fopen opens it.
std::FILE* open_stream(const char* name, const char* mode);

// A name under which this program's own file can be opened for reading.
const char* program_file();

// Tells the user something and returns when the user has seen it.
void message_box(const char* caption, const char* text);

}  // namespace sys
