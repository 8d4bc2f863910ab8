/*
 * Serves a bound checker's system calls from strings and vectors. Opening finds a name in the file
 * list and gives out a handle number; reading, writing and closing turn that number back into an
 * entry of the open table, which holds the file's index and read position. The operations a fault
 * can name also ask whether one is due. Files, captured output and faults last across runs until a
 * reset, while handles and the input position start afresh with each run.
 */
#include "memory_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace sys {

namespace {

// Made-up handles: the standard streams, then one for each file opened.
constexpr std::intptr_t input_handle = -2, output_handle = -3, error_handle = -4, first_file = 1000;

// Strings rather than literals because name_of returns a reference, which has to outlive the call.
const std::string input_stream = MemorySystem::input_name;
const std::string output_stream = MemorySystem::output_name;
const std::string error_stream = MemorySystem::error_name;
const std::string nothing;

// A code of the system's own for each cause, as errno gives it.
unsigned long native_code(Cause cause) {
    switch (cause) {
    case Cause::none: return 0;
    case Cause::not_found: return 2;
    case Cause::path_not_found: return 20;
    case Cause::too_many_files: return 24;
    case Cause::denied: return 13;
    case Cause::in_use: return 16;
    case Cause::disk_full: return 28;
    case Cause::bad_handle: return 9;
    case Cause::read_fault:
    case Cause::write_fault: return 5;
    case Cause::name_too_long: return 36;
    case Cause::other: break;
    }
    return 22;
}

}  // namespace

void MemorySystem::fail(Operation op, std::string name, Cause cause, int after, bool raise) {
    faults_.push_back({op, std::move(name), cause, after, raise});
}

// Each matching call uses up one of the fault's passes. With `after` 2, two calls go through as
// the count falls to 0, and the third and later ones fail. The first fault due ends the search, so
// faults added after it do not count that call.
Error MemorySystem::injected(Operation op, const std::string& name) {
    for (Fault& f : faults_) {
        if (f.op != op || (op != Operation::allocate && f.name != name)) continue;
        if (f.after-- > 0) continue;
        if (f.raise) throw std::runtime_error("injected failure");
        return {f.cause, native_code(f.cause)};
    }
    return {};
}

void MemorySystem::reset() {
    files.clear();
    input.clear();
    output.clear();
    error.clear();
    line.clear();
    output_kind = Kind::disk;
    created.clear();
    as_text = false;
    faults_.clear();
    opened_.clear();
    input_position_ = 0;
}

// A directory counts as no file. The pointer leads into `files`, so it holds only until a file is
// added or the list is cleared.
const std::string* MemorySystem::find(const std::string& name) const {
    int i = lookup(name.c_str());
    return i < 0 || files[static_cast<std::size_t>(i)].directory ? nullptr : &files[static_cast<std::size_t>(i)].bytes;
}

// Faults keep the counts they have run down to, and output goes on from what is there; a test that
// wants neither calls reset.
void MemorySystem::rewind() {
    opened_.clear();
    input_position_ = 0;
}

int MemorySystem::run(int (*entry)()) {
    rewind();
    return run_bound(*this, entry);
}

