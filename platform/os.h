// The operating system's own services, as sys.h and process.h offer them
// when no binding stands in. A binding that works on real files (the jury
// tool's) reaches them here.
#pragma once

#include "sys.h"

namespace sys::os {

Error open_read(const char* name, Handle& handle, bool share_read_only);
Error create_write(const char* name, Handle& handle);
Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got);
Error write_all(Handle handle, const void* data, std::size_t size);
Error close(Handle handle);
[[noreturn]] void exit(int status);
Handle standard_input();
Handle standard_output();
Handle standard_error();
const char* command_line();
Kind kind_of(Handle handle);
void message_box(const char* caption, const char* text);
void start();

}  // namespace sys::os
