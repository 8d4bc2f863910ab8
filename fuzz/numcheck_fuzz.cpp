// The two-number checker whole, on an arbitrary command line, standard
// input and files a, b and c: a score where one belongs, or a stop with its
// report; a stop while reading changes nothing; the same input always ends
// the same way.
#include <cstdio>

#include "fuzz_input.h"
#include "numcheck.h"

namespace {

const char* const names[] = {"a", "b", "c"};

fuzz::Outcome Once(const std::vector<std::string>& part, std::uint8_t flags) {
    fuzz::memory.reset();
    fuzz::memory.line = part[0];
    fuzz::memory.input = part[1];
    for (std::size_t i = 0; i < 3; ++i) fuzz::place(names[i], part[2 + i], flags, i);
    fuzz::memory.output_kind = static_cast<sys::Kind>(flags >> 6);
    numcheck::Reset();
    return fuzz::outcome(fuzz::memory.run(numcheck::main), "none");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t flags = 0;
    std::vector<std::string> part = fuzz::parts(data, size, 5, flags);
    fuzz::Outcome first = Once(part, flags);
    const std::vector<sys::MemorySystem::File> left = fuzz::memory.files;
    const std::vector<std::string> created = fuzz::memory.created;

    // Every file the run did not create is as it was placed; one it created
    // holds a score line, or nothing after a stop in the score step.
    std::size_t placed = 0;
    for (std::size_t i = 0; i < 3; ++i) placed += ((flags >> (2 * i)) & 3) != 2;
    fuzz::require(created.size() <= 1 && left.size() <= placed + created.size());
    for (const sys::MemorySystem::File& f : left) {
        if (!created.empty() && f.name == created[0]) {
            fuzz::require(fuzz::is_score(f.bytes) || (first.status != numcheck::success && f.bytes.empty()));
            continue;
        }
        std::size_t i = 0;
        while (i < 3 && f.name != names[i]) ++i;
        unsigned how = i < 3 ? (flags >> (2 * i)) & 3 : 2;
        fuzz::require(how != 2 && f.directory == (how == 3) && f.bytes == (how == 3 ? "" : part[2 + i]));
    }
    bool untouched = created.empty();
    if (first.status == numcheck::success) {
        fuzz::require(first.error.empty() && (first.output.empty() || fuzz::is_score(first.output)));
        fuzz::require(first.output.empty() != untouched);  // the score went to exactly one place
    } else {
        using namespace numcheck;
        const unsigned own[] = {error::not_found, error::denied, unknown_target, bad_number};
        fuzz::require(std::find(std::begin(own), std::end(own), static_cast<unsigned>(first.status)) != std::end(own));
        unsigned number = 0, location = 0;
        char rest = 0;
        fuzz::require(std::sscanf(first.error.c_str(), "Runtime error%4u at %8X%c", &number, &location, &rest) == 3);
        fuzz::require(first.error.size() == 30 && rest == '\n' && number == static_cast<unsigned>(first.status));
        if (location >> 16 != 3) fuzz::require(untouched && first.output.empty());  // stopped while reading
    }
    fuzz::require(Once(part, flags) == first);
    return 0;
}
