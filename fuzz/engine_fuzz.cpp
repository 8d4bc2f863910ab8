// The jury tool's engine against the checkers themselves, on arbitrary
// input: the first byte picks the checker, the rest is that checker's fuzz
// input; both runs must end alike. And the files read as text must end a
// run as their written form (each LF alone as CR LF) read as bytes does.
#include "checkers.h"
#include "engine_same.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"sightcheck", "movecheck4", "movecheck3", "numcheck"};
    if (size == 0) return 0;
    const jury::Checker* checker = jury::find_checker(names[data[0] % 4]);
    fuzz::require(fuzz::same_through_engine(*checker, data + 1, size - 1));
    fuzz::require(fuzz::same_as_written(*checker, data + 1, size - 1));
    return 0;
}
