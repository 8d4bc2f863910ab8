// A bound on all that one check does, however it reads and whatever it does
// after the checker's run: a read that blocks (a held pipe, a FIFO with no
// writer), a file with no end, validation, the truth and the message. Past
// the bound the process ends with the failure `at_bound` says and the exit
// status it gives. The engine ends a run at its own bound between reads, a
// little earlier, so that a run cut there is told in full where the rest is
// quick; the watch holds where that cannot.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace sys {
struct Alarm;
}

namespace jury {

class Watch {
public:
    // What the watch gives the engine's bound before it ends the check.
    static constexpr std::uint64_t grace_ms = 100;

    // Watches from now for `seconds` (none where bound_ms gives none). The
    // check is under way from here where `begun`, else from `begin`; until
    // then the bound waits, so that nothing `at_bound` writes meets what is
    // written before the check. No bound either where no thread can be had.
    Watch(double seconds, std::function<int()> at_bound, bool begun);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The check begins; past the bound already, it ends the process here.
    void begin();
    // The verdict is known and nothing of it is said yet: from here the
    // bound no longer ends the process. Where the watch has begun to end it,
    // this never returns.
    void known();

    // The watch of this process, or null; for `judge`, which tells it when
    // the check begins and ends (check_begins, verdict_known in judge.h).
    static Watch* current();

private:
    enum State : int { waiting, checking, settled, ending, late };
    static void ring(void* self);
    void end();

    std::function<int()> at_bound_;
    std::atomic<int> state_;
    sys::Alarm* alarm_ = nullptr;
};

}  // namespace jury
