// The task-1 checker whole, on arbitrary files: it never fails to end in a
// score or a refusal of the jury's files, and always ends the same way.
#include "fuzz_input.h"
#include "sightcheck.h"

namespace {

fuzz::Outcome Once(const std::vector<std::string>& part, std::uint8_t flags) {
    fuzz::memory.reset();
    fuzz::place(sightcheck::data_file, part[0], flags, 0);
    fuzz::place(sightcheck::answer_file, part[1], flags, 1);
    fuzz::place(sightcheck::reference_file, part[2], flags, 2);
    fuzz::memory.files.push_back({sightcheck::score_file, fuzz::older});
    sightcheck::reset();
    return fuzz::outcome(fuzz::memory.run(sightcheck::main), sightcheck::score_file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t flags = 0;
    std::vector<std::string> part = fuzz::parts(data, size, 3, flags);
    fuzz::Outcome first = Once(part, flags);
    fuzz::require(first.output.empty());
    if (first.status == 0) {
        fuzz::require(fuzz::is_score(first.score) && first.error.empty());
    } else {
        fuzz::require(first.status == sightcheck::failure_status && first.score == fuzz::older);
        fuzz::require(fuzz::one_line(first.error, "sightcheck: zad1.", "\n"));
    }
    fuzz::require(Once(part, flags) == first);
    return 0;
}
