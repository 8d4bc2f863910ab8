// Every service goes to the operating system unless a binding stands in.
#include <csetjmp>
#include <cstdlib>

#include "binding.h"
#include "os.h"

namespace sys {

namespace {

// Null outside run_bound; then the services go to the os functions. start goes there even during a
// bound run.
Binding* bound;
std::jmp_buf ending;
int end_status;

}  // namespace

// The switch has no default, so a compiler can warn when a new cause lacks a text; Cause::other
// ends at the general text.
const char* describe(Cause cause) {
    switch (cause) {
    case Cause::none: return "no error";
    case Cause::not_found: return "file not found";
    case Cause::path_not_found: return "path not found";
    case Cause::too_many_files: return "too many open files";
    case Cause::denied: return "access denied";
    case Cause::in_use: return "file in use";
    case Cause::disk_full: return "disk full";
    case Cause::bad_handle: return "invalid handle";
    case Cause::read_fault: return "read fault";
    case Cause::write_fault: return "write fault";
    case Cause::name_too_long: return "file name too long";
    case Cause::other: break;
    }
    return "file operation failed";
}

// Gives entry's status whether it returns or abandon jumps back. If entry calls exit(3),
// end_status becomes 3, setjmp returns 1, the assignment is skipped and 3 is returned. Runs must
// not nest, as bound goes back to null and not to an earlier binding.
int run_bound(Binding& binding, int (*entry)()) {
    bound = &binding;
    if (setjmp(ending) == 0) end_status = entry();
    bound = nullptr;
    return end_status;
}

// run_bound must still be on the stack. The jump runs no destructors, so no object that needs one
// may be live in between.
void abandon(int status) {
    end_status = status;
    std::longjmp(ending, 1);
}

void start() { os::start(); }

Error open_read(const char* name, Handle& handle, bool share_read_only) {
    return bound ? bound->open_read(name, handle, share_read_only) : os::open_read(name, handle, share_read_only);
}
Error create_write(const char* name, Handle& handle) {
    return bound ? bound->create_write(name, handle) : os::create_write(name, handle);
}
Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    return bound ? bound->read(handle, buffer, size, got) : os::read(handle, buffer, size, got);
}
Error write_all(Handle handle, const void* data, std::size_t size) {
    return bound ? bound->write_all(handle, data, size) : os::write_all(handle, data, size);
}
Error close(Handle handle) { return bound ? bound->close(handle) : os::close(handle); }

bool text_lines() { return bound && bound->text_lines(); }

void* allocate(std::size_t size) { return bound ? bound->allocate(size) : std::malloc(size); }
// The choice follows bound as it is now, not the block's origin: release a block under the same
// binding, or lack of one, that allocated it.
void release(void* block) { bound ? bound->release(block) : std::free(block); }

// abandon does not return, so os::exit is reached only without a binding.
void exit(int status) {
    if (bound) abandon(status);
    os::exit(status);
}

Handle standard_input() { return bound ? bound->standard_input() : os::standard_input(); }
Handle standard_output() { return bound ? bound->standard_output() : os::standard_output(); }
Handle standard_error() { return bound ? bound->standard_error() : os::standard_error(); }

const char* command_line() { return bound ? bound->command_line() : os::command_line(); }
Kind kind_of(Handle handle) { return bound ? bound->kind_of(handle) : os::kind_of(handle); }
void message_box(const char* caption, const char* text) {
    bound ? bound->message_box(caption, text) : os::message_box(caption, text);
}

}  // namespace sys
