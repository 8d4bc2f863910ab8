// The jury's files of one test held in memory, read once for all the
// answers a worker judges on it; every other file (the answers) is read
// from the operating system as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binding.h"

namespace jury::contest {

class Held final : public sys::Binding {
public:
    // Holds the files at these paths, read whole now; one that cannot be
    // read, or is past `most` bytes, is left to the operating system, which
    // then gives each answer's run what it gives.
    void hold(const std::vector<std::string>& paths, std::size_t most);
    void clear();

    sys::Error open_read(const char* name, sys::Handle& handle, bool share_read_only) override;
    sys::Error create_write(const char* name, sys::Handle& handle) override;
    sys::Error read(sys::Handle handle, void* buffer, std::size_t size, std::size_t& got) override;
    sys::Error write_all(sys::Handle handle, const void* data, std::size_t size) override;
    sys::Error close(sys::Handle handle) override;
    void* allocate(std::size_t size) override;
    void release(void* block) override;
    sys::Handle standard_input() override;
    sys::Handle standard_output() override;
    sys::Handle standard_error() override;
    const char* command_line() override;
    sys::Kind kind_of(sys::Handle handle) override;
    void message_box(const char* caption, const char* text) override;

private:
    struct File {
        std::string path, bytes;
        std::uint64_t at = 0;  // where the open handle reads next
        bool open = false;
    };
    std::vector<File> files_;
    File* of(sys::Handle handle);
};

}  // namespace jury::contest
