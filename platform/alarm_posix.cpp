#include "alarm.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sys {

// Held by the alarm's thread and by its starter, and freed by the last of
// the two to let go: stopping it waits for no thread to end.
struct Alarm {
    std::mutex mutex;  // held while the alarm rings, so that once stopped it never does
    std::condition_variable stop;
    bool stopped = false;
    std::atomic<int> holders{2};
};

namespace {

void let_go(Alarm* alarm) {
    if (alarm->holders.fetch_sub(1) == 1) delete alarm;
}

}  // namespace

Alarm* start_alarm(std::uint64_t milliseconds, void (*ring)(void*), void* context) {
    auto* alarm = new (std::nothrow) Alarm;
    if (alarm == nullptr) return nullptr;
    try {
        std::thread([alarm, milliseconds, ring, context] {
            {
                std::unique_lock<std::mutex> lock(alarm->mutex);
                const auto wait = std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
                if (!alarm->stop.wait_for(lock, wait, [alarm] { return alarm->stopped; })) ring(context);
            }
            let_go(alarm);
        }).detach();
    } catch (const std::system_error&) {
        delete alarm;
        return nullptr;
    }
    return alarm;
}

void stop_alarm(Alarm* alarm) {
    if (alarm == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(alarm->mutex);
        alarm->stopped = true;
    }
    alarm->stop.notify_one();
    let_go(alarm);
}

void wait_for_ever() {
    for (;;) pause();
}

void end_now(int status) { _exit(status); }

}  // namespace sys
