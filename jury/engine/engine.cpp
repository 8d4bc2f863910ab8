#include "engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "os.h"
#include "process.h"

namespace jury {

namespace {

// Made-up handles for what the run keeps in memory.
constexpr std::intptr_t input_handle = -20, output_handle = -21, error_handle = -22, score_handle = -23;

// A checker writes a line or two; more is kept only up to this.
constexpr std::size_t kept_output = 4096;
constexpr std::size_t kept_input = std::size_t{64} << 10;

bool made(sys::Handle handle, std::intptr_t number) { return sys::handle_number(handle) == number; }

// The four handles are consecutive, so a range test from -23 to -20 covers them; a new one must
// extend the range.
bool made_up(sys::Handle handle) {
    std::intptr_t n = sys::handle_number(handle);
    return n <= input_handle && n >= score_handle;
}

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What goes past the limit is dropped silently: with 4090 bytes held, a write of 10 keeps its
// first 6.
void keep(std::string& to, const void* data, std::size_t size) {
    std::size_t room = kept_output > to.size() ? kept_output - to.size() : 0;
    to.append(static_cast<const char*>(data), std::min(room, size));
}

// The entry and reset of the run under way: run_bound takes plain functions.
int (*current_entry)();
void (*current_reset)();

int reset_and_enter() {
    current_reset();
    return current_entry();
}

int reset_only() {
    current_reset();
    return 0;
}

int enter_only() { return current_entry(); }

// The checkers a run of this process left unreset: a fresh process holds
// each as loaded, which is how its own program starts, so only these need
// their reset before a run.
std::vector<void (*)()> left_by_a_run;

}  // namespace

std::uint64_t bound_ms(double seconds) {
    if (!(seconds > 0 && seconds <= max_bound)) return 0;
    const double ms = std::ceil(seconds * 1000);
    return ms < 1 ? 1 : static_cast<std::uint64_t>(ms);
}

Run Engine::run(int (*entry)(), void (*reset)()) {
    free_blocks();
    run_ = {};
    input_start_.clear();
    input_read_ = 0;
    input_again_ = false;
    opened_.clear();
    const std::uint64_t bound = bound_ms(seconds);
    deadline_ = bound != 0 ? now_ms() + static_cast<std::int64_t>(bound) : 0;
    current_entry = entry;
    current_reset = reset;
    bool fresh = std::find(left_by_a_run.begin(), left_by_a_run.end(), reset) == left_by_a_run.end();
    if (fresh) left_by_a_run.push_back(reset);
    run_.status = sys::run_bound(*this, fresh ? enter_only : reset_and_enter);
    run_.timed_out = run_.status == timed_out_status;
    if (ended) ended();
    return run_;
}

void Engine::release(void (*reset)()) {
    // What the reset gives back is no longer the run's.
    releasing = nullptr;
    ended = nullptr;
    current_reset = reset;
    deadline_ = 0;
    sys::run_bound(*this, reset_only);
    left_by_a_run.erase(std::remove(left_by_a_run.begin(), left_by_a_run.end(), reset), left_by_a_run.end());
    free_blocks();
}

void Engine::free_blocks() {
    for (void* block : blocks_) std::free(block);
    blocks_.clear();
}

void Engine::check_time() {
    // Called at the start of each read, so an overdue run is abandoned at its next read. The
    // status given here is what run compares to set timed_out.
    if (deadline_ != 0 && now_ms() > deadline_) sys::abandon(timed_out_status);
}

sys::Error Engine::open_below(const char* name, sys::Handle& handle, bool share_read_only) {
    return below ? below->open_read(name, handle, share_read_only) : sys::os::open_read(name, handle, share_read_only);
}
sys::Error Engine::read_below(sys::Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    return below ? below->read(handle, buffer, size, got) : sys::os::read(handle, buffer, size, got);
}
sys::Error Engine::close_below(sys::Handle handle) { return below ? below->close(handle) : sys::os::close(handle); }
sys::Kind Engine::kind_below(sys::Handle handle) { return below ? below->kind_of(handle) : sys::os::kind_of(handle); }
sys::Handle Engine::input_below() { return below ? below->standard_input() : sys::os::standard_input(); }

bool Engine::opened(const std::string& name) const {
    return std::find(opened_.begin(), opened_.end(), name) != opened_.end();
}

sys::Error Engine::open_read(const char* name, sys::Handle& handle, bool share_read_only) {
    handle = sys::no_handle;
    // The name is noted before the lookup, so opened also tells of names that could not be opened.
    opened_.push_back(name);
    for (const Input& input : inputs) {
        if (input.name != name) continue;
        // An empty path opens nothing: the checker gets the made-up input handle, which read later
        // turns into the real standard input.
        if (input.path.empty()) {
            handle = sys::made_handle(input_handle);
            return {};
        }
        return open_below(input.path.c_str(), handle, share_read_only);
    }
    if (pass_through) return open_below(name, handle, share_read_only);
    return {sys::Cause::not_found, 2};
}

// The one file a checker creates is its score file, kept here.
sys::Error Engine::create_write(const char* name, sys::Handle& handle) {
    // An empty string, unlike no value, shows that the file was created though nothing was
    // written. Creating it again starts the score afresh.
    run_.score = std::string();
    run_.score_name = name;
    handle = sys::made_handle(score_handle);
    return {};
}

sys::Error Engine::read(sys::Handle handle, void* buffer, std::size_t size, std::size_t& got) {
    check_time();
    if (!made(handle, input_handle)) return read_below(handle, buffer, size, got);
    // Asked before the first byte is read (again after reads that gave none: the same answer).
    if (input_read_ == 0) input_again_ = below == nullptr && sys::disk_position(sys::os::standard_input(), input_origin_);
    sys::Error error = read_below(input_below(), buffer, size, got);
    // Bytes are copied only where they cannot be read again, and only up to 64 KiB, so a huge
    // input does not fill memory.
    if (!input_again_ && input_read_ < kept_input) {
        std::size_t n = std::min<std::size_t>(got, kept_input - input_read_);
        input_start_.append(static_cast<const char*>(buffer), n);
    }
    input_read_ += got;
    return error;
}

bool Engine::input_bytes(std::uint64_t offset, std::size_t size, std::string& bytes) const {
    // Only bytes the run really read can be told. After 100 bytes read, offset 90 and size 25 give
    // 10 bytes, and offset 100 gives false.
    const std::uint64_t held = std::min<std::uint64_t>(input_read_, kept_input);
    if (offset >= held) return false;
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, held - offset));
    if (!input_again_) {
        bytes = input_start_.substr(static_cast<std::size_t>(offset), size);
        return true;
    }
    bytes.resize(size);
    std::size_t got = 0;
    return sys::read_at(sys::os::standard_input(), input_origin_ + offset, bytes.data(), size, got) && got == size;
}

