// The move-sequence checker whole, on arbitrary files: a score, or a stop
// with one of its own numbers that leaves the older score file alone; the
// same input always ends the same way.
#include <cctype>
#include <cstdlib>

#include "fuzz_input.h"
#include "movecheck.h"

namespace {

const std::string task = MOVECHECK_TASK;

fuzz::Outcome Once(const std::vector<std::string>& part, std::uint8_t flags) {
    sys::memory::reset();
    fuzz::place("zad" + task + ".dat", part[0], flags, 0);
    fuzz::place("zad" + task + ".kom", part[1], flags, 1);
    fuzz::place("zad" + task + ".res", part[2], flags, 2);
    sys::memory::files.push_back({"tmp.txt", fuzz::older});
    using namespace movecheck;
    std::free(FrontMoves);  // left by a stop
    std::free(BackMoves);
    FrontMoves = BackMoves = nullptr;
    std::fill(std::begin(Target), std::end(Target), 0);
    N = FrontCount = BackCount = BestCount = MoveCount = 0;
    Ok = false;
    pending = 0;
    return fuzz::outcome(sys::memory::run(movecheck::Main), "tmp.txt");
}

bool IsStopLine(const fuzz::Outcome& o) {
    char number[4] = {};
    if (!fuzz::one_line(o.output, "Runtime error ", ".\r\n") || o.output.size() != 33) return false;
    o.output.copy(number, 3, 14);
    for (int i : {21, 22, 23, 24, 26, 27, 28, 29})
        if (!std::isxdigit(static_cast<unsigned char>(o.output[i])) || std::islower(o.output[i])) return false;
    return o.output.compare(17, 4, " at ") == 0 && o.output[25] == ':' && std::atoi(number) == o.status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t flags = 0;
    std::vector<std::string> part = fuzz::parts(data, size, 3, flags);
    fuzz::Outcome first = Once(part, flags);
    fuzz::require(first.error.empty());
    if (first.status == 0) {
        fuzz::require(fuzz::is_score(first.score) && first.output.empty());
    } else {
        const int own[] = {2, 5, 106, 201, 215};
        fuzz::require(std::find(std::begin(own), std::end(own), first.status) != std::end(own));
        fuzz::require(IsStopLine(first) && first.score == fuzz::older);
    }
    fuzz::require(Once(part, flags) == first);
    return 0;
}
