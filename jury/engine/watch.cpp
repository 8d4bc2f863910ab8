#include "watch.h"

#include "alarm.h"
#include "engine.h"

namespace jury {

namespace {

Watch* watching = nullptr;

}  // namespace

Watch::Watch(double seconds, std::function<int()> at_bound, bool begun)
    : at_bound_(std::move(at_bound)), state_(begun ? checking : waiting) {
    const std::uint64_t bound = bound_ms(seconds);
    if (bound == 0) return;
    alarm_ = sys::start_alarm(bound + grace_ms, ring, this);
    if (alarm_ != nullptr) watching = this;
}

Watch::~Watch() {
    if (alarm_ == nullptr) return;
    known();
    sys::stop_alarm(alarm_);
    watching = nullptr;
}

Watch* Watch::current() { return watching; }

void Watch::begin() {
    int was = waiting;
    if (!state_.compare_exchange_strong(was, checking) && was == late) end();
}

void Watch::known() {
    int was = checking;
    if (state_.compare_exchange_strong(was, settled) || was != ending) return;
    sys::wait_for_ever();
}

// On the alarm's thread: ends the check under way, or leaves the end to
// `begin` where the check has not begun.
void Watch::ring(void* self) {
    auto* watch = static_cast<Watch*>(self);
    int was = checking;
    if (watch->state_.compare_exchange_strong(was, ending)) watch->end();
    was = waiting;
    watch->state_.compare_exchange_strong(was, late);
}

// Nothing of the check is said yet: the failure alone is, and the process
// ends without waiting for the check's own thread. No stream is flushed
// here, as the check's thread may hold one: `at_bound` flushes what it wrote.
void Watch::end() {
    state_ = ending;
    sys::end_now(at_bound_());
}

}  // namespace jury
