#include "engine_same.h"

#include "fuzz_input.h"
#include "numcheck.h"

namespace fuzz {

namespace {

// Places the input as that checker's fuzz target does.
void place_all(const jury::Checker& checker, const std::uint8_t* data, std::size_t size) {
    memory.reset();
    std::uint8_t flags = 0;
    if (checker.data != nullptr) {
        std::vector<std::string> part = parts(data, size, 3, flags);
        // The order of the parts is the order the checker reads its files in.
        bool task1 = std::string(checker.name) == "sightcheck";
        place(checker.data, part[0], flags, 0);
        place(task1 ? checker.answer : checker.reference, part[1], flags, 1);
        place(task1 ? checker.reference : checker.answer, part[2], flags, 2);
        memory.files.push_back({"tmp.txt", older});
    } else {
        static const char* const names[] = {"a", "b", "c"};
        std::vector<std::string> part = parts(data, size, 5, flags);
        memory.line = part[0];
        memory.input = part[1];
        for (std::size_t i = 0; i < 3; ++i) place(names[i], part[2 + i], flags, i);
        memory.output_kind = static_cast<sys::Kind>(flags >> 6);
    }
}

// Runs the checker on the files placed; the score file's bytes, the exit
// status and what it printed.
Outcome direct_run(const jury::Checker& checker) {
    checker.reset();
    int status = memory.run(checker.entry);
    std::optional<std::string> score;
    if (!memory.created.empty()) score = *memory.find(memory.created.back());
    Outcome o{status, score.value_or("none"), memory.output, memory.error};
    checker.reset();  // gives back what a stop left
    return o;
}

}  // namespace

bool same_as_written(const jury::Checker& checker, const std::uint8_t* data, std::size_t size) {
    place_all(checker, data, size);
    memory.as_text = true;
    Outcome text = direct_run(checker);

    place_all(checker, data, size);
    for (sys::MemorySystem::File& f : memory.files)
        if (f.name != "tmp.txt") f.bytes = sys::as_written(f.bytes);
    memory.input = sys::as_written(memory.input);
    Outcome written = direct_run(checker);
    if (!(text == written)) return false;

    if (checker.task != nullptr) return true;  // to the move checkers a line end is no blank
    place_all(checker, data, size);
    return direct_run(checker) == text;
}

bool same_through_engine(const jury::Checker& checker, const std::uint8_t* data, std::size_t size) {
    place_all(checker, data, size);
    Outcome direct = direct_run(checker);
    const int status = direct.status;
    // The engine keeps the score line in memory, so a score file that cannot
    // be created (numcheck's SCORE naming a directory) fails only the program.
    if (checker.data == nullptr && status != static_cast<int>(numcheck::unknown_target)) {
        char report[numcheck::report_size];
        numcheck::ReportText(static_cast<std::uint32_t>(status), numcheck::score_checks + numcheck::create_check, report);
        if (memory.error == std::string(report) + "\n") return true;
    }

    place_all(checker, data, size);
    jury::Engine engine;
    engine.below = &memory;
    engine.pass_through = true;
    engine.line = memory.line;
    jury::Run r = engine.run(checker.entry, checker.reset);
    engine.release(checker.reset);
    Outcome through{r.status, r.score.value_or("none"), r.output, r.error};
    return direct == through && memory.created.empty();
}

namespace {

Outcome engine_run(const jury::Checker& checker, bool release) {
    jury::Engine engine;
    engine.below = &memory;
    engine.pass_through = true;
    engine.line = memory.line;
    jury::Run r = engine.run(checker.entry, checker.reset);
    if (release) engine.release(checker.reset);
    return {r.status, r.score.value_or("none"), r.output, r.error};
}

}  // namespace

bool same_after_a_run_left(const jury::Checker& checker, const std::uint8_t* left, std::size_t left_size,
                           const std::uint8_t* data, std::size_t size) {
    place_all(checker, data, size);
    Outcome alone = engine_run(checker, true);
    place_all(checker, left, left_size);
    engine_run(checker, false);
    place_all(checker, data, size);
    return engine_run(checker, true) == alone;
}

}  // namespace fuzz
