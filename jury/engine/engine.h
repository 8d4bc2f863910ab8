// A checker run inside the jury tool: the checker's own code, its files
// named by the caller (or standard input), its score line, output and stop
// kept in memory, and its end coming back here. Nothing is written and no
// process is started; a gigabyte input is streamed as the checker reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "binding.h"

namespace jury {

// One file a checker opens: the name it uses, and where the bytes are.
struct Input {
    std::string name;
    std::string path;  // empty: standard input
};

// Everything a judge could see of the run.
struct Run {
    int status = 0;
    bool timed_out = false;
    std::optional<std::string> score;  // the score file's bytes, when it was created
    std::string score_name;            // the name it was created under
    std::string output;                // standard output
    std::string error;                 // standard error, and the text of a message box
};

// The milliseconds of a bound of `seconds`, at least 1; 0 for none: not above
// 0, not a number, or too large to be a time a check waits for (infinite,
// or past `max_bound`), so that no conversion of it can overflow.
constexpr double max_bound = 1e9;  // seconds: some thirty years
std::uint64_t bound_ms(double seconds);

class Engine final : public sys::Binding {
public:
    // The status of a run abandoned past its time.
    static constexpr int timed_out_status = -1;

    std::vector<Input> inputs;
    std::string line;            // numcheck's command line
    double seconds = 0;          // a bound on the run, between reads; none where bound_ms gives 0
    bool pass_through = false;   // a name not among the inputs opens the file of that name
    bool text = false;           // every file read as text (Mode::text): an LF alone seen as CR LF (sys::text_lines)
    sys::Binding* below = nullptr;  // where the files are: null, the operating system
    // What a check keeps of the run, taken while it is still the checker's:
    // a block the run gives back, before it goes; and the state the run
    // leaves, once it has ended however it ended.
    std::function<void(const void* block)> releasing;
    std::function<void()> ended;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // What a run took from the free store and left unreleased goes with
    // the checker's reset at `release`, or else with the engine.
    ~Engine() { free_blocks(); }

    // Runs `entry` after `reset`, then `ended`. What the run left unreleased
    // stays the checker's until `release`.
    Run run(int (*entry)(), void (*reset)());
    // Resets the checker, closing what a stop left open and giving back what
    // it left taken; `releasing` and `ended` are dropped first, since none
    // of that is the run's any more.
    void release(void (*reset)());

    // Up to `size` bytes of what the run read of standard input, from
    // `offset` within its first 64 KiB, for excerpts of the answer: read
    // again where standard input is a disk file, else kept as it was read.
    // False past them.
    bool input_bytes(std::uint64_t offset, std::size_t size, std::string& bytes) const;
    // Whether the run asked to open the file of that name: a run cut short
    // past its time tells so how far it read.
    bool opened(const std::string& name) const;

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
    bool text_lines() override { return text; }

private:
    void check_time();
    // The services of what lies below: the operating system, or another binding.
    sys::Error open_below(const char* name, sys::Handle& handle, bool share_read_only);
    sys::Error read_below(sys::Handle handle, void* buffer, std::size_t size, std::size_t& got);
    sys::Error close_below(sys::Handle handle);
    sys::Kind kind_below(sys::Handle handle);
    sys::Handle input_below();

    Run run_;
    std::string input_start_;     // standard input's first bytes, where it cannot be read again
    std::uint64_t input_read_ = 0;
    bool input_again_ = false;    // a disk file, read again from input_origin_
    std::uint64_t input_origin_ = 0;
    std::int64_t deadline_ = 0;  // steady-clock milliseconds; 0: none
    std::vector<void*> blocks_;
    std::vector<std::string> opened_;
    void free_blocks();
};

}  // namespace jury
