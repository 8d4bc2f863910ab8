#include "alarm.h"

#include <new>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace sys {

struct Alarm {
    HANDLE stop = nullptr;  // an event, set to stop the alarm
    HANDLE thread = nullptr;
    std::uint64_t milliseconds = 0;
    void (*ring)(void*) = nullptr;
    void* context = nullptr;
};

namespace {

// A wait is at most about 24 days: a longer one is several.
DWORD WINAPI wait_then_ring(LPVOID parameter) {
    auto* alarm = static_cast<Alarm*>(parameter);
    const ULONGLONG end = GetTickCount64() + alarm->milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        ULONGLONG left = end - now;
        DWORD wait = left > 0x7FFF'FFFF ? 0x7FFF'FFFF : static_cast<DWORD>(left);
        if (WaitForSingleObject(alarm->stop, wait) == WAIT_OBJECT_0) return 0;
    }
    alarm->ring(alarm->context);
    return 0;
}

}  // namespace

Alarm* start_alarm(std::uint64_t milliseconds, void (*ring)(void*), void* context) {
    auto* alarm = new (std::nothrow) Alarm;
    if (alarm == nullptr) return nullptr;
    alarm->milliseconds = milliseconds;
    alarm->ring = ring;
    alarm->context = context;
    alarm->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (alarm->stop != nullptr) alarm->thread = CreateThread(nullptr, 0, wait_then_ring, alarm, 0, nullptr);
    if (alarm->thread == nullptr) {
        if (alarm->stop != nullptr) CloseHandle(alarm->stop);
        delete alarm;
        return nullptr;
    }
    return alarm;
}

void stop_alarm(Alarm* alarm) {
    if (alarm == nullptr) return;
    SetEvent(alarm->stop);
    WaitForSingleObject(alarm->thread, INFINITE);
    CloseHandle(alarm->thread);
    CloseHandle(alarm->stop);
    delete alarm;
}

void wait_for_ever() {
    for (;;) Sleep(INFINITE);
}

// Not ExitProcess: it ends the other threads where they stand and then runs
// the libraries' own ends, which may wait for a lock one of them held.
void end_now(int status) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    for (;;) Sleep(INFINITE);
}

}  // namespace sys