sys::Error Engine::write_all(sys::Handle handle, const void* data, std::size_t size) {
    // A score write counts only once create_write has made the score. Output past the kept limit
    // still reports success, so the checker goes on as usual.
    if (made(handle, score_handle) && run_.score) keep(*run_.score, data, size);
    else if (made(handle, output_handle)) keep(run_.output, data, size);
    else if (made(handle, error_handle)) keep(run_.error, data, size);
    else return {sys::Cause::bad_handle, 6};
    return {};
}

sys::Error Engine::close(sys::Handle handle) {
    if (made_up(handle)) return {};
    return close_below(handle);
}

void* Engine::allocate(std::size_t size) {
    void* block = std::malloc(size);
    // Each block is remembered here, since the checker's own release frees nothing; free_blocks
    // gives them all back. A failed allocation returns null and is not listed.
    if (block != nullptr) blocks_.push_back(block);
    return block;
}

// Only a block of this run's goes: a reset may give back what an earlier run took.
void Engine::release(void* block) {
    auto held = std::find(blocks_.begin(), blocks_.end(), block);
    if (held == blocks_.end()) return;
    if (releasing) releasing(block);
    std::free(block);
    blocks_.erase(held);
}

sys::Handle Engine::standard_input() { return sys::made_handle(input_handle); }
sys::Handle Engine::standard_output() { return sys::made_handle(output_handle); }
sys::Handle Engine::standard_error() { return sys::made_handle(error_handle); }

const char* Engine::command_line() { return line.c_str(); }

// Standard output is kept, but a checker that asks what it is gets the
// answer the real one would give.
sys::Kind Engine::kind_of(sys::Handle handle) {
    // Standard input is told as a pipe even where it is a disk file; the score file and standard
    // error are told as disk.
    if (made(handle, input_handle)) return sys::Kind::pipe;
    if (made(handle, output_handle)) return kind_below(below ? below->standard_output() : sys::os::standard_output());
    return made_up(handle) ? sys::Kind::disk : kind_below(handle);
}

void Engine::message_box(const char*, const char* message) {
    keep(run_.error, message, std::strlen(message));
    keep(run_.error, "\n", 1);
}

}  // namespace jury
