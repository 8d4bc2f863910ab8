#include "alarm.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sys {

struct Alarm {
    std::mutex mutex;
    std::condition_variable stop;
    bool stopped = false;
    std::thread thread;
};

Alarm* start_alarm(std::uint64_t milliseconds, void (*ring)(void*), void* context) {
    auto* alarm = new (std::nothrow) Alarm;
    if (alarm == nullptr) return nullptr;
    try {
        alarm->thread = std::thread([alarm, milliseconds, ring, context] {
            std::unique_lock<std::mutex> lock(alarm->mutex);
            const auto wait = std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
            if (alarm->stop.wait_for(lock, wait, [alarm] { return alarm->stopped; })) return;
            lock.unlock();
            ring(context);
        });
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
    alarm->thread.join();
    delete alarm;
}

void wait_for_ever() {
    for (;;) pause();
}

void end_now(int status) { _exit(status); }

}  // namespace sys
