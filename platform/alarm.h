// A bell on a thread of its own, for a program that must end a task however
// the task is held: a read that blocks cannot end itself. Not for the
// checkers, which start no thread.
#pragma once

#include <cstdint>

namespace sys {

struct Alarm;

// Calls `ring(context)` once, on a thread of its own, `milliseconds` from
// now, unless the alarm is stopped first. Null where no thread can be had
// (a judge's sandbox may refuse one).
Alarm* start_alarm(std::uint64_t milliseconds, void (*ring)(void*), void* context);
// Stops the alarm: it never rings once this returns (where it is ringing,
// this waits for the ring to return). Its thread ends in its own time; no
// one waits for it. Not from within the ring.
void stop_alarm(Alarm* alarm);

// Waits for ever: for a thread whose process another thread is ending.
[[noreturn]] void wait_for_ever();
// Ends the process at once with `status`, from any thread: no stream is
// flushed and nothing registered for the end runs, so no lock that another
// thread holds is waited for.
[[noreturn]] void end_now(int status);

}  // namespace sys
