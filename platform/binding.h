// A stand-in for the operating system under a checker: a test's files in
// memory, or the jury tool's run, whose names lead to files of its choosing
// and whose output is kept. The checker's code is the same either way.
#pragma once

#include <cstdint>
#include <type_traits>

#include "process.h"

namespace sys {

class Binding {
public:
    virtual Error open_read(const char* name, Handle& handle, bool share_read_only) = 0;
    virtual Error create_write(const char* name, Handle& handle) = 0;
    virtual Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) = 0;
    virtual Error write_all(Handle handle, const void* data, std::size_t size) = 0;
    virtual Error close(Handle handle) = 0;
    virtual void* allocate(std::size_t size) = 0;
    virtual void release(void* block) = 0;
    virtual Handle standard_input() = 0;
    virtual Handle standard_output() = 0;
    virtual Handle standard_error() = 0;
    virtual const char* command_line() = 0;
    virtual Kind kind_of(Handle handle) = 0;
    virtual void message_box(const char* caption, const char* text) = 0;
    // Whether the checker's files are read as text (sys::text_lines).
    virtual bool text_lines() { return false; }

protected:
    ~Binding() = default;
};

// Runs a checker's entry with `binding` in place of the operating system and
// gives its exit status, whether the entry returns or ends through
// sys::exit, which then comes back here. The checkers keep nothing with a
// destructor on the stack, so ending them this way leaves nothing undone.
// Runs do not nest.
int run_bound(Binding& binding, int (*entry)());

// Ends the bound run at once with `status`, as sys::exit would: for a binding
// that must stop a run (one that runs too long).
[[noreturn]] void abandon(int status);

// Handles a binding makes up for itself: small numbers that no system handle uses.
template <class H = Handle>
H made_handle(std::intptr_t number) {
    if constexpr (std::is_pointer_v<H>) return reinterpret_cast<H>(number);
    else return static_cast<H>(number);
}
template <class H = Handle>
std::intptr_t handle_number(H handle) {
    if constexpr (std::is_pointer_v<H>) return reinterpret_cast<std::intptr_t>(handle);
    else return static_cast<std::intptr_t>(handle);
}

}  // namespace sys
