#include "alarm.h"

#include <new>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace sys {

// Held by the alarm's thread and by its starter, and freed by the last of
// the two to let go: stopping it waits for no thread to end.
struct Alarm {
    HANDLE stop = nullptr;  // an event, set to stop the alarm
    CRITICAL_SECTION ringing;  // held while the alarm rings, so that once stopped it never does
    bool stopped = false;
    LONG holders = 2;
    std::uint64_t milliseconds = 0;
    void (*ring)(void*) = nullptr;
    void* context = nullptr;
};

namespace {

void let_go(Alarm* alarm) {
    if (InterlockedDecrement(&alarm->holders) != 0) return;
    CloseHandle(alarm->stop);
    DeleteCriticalSection(&alarm->ringing);
    delete alarm;
}

// A wait is at most about 24 days: a longer one is several.
DWORD WINAPI wait_then_ring(LPVOID parameter) {
    auto* alarm = static_cast<Alarm*>(parameter);
    const ULONGLONG end = GetTickCount64() + alarm->milliseconds;
    bool stopped = false;
    for (ULONGLONG now = GetTickCount64(); !stopped && now < end; now = GetTickCount64()) {
        ULONGLONG left = end - now;
        DWORD wait = left > 0x7FFF'FFFF ? 0x7FFF'FFFF : static_cast<DWORD>(left);
        stopped = WaitForSingleObject(alarm->stop, wait) == WAIT_OBJECT_0;
    }
    EnterCriticalSection(&alarm->ringing);
    if (!alarm->stopped) alarm->ring(alarm->context);
    LeaveCriticalSection(&alarm->ringing);
    let_go(alarm);
    return 0;
}

}  // namespace

Alarm* start_alarm(std::uint64_t milliseconds, void (*ring)(void*), void* context) {
    auto* alarm = new (std::nothrow) Alarm;
    if (alarm == nullptr) return nullptr;
    alarm->milliseconds = milliseconds;
    alarm->ring = ring;
    alarm->context = context;
    InitializeCriticalSection(&alarm->ringing);
    alarm->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = alarm->stop != nullptr ? CreateThread(nullptr, 0, wait_then_ring, alarm, 0, nullptr) : nullptr;
    if (thread == nullptr) {
        if (alarm->stop != nullptr) CloseHandle(alarm->stop);
        DeleteCriticalSection(&alarm->ringing);
        delete alarm;
        return nullptr;
    }
    CloseHandle(thread);
    return alarm;
}

void stop_alarm(Alarm* alarm) {
    if (alarm == nullptr) return;
    EnterCriticalSection(&alarm->ringing);
    alarm->stopped = true;
    LeaveCriticalSection(&alarm->ringing);
    SetEvent(alarm->stop);
    let_go(alarm);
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