int MemorySystem::lookup(const char* name) const {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null for a standard stream, a number never given out and a handle already closed.
MemorySystem::Open* MemorySystem::slot(Handle handle) {
    std::intptr_t i = handle_number(handle) - first_file;
    return i >= 0 && static_cast<std::size_t>(i) < opened_.size() && opened_[static_cast<std::size_t>(i)].in_use
               ? &opened_[static_cast<std::size_t>(i)]
               : nullptr;
}

// Entries are only appended, so a closed handle's number is not given out again before a rewind or
// reset: the first two opens get 1000 and 1001 even if the first was closed in between. The entry
// holds an index because `files` may move as it grows.
Handle MemorySystem::give(std::size_t file) {
    opened_.push_back({file, 0, true});
    return made_handle(first_file + static_cast<std::intptr_t>(opened_.size() - 1));
}

const std::string& MemorySystem::name_of(Handle handle) const {
    std::intptr_t n = handle_number(handle);
    if (n == input_handle) return input_stream;
    if (n == output_handle) return output_stream;
    if (n == error_handle) return error_stream;
    std::intptr_t i = n - first_file;
    // A closed entry still has its name here, since close asks for it after clearing in_use.
    if (i < 0 || static_cast<std::size_t>(i) >= opened_.size()) return nothing;
    return files[opened_[static_cast<std::size_t>(i)].file].name;
}

Error MemorySystem::open_read(const char* name, Handle& handle, bool) {
    handle = no_handle;
    if (Error e = injected(Operation::open, name)) return e;
    int i = lookup(name);
    if (i < 0) return {Cause::not_found, native_code(Cause::not_found)};
    if (files[static_cast<std::size_t>(i)].directory) return {Cause::denied, native_code(Cause::denied)};
    handle = give(static_cast<std::size_t>(i));
    return {};
}

Error MemorySystem::create_write(const char* name, Handle& handle) {
    handle = no_handle;
    // Asked before anything is touched, so a failed create leaves the old bytes and the list of
    // created names as they were.
    if (Error e = injected(Operation::create, name)) return e;
    int i = lookup(name);
    if (i >= 0 && files[static_cast<std::size_t>(i)].directory) return {Cause::denied, native_code(Cause::denied)};
    if (i < 0) {
        files.push_back({name, {}, false});
        i = static_cast<int>(files.size() - 1);
    }
    files[static_cast<std::size_t>(i)].bytes.clear();
    // A name created twice is listed twice.
    created.emplace_back(name);
    handle = give(static_cast<std::size_t>(i));
    return {};
}

Error MemorySystem::read(Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    const std::string* bytes = &input;
    std::size_t* position = &input_position_;
    if (handle_number(handle) != input_handle) {
        Open* open = slot(handle);
        if (open == nullptr) return {Cause::bad_handle, native_code(Cause::bad_handle)};
        bytes = &files[open->file].bytes;
        position = &open->position;
    }
    // Comes after the handle check, so a bad handle uses up none of a fault's passes.
    if (Error e = injected(Operation::read, name_of(handle))) return e;
    // A 10-byte file read 4 bytes at a time gives 4, 4, 2 and then 0, which is how the end shows:
    // no error goes with it.
    got = std::min(size, bytes->size() - *position);
    std::memcpy(buffer, bytes->data() + *position, got);
    *position += got;
    return {};
}

Error MemorySystem::write_all(Handle handle, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    std::string* to = nullptr;
    std::intptr_t n = handle_number(handle);
    if (n == output_handle) to = &output;
    else if (n == error_handle) to = &error;
    else if (Open* open = slot(handle)) to = &files[open->file].bytes;
    if (to == nullptr) return {Cause::bad_handle, native_code(Cause::bad_handle)};
    // A write that fails here appends nothing; there are no partial writes.
    if (Error e = injected(Operation::write, name_of(handle))) return e;
    to->append(p, size);
    return {};
}

Error MemorySystem::close(Handle handle) {
    Open* open = slot(handle);
    if (open == nullptr) return {Cause::bad_handle, native_code(Cause::bad_handle)};
    // Cleared before the fault is asked for, so the handle is gone even when close reports a
    // failure or throws.
    open->in_use = false;
    return injected(Operation::close, name_of(handle));
}

// Only blocks really handed out are counted, and release skips null to match. Neither reset nor
// rewind touches the count, so it spans runs.
void* MemorySystem::allocate(std::size_t size) {
    if (injected(Operation::allocate, nothing)) return nullptr;
    void* block = std::malloc(size);
    if (block != nullptr) ++blocks_;
    return block;
}

void MemorySystem::release(void* block) {
    if (block != nullptr) --blocks_;
    std::free(block);
}

Handle MemorySystem::standard_input() { return made_handle(input_handle); }
Handle MemorySystem::standard_output() { return made_handle(output_handle); }
Handle MemorySystem::standard_error() { return made_handle(error_handle); }

const char* MemorySystem::command_line() { return line.c_str(); }

Kind MemorySystem::kind_of(Handle handle) {
    std::intptr_t n = handle_number(handle);
    if (n == output_handle) return output_kind;
    return n == input_handle || n == error_handle || slot(handle) != nullptr ? Kind::disk : Kind::unknown;
}

// Goes straight to the error text and not through write_all, so a write fault on standard error
// does not stop it. The caption is dropped.
void MemorySystem::message_box(const char*, const char* text) {
    error += text;
    error += '\n';
}

}  // namespace sys
