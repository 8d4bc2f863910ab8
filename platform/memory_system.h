// A stand-in for the operating system that keeps every file in memory, so a
// checker can run whole, many times over, inside one process (tests and
// fuzzing), and any operation on any file can be made to fail.
#pragma once

#include <string>
#include <vector>

#include "binding.h"

namespace sys {

// Bytes as the contest's text mode wrote them: every LF that no CR precedes
// as CR LF. What a source reading as text sees, for tests to hold it to.
inline std::string as_written(const std::string& bytes) {
    std::string out;
    char before = 0;
    for (char c : bytes) {
        if (c == '\n' && before != '\r') out += '\r';
        out += c;
        before = c;
    }
    return out;
}

class MemorySystem final : public Binding {
public:
    struct File {
        std::string name;
        std::string bytes;
        bool directory = false;
    };

    enum class Operation { open, create, read, write, close, allocate };

    // The standard streams, as names a fault can be aimed at.
    static constexpr const char* input_name = "<standard input>";
    static constexpr const char* output_name = "<standard output>";
    static constexpr const char* error_name = "<standard error>";

    std::vector<File> files;         // what the checker finds, and what it leaves
    std::string input;               // standard input
    std::string output;              // standard output as written
    std::string error;               // standard error and message boxes as written
    std::string line;                // the command line as one string
    Kind output_kind = Kind::disk;   // the kind of standard output
    std::vector<std::string> created;  // every name created for writing, in order
    bool as_text = false;            // files read as text (sys::text_lines)

    // Makes operation `op` on the file `name` fail with `cause` once it has
    // succeeded `after` times (an allocation ignores the name). With
    // `raise`, the operation throws instead, as a failing library might.
    void fail(Operation op, std::string name, Cause cause, int after = 0, bool raise = false);

    // Forgets every file, stream, fault and open handle.
    void reset();
    // The bytes of a file, or null when there is none.
    const std::string* find(const std::string& name) const;
    // Forgets every open handle and reads standard input from its start again.
    void rewind();
    // Runs a checker's entry on these files and gives its exit status.
    int run(int (*entry)());
    // Blocks taken from the free store and not yet given back.
    int blocks() const { return blocks_; }

    Error open_read(const char* name, Handle& handle, bool share_read_only) override;
    Error create_write(const char* name, Handle& handle) override;
    Error read(Handle handle, void* buffer, std::size_t size, std::size_t& got) override;
    Error write_all(Handle handle, const void* data, std::size_t size) override;
    Error close(Handle handle) override;
    void* allocate(std::size_t size) override;
    void release(void* block) override;
    Handle standard_input() override;
    Handle standard_output() override;
    Handle standard_error() override;
    const char* command_line() override;
    Kind kind_of(Handle handle) override;
    void message_box(const char* caption, const char* text) override;
    bool text_lines() override { return as_text; }

private:
    struct Fault {
        Operation op;
        std::string name;
        Cause cause;
        int after;
        bool raise;
    };
    struct Open {
        std::size_t file;
        std::size_t position;
        bool in_use;
    };

    Error injected(Operation op, const std::string& name);
    int lookup(const char* name) const;
    Open* slot(Handle handle);
    Handle give(std::size_t file);
    const std::string& name_of(Handle handle) const;

    std::vector<Fault> faults_;
    std::vector<Open> opened_;
    std::size_t input_position_ = 0;
    int blocks_ = 0;
};

}  // namespace sys
