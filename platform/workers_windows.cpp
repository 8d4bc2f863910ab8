// Windows starts no copy of a running process: the units are done here, one
// after the other.
#include "workers.h"

namespace sys {

void spread(std::size_t count, unsigned, const std::function<std::string(std::size_t)>& work,
            const std::function<void(std::size_t, bool, std::string&)>& take) {
    for (std::size_t unit = 0; unit < count; ++unit) {
        std::string result = work(unit);
        take(unit, true, result);
    }
}

}  // namespace sys
