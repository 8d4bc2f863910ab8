/*
 * Serves a fixed set of files from memory behind the same calls that otherwise go to the operating
 * system. The files are loaded first; after that, opening one by its exact path gives a made-up
 * handle, and reading or closing that handle works on the copy in memory. Any other name or handle
 * passes straight through to the system. The handle carries the file's place in the list, so the
 * list must not be refilled or cleared while such a handle is still in use.
 */
#include "held.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os.h"

namespace jury::contest {

namespace {

// Handles of held files: numbers below any the engine or the system uses.
constexpr std::intptr_t first_handle = -100;

}  // namespace

// The old set is dropped first. A file that fails to open or read, or grows too long, is simply
// not kept, so a later open of it falls through to the system.
void Held::hold(const std::vector<std::string>& paths, std::size_t most) {
    clear();
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        sys::Handle handle;
        if (sys::os::open_read(path.c_str(), handle, true)) continue;
        File f{path, "", 0, false};
        char buffer[1 << 16];
        bool whole = true;
        for (;;) {
            std::size_t got = 0;
            if (sys::os::read(handle, buffer, sizeof buffer, got)) {
                whole = false;
                break;
            }
            if (got == 0) break;
            f.bytes.append(buffer, got);
            // Checked after each piece, so at most one buffer (65,536 bytes) is held beyond the
            // limit; a file of exactly `most` bytes is kept.
            if (f.bytes.size() > most) {
                whole = false;
                break;
            }
        }
        (void)sys::os::close(handle);
        if (whole) files_.push_back(std::move(f));
    }
}

void Held::clear() { files_.clear(); }

// Undoes the numbering of open_read: -100 is place 0, -102 is place 2. A number above -100 gives a
// negative place, and one past the list's end is refused too; both mean a system handle.
Held::File* Held::of(sys::Handle handle) {
    const std::intptr_t n = first_handle - sys::handle_number(handle);
    if (n < 0 || n >= static_cast<std::intptr_t>(files_.size())) return nullptr;
    return &files_[static_cast<std::size_t>(n)];
}

sys::Error Held::open_read(const char* name, sys::Handle& handle, bool share_read_only) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].path != name) continue;
        // A file opened twice at once is left to the system, which keeps a place for each.
        if (files_[i].open) break;
        files_[i].open = true;
        files_[i].at = 0;
        handle = sys::made_handle(first_handle - static_cast<std::intptr_t>(i));
        return {};
    }
    return sys::os::open_read(name, handle, share_read_only);
}

sys::Error Held::read(sys::Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    File* f = of(handle);
    if (f == nullptr) return sys::os::read(handle, buffer, size, got);
    // `at` never passes the size, so the subtraction cannot wrap; at the end `got` is 0, the same
    // sign of the end that hold's loop relies on.
    got = static_cast<std::size_t>(std::min<std::uint64_t>(size, f->bytes.size() - f->at));
    std::memcpy(buffer, f->bytes.data() + f->at, got);
    f->at += got;
    return {};
}

sys::Error Held::close(sys::Handle handle) {
    File* f = of(handle);
    if (f == nullptr) return sys::os::close(handle);
    // Lets the next open_read of this path use memory again, from the first byte.
    f->open = false;
    return {};
}

sys::Kind Held::kind_of(sys::Handle handle) { return of(handle) != nullptr ? sys::Kind::disk : sys::os::kind_of(handle); }

// The rest is the system's.
sys::Error Held::create_write(const char* name, sys::Handle& handle) { return sys::os::create_write(name, handle); }
sys::Error Held::write_all(sys::Handle handle, const void* data, std::size_t size) {
    return sys::os::write_all(handle, data, size);
}
void* Held::allocate(std::size_t size) { return std::malloc(size); }
void Held::release(void* block) { std::free(block); }
sys::Handle Held::standard_input() { return sys::os::standard_input(); }
sys::Handle Held::standard_output() { return sys::os::standard_output(); }
sys::Handle Held::standard_error() { return sys::os::standard_error(); }
const char* Held::command_line() { return sys::os::command_line(); }
void Held::message_box(const char* caption, const char* text) { sys::os::message_box(caption, text); }

}  // namespace jury::contest
