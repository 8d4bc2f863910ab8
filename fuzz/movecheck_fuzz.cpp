// The move-sequence checker whole, on arbitrary files: a score, or a stop
// with one of its own numbers that leaves the older score file alone; the
// same input always ends the same way.
#include <cctype>
#include <cstdlib>

#include "fuzz_input.h"
#include "movecheck.h"

namespace {

fuzz::Outcome Once(const std::vector<std::string>& part, std::uint8_t flags) {
    using namespace movecheck;
    Reset();  // releases what a stop left
    fuzz::memory.reset();
    fuzz::place(data_file, part[0], flags, 0);
    fuzz::place(reference_file, part[1], flags, 1);
    fuzz::place(answer_file, part[2], flags, 2);
    fuzz::memory.files.push_back({score_file, fuzz::older});
    return fuzz::outcome(fuzz::memory.run(Main), score_file);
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
        using namespace movecheck::error;
        const int own[] = {not_found, denied, bad_number, out_of_range, overflow};
        fuzz::require(std::find(std::begin(own), std::end(own), first.status) != std::end(own));
        fuzz::require(IsStopLine(first) && first.score == fuzz::older);
    }
    fuzz::require(Once(part, flags) == first);
    return 0;
}
