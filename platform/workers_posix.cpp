// Workers by fork: each reads unit numbers from a pipe and writes each
// result, framed by its unit and length, into another; this process hands
// out the next unit to whichever worker has just given one back.
#include "workers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sys {

namespace {

bool write_whole(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool read_whole(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int units = -1;    // this process writes unit numbers here
    int results = -1;  // and reads the framed results here
    bool busy = false;
    std::uint64_t unit = 0;
    std::string got;   // what has come of the current result
};

[[noreturn]] void serve(int units, int results, const std::function<std::string(std::size_t)>& work) {
    std::uint64_t unit = 0;
    while (read_whole(units, &unit, sizeof unit)) {
        std::string result = work(static_cast<std::size_t>(unit));
        std::uint64_t head[2] = {unit, result.size()};
        if (!write_whole(results, head, sizeof head) || !write_whole(results, result.data(), result.size())) break;
    }
    ::_exit(0);
}

// The whole frames `w.got` holds: true when the current result is complete.
bool complete(Worker& w, std::string& result) {
    if (w.got.size() < 16) return false;
    std::uint64_t head[2];
    w.got.copy(reinterpret_cast<char*>(head), 16);
    if (w.got.size() < 16 + head[1]) return false;
    result = w.got.substr(16, static_cast<std::size_t>(head[1]));
    w.got.erase(0, 16 + static_cast<std::size_t>(head[1]));
    return true;
}

}  // namespace

void spread(std::size_t count, unsigned workers, const std::function<std::string(std::size_t)>& work,
            const std::function<void(std::size_t, bool, std::string&)>& take) {
    std::size_t next = 0;
    std::vector<Worker> pool;
    if (workers > count) workers = static_cast<unsigned>(count);
    if (workers > 1) {
        std::fflush(nullptr);  // nothing buffered here is written twice by a worker
        for (unsigned i = 0; i < workers; ++i) {
            int down[2], up[2];
            if (::pipe(down) != 0) break;
            if (::pipe(up) != 0) {
                ::close(down[0]);
                ::close(down[1]);
                break;
            }
            pid_t pid = ::fork();
            if (pid == 0) {
                // The worker keeps its own two ends: the others' would keep their pipes open.
                for (const Worker& other : pool) {
                    ::close(other.units);
                    ::close(other.results);
                }
                ::close(down[1]);
                ::close(up[0]);
                serve(down[0], up[1], work);
            }
            ::close(down[0]);
            ::close(up[1]);
            if (pid < 0) {
                ::close(down[1]);
                ::close(up[0]);
                break;
            }
            Worker w;
            w.pid = pid;
            w.units = down[1];
            w.results = up[0];
            pool.push_back(std::move(w));
        }
    }
    auto hand_out = [&](Worker& w) {
        if (next < count) {
            w.unit = next++;
            w.busy = write_whole(w.units, &w.unit, sizeof w.unit);
            if (w.busy) return;
            --next;  // a worker that cannot take it leaves it to the others
        }
        ::close(w.units);
        w.units = -1;
    };
    for (Worker& w : pool) hand_out(w);
    std::vector<pollfd> watched;
    std::vector<Worker*> of;
    char buffer[1 << 16];
    for (;;) {
        watched.clear();
        of.clear();
        for (Worker& w : pool)
            if (w.results >= 0) {
                watched.push_back({w.results, POLLIN, 0});
                of.push_back(&w);
            }
        if (watched.empty()) break;
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            Worker& w = *of[i];
            ssize_t n = ::read(w.results, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.got.append(buffer, static_cast<std::size_t>(n));
                std::string result;
                if (w.busy && complete(w, result)) {
                    w.busy = false;
                    take(static_cast<std::size_t>(w.unit), true, result);
                    hand_out(w);
                }
                continue;
            }
            // The worker has ended: what it was doing is not done.
            ::close(w.results);
            w.results = -1;
            if (w.units >= 0) ::close(w.units);
            w.units = -1;
            if (w.busy) {
                std::string none;
                take(static_cast<std::size_t>(w.unit), false, none);
                w.busy = false;
            }
        }
    }
    for (Worker& w : pool) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Whatever no worker could take is done here.
    for (; next < count; ++next) {
        std::string result = work(next);
        take(next, true, result);
    }
}

}  // namespace sys
