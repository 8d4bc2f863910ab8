// Work spread over processes of its own: each unit done by a worker, a child
// of this process with the state this process had when it started, and its
// result handed back here. A checker's program-wide state is the process's,
// so one process judges one answer at a time; processes judge many at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace sys {

// Does the units 0 to count - 1 with `work`, each giving its result as
// bytes, in up to `workers` worker processes (in this one where the platform
// starts none or `workers` is 1), and gives each result to `take` here, in
// the order they come. `done` false: the worker ended before it gave the
// result (it crashed or was killed), and `result` is empty.
void spread(std::size_t count, unsigned workers, const std::function<std::string(std::size_t)>& work,
            const std::function<void(std::size_t unit, bool done, std::string& result)>& take);

}  // namespace sys
