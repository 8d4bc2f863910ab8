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
    sys::memory::reset();
    sys::memory::line = part[0];
    sys::memory::input = part[1];
    for (std::size_t i = 0; i < 3; ++i) fuzz::place(names[i], part[2 + i], flags, i);
    sys::memory::output_kind = static_cast<sys::Kind>(flags >> 6);
    using namespace numcheck;
    Score = 0;
    FirstValue = SecondValue = 0;
    IoResult = 0;
    Input = nullptr;
    return fuzz::outcome(sys::memory::run(numcheck::main), "none");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t flags = 0;
    std::vector<std::string> part = fuzz::parts(data, size, 5, flags);
    fuzz::Outcome first = Once(part, flags);
    std::vector<sys::memory::File> left = sys::memory::files;

    // Untouched: every file as it was placed, and none made.
    std::size_t placed = 0;
    bool untouched = true;
    for (std::size_t i = 0; i < 3; ++i) placed += ((flags >> (2 * i)) & 3) != 2;
    for (const sys::memory::File& f : left) {
        std::size_t i = 0;
        while (i < 3 && f.name != names[i]) ++i;
        unsigned how = i < 3 ? (flags >> (2 * i)) & 3 : 2;
        bool same = how != 2 && f.directory == (how == 3) && f.bytes == (how == 3 ? "" : part[2 + i]);
        untouched = untouched && same;
        if (!same) fuzz::require(fuzz::is_score(f.bytes) || (first.status != 0 && f.bytes.empty()));
    }
    untouched = untouched && left.size() == placed;
    if (first.status == 0) {
        fuzz::require(first.error.empty() && (first.output.empty() || fuzz::is_score(first.output)));
        fuzz::require(first.output.empty() != untouched);  // the score went to exactly one place
    } else {
        const unsigned own[] = {2, 5, 105, 106};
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
