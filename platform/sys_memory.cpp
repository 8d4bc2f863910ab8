/*
 * Provides the sys services from strings and vectors in memory, so that a program can run as a
 * plain call and its results be examined afterwards. A caller clears the state with reset, fills
 * in files, input and line, and hands the program to run. Handles 0, 1 and 2 lead to the shared
 * strings, later ones through opened to an entry of files. exit jumps back into run, so it needs
 * run to be active.
 */
#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "memory.h"

namespace sys {

const Handle no_handle = -1;

namespace memory {

std::vector<File> files;
std::string input;
std::string output;
std::string error;
std::string line;
Kind output_kind = Kind::disk;

namespace {

constexpr Handle first_file = 3;  // 0, 1 and 2 are the standard streams

struct Open {
    // An index rather than a pointer, because create_write can grow files and move its elements.
    std::size_t file;
    std::size_t position;
    bool in_use;
};
std::vector<Open> opened;
std::size_t input_position;
std::jmp_buf stop;
int stop_status;

int lookup(const char* name) {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null for the standard streams, for numbers not given out and for closed handles. Handle 5 means
// opened[2]; one below 3 would wrap to a huge index, so the handle itself is tested first.
Open* slot(Handle handle) {
    std::size_t i = static_cast<std::size_t>(handle - first_file);
    return handle >= first_file && i < opened.size() && opened[i].in_use ? &opened[i] : nullptr;
}

// Closed entries are not reused, so an old handle stays invalid until reset. The first one given
// is 0 + 3 = 3.
Handle give(std::size_t file) {
    opened.push_back({file, 0, true});
    return static_cast<Handle>(opened.size() - 1) + first_file;
}

}  // namespace

void reset() {
    files.clear();
    opened.clear();
    input.clear();
    output.clear();
    error.clear();
    line.clear();
    output_kind = Kind::disk;
    input_position = 0;
}

// A directory counts as absent. The pointer lasts only until files grows or is cleared.
const std::string* find(const std::string& name) {
    int i = lookup(name.c_str());
    return i < 0 || files[static_cast<std::size_t>(i)].directory ? nullptr : &files[static_cast<std::size_t>(i)].bytes;
}

// Nothing with a destructor lives between here and a checker's exit.
int run(int (*program)()) {
    // The status comes through stop_status, since the jump's own value must be nonzero even when
    // the status is 0.
    if (setjmp(stop) != 0) return stop_status;
    return program();
}

}  // namespace memory

using namespace memory;

Error open_read(const char* name, Handle& handle, bool) {
    handle = no_handle;
    int i = lookup(name);
    if (i < 0) return {Cause::not_found, 2};
    if (files[static_cast<std::size_t>(i)].directory) return {Cause::denied, 5};
    handle = give(static_cast<std::size_t>(i));
    return {};
}

Error create_write(const char* name, Handle& handle) {
    handle = no_handle;
    int i = lookup(name);
    if (i >= 0 && files[static_cast<std::size_t>(i)].directory) return {Cause::denied, 5};
    if (i < 0) {
        files.push_back({name, {}, false});
        i = static_cast<int>(files.size() - 1);
    }
    files[static_cast<std::size_t>(i)].bytes.clear();
    handle = give(static_cast<std::size_t>(i));
    return {};
}

Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    const std::string* bytes = &input;
    std::size_t* position = &input_position;
    if (handle != 0) {
        Open* open = slot(handle);
        if (open == nullptr) return {Cause::bad_handle, 6};
        bytes = &files[open->file].bytes;
        position = &open->position;
    }
    got = std::min(size, bytes->size() - *position);
    std::memcpy(buffer, bytes->data() + *position, got);
    *position += got;
    return {};
}

Error write_all(Handle handle, const void* data, std::size_t size) {
    // Data goes at the end of the file, whatever the handle's position.
    const char* p = static_cast<const char*>(data);
    if (handle == 1) output.append(p, size);
    else if (handle == 2) error.append(p, size);
    else if (Open* open = slot(handle)) files[open->file].bytes.append(p, size);
    else return {Cause::bad_handle, 6};
    return {};
}

Error close(Handle handle) {
    // The standard streams have no slot, so closing one gives bad_handle, as does a second close.
    Open* open = slot(handle);
    if (open == nullptr) return {Cause::bad_handle, 6};
    open->in_use = false;
    return {};
}

void exit(int status) {
    stop_status = status;
    std::longjmp(stop, 1);
}

Handle standard_input() { return 0; }
Handle standard_output() { return 1; }
Handle standard_error() { return 2; }

void keep_arguments(int, const char* const[]) {}
const char* command_line() { return line.c_str(); }

Kind kind_of(Handle handle) {
    if (handle == 1) return output_kind;
    return handle == 0 || slot(handle) != nullptr ? Kind::disk : Kind::unknown;
}

void message_box(const char*, const char* text) {
    error += text;
    error += '\n';
}

}  // namespace sys
