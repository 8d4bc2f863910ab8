// Tasks 4 and 3 in the jury tool: the move checker's own reading and
// verdict, told, and beside it the task's truth (move_truth.h) on what the
// same reading took. Built once for each build of the checker, in its
// namespace.
#include "movecheck_check.h"

#include <cstdlib>
#include <vector>

#include "move_truth.h"
#include "movecheck.h"
#include "text.h"

namespace jury::MOVECHECK_BUILD {

namespace {

namespace mc = movecheck::MOVECHECK_BUILD;
using mc::Test;
// The checker's constants and types; its state is read only through Found.
using mc::answer_file, mc::data_file, mc::reference_file, mc::end_mark, mc::success, mc::front_letters,
    mc::back_letters, mc::Reset, mc::Reading, mc::Why;
namespace at = mc::at;
namespace error = mc::error;

bool is_blank(unsigned char c) { return c <= 32 && c != mc::end_mark; }

// What a run found, kept while it was the checker's, under the checker's
// names: the tables' moves as the run gives the tables back, the rest as the
// run ends. The checks read this alone once the run is over.
struct Found {
    std::uint16_t N = 0;
    std::vector<std::uint16_t> Start = std::vector<std::uint16_t>(mc::max_length + 1);  // as movecheck::StartKept takes it
    std::vector<std::uint16_t> Target;
    std::vector<std::uint16_t> FrontMoves, BackMoves;  // their first FrontCount and BackCount
    std::uint16_t FrontCount = 0, BackCount = 0, BestCount = 0, MoveCount = 0;
    mc::Why Reason{};
    std::uint64_t offset = 0;  // where the file open last stood: a stop's place
};

// What a run reads: the data file alone, with the reference, or all three.
enum class Reads { data, jury, all };

int read_data_only() {
    mc::ReadData();
    return mc::success;
}

Run run(Engine& engine, const Files& files, const Mode& mode, Reads reads, Found& found) {
    engine.inputs = {{mc::data_file, files.data}};
    if (reads != Reads::data) engine.inputs.push_back({mc::reference_file, files.reference});
    if (reads == Reads::all) engine.inputs.push_back({mc::answer_file, files.answer});
    engine.text = mode.text;
    engine.below = mode.files;
    found = Found();
    engine.releasing = [&found](const void* block) {
        if (block == mc::FrontMoves) found.FrontMoves.assign(mc::FrontMoves, mc::FrontMoves + mc::FrontCount);
        if (block == mc::BackMoves) found.BackMoves.assign(mc::BackMoves, mc::BackMoves + mc::BackCount);
    };
    engine.ended = [&found] {
        found.N = mc::N;
        found.Target.assign(std::begin(mc::Target), std::end(mc::Target));
        found.FrontCount = mc::FrontCount;
        found.BackCount = mc::BackCount;
        found.BestCount = mc::BestCount;
        found.MoveCount = mc::MoveCount;
        found.Reason = mc::Reason;
        found.offset = mc::file.offset();
    };
    mc::StartKept = found.Start.data();
    Run r = engine.run(reads == Reads::data ? read_data_only : mc::Main, mc::Reset);
    mc::StartKept = nullptr;
    return r;
}

struct Stop {
    int number = 0;
    std::uint32_t where = 0;
};

// The number and location of the stop line the run printed:
// "Runtime error NNN at XXXX:XXXX." and CR LF.
bool parse_stop(const std::string& output, Stop& stop) {
    if (output.size() < 31 || output.compare(0, 14, "Runtime error ") != 0 || output.compare(17, 4, " at ") != 0 ||
        output[25] != ':')
        return false;
    std::string where = output.substr(21, 4) + output.substr(26, 4);
    char* end = nullptr;
    unsigned long number = std::strtoul(output.substr(14, 3).c_str(), &end, 10);
    unsigned long location = std::strtoul(where.c_str(), &end, 16);
    if (*end != '\0') return false;
    stop = {static_cast<int>(number), static_cast<std::uint32_t>(location)};
    return true;
}

const char* cause(int number) {
    switch (number) {
    case mc::error::not_found: return "the file does not exist";
    case mc::error::path_not_found: return "the path does not exist or the name is too long";
    case mc::error::too_many_files: return "too many files are open";
    case mc::error::denied: return "access is denied, or it is a directory or in use";
    case mc::error::bad_handle: return "a bad handle";
    case mc::error::bad_number: return "a token that is not a number";
    case mc::error::read_fault: return "a device read fault";
    case mc::error::out_of_range: return "a number outside 0..65535, or N above 10000";
    default: return "the file cannot be read";
    }
}

std::string stop_text(const Stop& stop) {
    return "the strict reading stops with run-time error " + str(stop.number) + ": " + cause(stop.number);
}

std::string list(const std::uint16_t* values, std::size_t count, std::size_t from = 0) {
    std::string text;
    std::size_t shown = count < 12 ? count : 10;
    for (std::size_t i = 0; i < shown; ++i) (text += ' ') += str(unsigned{values[from + i]});
    if (shown < count) text += " ... " + str(unsigned{values[from + count - 1]}) + " (" + str(std::uint64_t{count}) + " in all)";
    return text.empty() ? " none" : text;
}

// Line ends of LF alone, where read as bytes a line ends only at a CR.
std::string lone_lf_text(const mc::Reading& r) {
    return str(r.lone_lfs) + (r.lone_lfs == 1 ? " line end of LF alone, an ordinary byte" : " line ends of LF alone, ordinary bytes") +
           " when read as bytes (a line ends with CR); read as text, as a judge reads, each is CR LF";
}

// What the reading of a jury file skipped, cut or left unread; `lines`
// when its line ends matter (they do not after the reference's count).
// True when the last finding added is the text after the last number read.
bool reading_warnings(const mc::Reading& r, const std::string& path, const char* skipped, bool lines, const Mode& mode,
                      std::vector<Finding>& out) {
    if (lines && r.lone_lfs > 0 && !mode.text) {
        Finding f = finding_at(false, path, r.first_lone_lf, lone_lf_text(r));
        f.lone_lf = true;
        out.push_back(f);
    }
    if (r.skipped > 0)
        out.push_back(finding_at(false, path, r.first_skipped,
                                 std::string("text after ") + skipped + " on its line is skipped: " +
                                     excerpt(bytes_at(path, r.first_skipped, 25))));
    if (r.full > 0) {
        std::string after = bytes_at(path, r.first_full + 32, 1);
        if (!after.empty() && static_cast<unsigned char>(after[0]) > 32)
            out.push_back(finding_at(false, path, r.first_full,
                                     "a token longer than 32 characters is cut after its 32nd; the rest reads as the "
                                     "next number"));
    }
    std::optional<std::uint64_t> text = next_text(path, r.stop, is_blank);
    if (text)
        out.push_back(finding_at(false, path, *text,
                                 "text after the last number read, never looked at: " + excerpt(bytes_at(path, *text, 25))));
    return text.has_value();
}

std::string answer_line(const Found& f, const std::string& path, const Engine& engine, const Mode& mode) {
    const mc::Reading& r = f.Reason.reading[2];
    std::string text = std::string(mc::answer_file) + ": " + str(unsigned{f.MoveCount}) + " moves declared; front moves" +
                       list(f.FrontMoves.data(), f.FrontCount) + "; back moves" + list(f.BackMoves.data(), f.BackCount);
    if (r.idle > 0)
        text += "; " + str(r.idle) + " entries record no move (the first at byte " + str(r.first_idle) + ": " +
                excerpt_at(path, engine, r.first_idle) + ")";
    if (r.skipped > 0)
        text += "; text skipped on the rest of " + str(r.skipped) + (r.skipped == 1 ? " line" : " lines") + " (" +
                (r.skipped == 1 ? "" : "the first ") + "after " +
                (r.skipped_after == 0 ? std::string("the count") : "entry " + str(r.skipped_after)) + ", at byte " +
                str(r.first_skipped) + ": " + excerpt_at(path, engine, r.first_skipped) + ")";
    if (r.lone_lfs > 0) {
        text += "; " + (mode.text ? str(r.lone_lfs) + (r.lone_lfs == 1 ? " line end" : " line ends") +
                                        " of LF alone, read as CR LF as the contest's system wrote them"
                                  : lone_lf_text(r)) +
                " (the first at byte " + str(r.first_lone_lf) + ")";
    }
    return text;
}

const char* kind(const mc::Why& Reason) {
    switch (Reason.test) {
    case Test::count_too_large:
    case Test::too_many_moves:
    case Test::move_too_large: return "limit";
    case Test::left_over: return "end";
    case Test::unreadable: return "unreadable";
    case Test::count: return "count";
    case Test::unknown_element: return "element";
    case Test::prefix: return "prefix";
    case Test::front: return "front";
    case Test::back: return "back";
    case Test::passed: return "passed";
    case Test::none: break;
    }
    return "none";
}

std::string reason(const Found& f, const std::string& path, const Engine& engine) {
    const mc::Why& Reason = f.Reason;
    const mc::Reading& r = Reason.reading[2];
    switch (Reason.test) {
    case Test::count_too_large:
        return "the declared count " + str(std::int64_t{Reason.value}) + " is outside 0..65535, so the answer cannot be held";
    case Test::too_many_moves:
        return "entry " + str(Reason.k) + " is a 10001st move of one kind: no sequence needs so many";
    case Test::move_too_large:
        return "entry " + str(Reason.k) + " names the element " + str(std::int64_t{Reason.value}) + ", outside 0..65535";
    case Test::left_over:
        return "something follows the last of the " + str(unsigned{f.MoveCount}) + " entries at byte " + str(Reason.at) + ": " +
               excerpt_at(path, engine, Reason.at);
    case Test::unreadable:
        if (Reason.value == error::bad_number)
            return "a token that is not a number at byte " + str(r.bad_token) + ": " + excerpt_at(path, engine, r.bad_token);
        if (Reason.value == error::not_open || Reason.value == error::not_found) return "the answer file is missing or cannot be opened";
        return "the answer cannot be read: error " + str(std::int64_t{Reason.value});
    case Test::count:
        return "the answer declares " + str(unsigned{f.MoveCount}) + " moves, the reference " + str(unsigned{f.BestCount});
    case Test::unknown_element:
        return std::string(Reason.back_list ? "back" : "front") + " move " + str(Reason.k) + " names the element " +
               str(std::int64_t{Reason.value}) + ", outside 1..10000";
    case Test::prefix:
        return "the elements named by moves fill the first " + str(unsigned{Reason.position}) +
               " positions of the target, but the answer has " + str(unsigned{f.FrontCount}) + " front moves";
    case Test::front:
        return "front move " + str(Reason.k) + " is the element " + str(unsigned{Reason.got}) + ", but position " +
               str(unsigned{Reason.position}) + " of the target holds " + str(unsigned{Reason.expected}) +
               " (the front moves read backwards must be the start of the target)";
    case Test::back:
        return "back move " + str(Reason.k) + " is the element " + str(unsigned{Reason.got}) + ", but position " +
               str(unsigned{Reason.position}) + " of the target holds " + str(unsigned{Reason.expected});
    case Test::passed:
        return "as many moves as the reference (" + str(unsigned{f.MoveCount}) + "); the " + str(unsigned{f.FrontCount}) +
               " front moves read backwards are the start of the target and the " + str(unsigned{f.BackCount}) +
               " back moves its end";
    case Test::none: break;
    }
    return "no verdict";
}

// A reading that gives up on the answer, before any verdict.
bool reading_rejects(const mc::Why& Reason) {
    switch (Reason.test) {
    case Test::count_too_large:
    case Test::too_many_moves:
    case Test::move_too_large:
    case Test::left_over:
    case Test::unreadable: return true;
    default: return false;
    }
}

// What a run tells of the jury's files: the faults and warnings of the
// strict reading and of what the files hold, and the truth's fewest count.
struct Jury {
    bool told = false;  // false: the run was cut short before the jury's files were read whole
    bool whole = false; // the data file was read whole: the start and the target stand as read
    std::vector<Finding> findings;
    moves::Fewest fewest;  // where the files were read whole
    // The finding of text after the reference's count, if any: none where
    // that text is a well-formed answer (reference_is_answer).
    std::optional<std::size_t> after_count;
};

// `reference`: the run read the reference file too. Every finding comes from
// the state the run left, so a run that also read the answer tells the same
// as one that did not: the jury's files are read before it.
Jury jury_of(const Found& found, const Files& files, const Mode& mode, const Run& r, const Engine& engine, bool reference) {
    const std::uint16_t N = found.N, BestCount = found.BestCount;
    const std::uint16_t* const Target = found.Target.data();
    const std::uint16_t* const kept_start = found.Start.data();
    const Why& Reason = found.Reason;
    Jury j;
    std::vector<Finding>& out = j.findings;
    Stop stop;
    bool stopped = r.status != success && !r.timed_out && parse_stop(r.output, stop);
    std::uint32_t file_of = stopped ? stop.where & 0xFFFF'FF00 : 0;
    if (file_of == at::data_open || file_of == at::reference_open) {
        const std::string& path = file_of == at::data_open ? files.data : files.reference;
        const Reading& reading = Reason.reading[file_of == at::data_open ? 0 : 1];
        std::uint64_t at = stop.number == error::bad_number ? reading.bad_token : found.offset;
        if ((stop.where & 0xFF) == 0) out.push_back(finding(true, path, stop_text(stop)));
        else out.push_back(finding_at(true, path, at, stop_text(stop) + ": " + excerpt(bytes_at(path, at, 25))));
        j.told = true;
        return j;
    }
    // Read whole: the run ended, or stopped in the verdict, or was cut short
    // only once it had opened the answer, which it reads after them.
    bool whole = r.status == success || (stopped && stop.where >> 16 == 2) || (r.timed_out && engine.opened(answer_file));
    if (!whole) {
        if (r.timed_out) return j;
        out.push_back(finding(true, files.data, "the check cannot run: " + clamp(r.output)));
        j.told = true;
        return j;
    }
    j.told = true;
    j.whole = N <= mc::max_length;
    if (N < 1) out.push_back(finding(true, files.data, "N = 0: there is no sequence to order"));
    j.fewest = moves::fewest(kept_start, Target, N);
    const moves::Fewest& f = j.fewest;
    if (N >= 1 && f.bad_target) {
        std::uint16_t i = f.bad_position;
        out.push_back(finding(true, files.data,
                              "position " + str(unsigned{i}) + " of the target holds " + str(unsigned{Target[i]}) +
                                  (f.outside ? ", outside 1..10000" : ", which it already holds") +
                                  ": the target must be N distinct elements within 1..10000"));
    }
    // The reading takes an empty file as 0 with no error; no jury means that.
    // A count other than 0 was read from a number, so only a 0 is looked at.
    bool empty = false;
    if (reference && BestCount == 0) {
        std::optional<std::uint64_t> first = next_text(files.reference, 0, is_blank);
        empty = !first || bytes_at(files.reference, *first, 1) == std::string(1, end_mark);
    }
    if (empty)
        out.push_back(finding(true, files.reference, "holds no number: it is empty or blank, and the best count reads as 0"));
    else if (reference && N >= 1 && BestCount >= N)
        out.push_back(finding(true, files.reference,
                              "the best count " + str(unsigned{BestCount}) + " is not below N = " + str(unsigned{N}) +
                                  ": no answer could be right without the checker stopping"));
    // The task's truth on the same numbers: the start must be the target's
    // elements, and the reference the fewest count.
    if (N >= 1 && !f.bad_target && !f.reachable) {
        Finding start = finding(true, files.data,
                                "the start is not the target's elements in some order: position " + str(unsigned{f.stray}) +
                                    " of the start holds " + str(unsigned{kept_start[f.stray]}) +
                                    (f.repeated ? ", which it already holds" : ", which the target does not hold") +
                                    ": no moves turn it into the target" +
                                    (reference ? ", so an answer can match the reference count " +
                                                     str(unsigned{BestCount}) + " only by missing the target"
                                               : std::string()));
        start.truth = true;
        out.push_back(start);
    } else if (reference && !empty && f.reachable && BestCount != f.count) {
        Finding best = finding(true, files.reference,
                               "the reference count " + str(unsigned{BestCount}) +
                                   (BestCount > f.count ? " is above the fewest, " + str(unsigned{f.count}) +
                                                              ": an optimal answer would be rejected"
                                                        : " is below the fewest, " + str(unsigned{f.count}) +
                                                              ": only answers that miss the target can match it"));
        best.truth = true;
        out.push_back(best);
    }
    reading_warnings(Reason.reading[0], files.data, "N", true, mode, out);
    if (reference && reading_warnings(Reason.reading[1], files.reference, "the best count", false, mode, out))
        j.after_count = out.size() - 1;
    return j;
}

// Whether the reference file, read as the checker reads a contestant's
// answer, is a well-formed one: its count, then as many moves, one a line,
// and nothing after them, as the packages' answer files are. A run of its
// own: call it once the state of any other run is no longer needed.
bool reference_is_answer(const Files& files, const Mode& mode) {
    Engine engine;
    engine.seconds = mode.seconds;
    Found f;
    Run r = run(engine, {files.data, files.reference, files.reference}, mode, Reads::all, f);
    engine.release(Reset);
    const Reading& a = f.Reason.reading[2];
    return r.status == success && f.Reason.test != Test::none && !reading_rejects(f.Reason) && a.idle == 0 &&
           a.skipped == 0 && std::uint32_t{f.FrontCount} + f.BackCount == f.MoveCount;
}

// The findings without the text after the count where it is an answer.
void drop_answer_after_count(const Jury& j, const Files& files, const Mode& mode,
                             std::initializer_list<std::vector<Finding>*> lists) {
    if (!j.after_count || !reference_is_answer(files, mode)) return;
    for (std::vector<Finding>* l : lists) l->erase(l->begin() + static_cast<std::ptrdiff_t>(*j.after_count));
}

std::vector<Finding> validate(const Files& files, const Mode& mode) {
    Engine engine;
    engine.seconds = mode.seconds;
    Found found;
    Run r = run(engine, files, mode, Reads::jury, found);
    engine.release(mc::Reset);
    Jury jury = jury_of(found, files, mode, r, engine, true);
    drop_answer_after_count(jury, files, mode, {&jury.findings});
    return std::move(jury.findings);
}

std::string moves_text(std::uint32_t count) { return str(count) + (count == 1 ? " move" : " moves"); }

std::string replay_text(const moves::Replay& r, std::uint32_t listed) {
    using Outcome = moves::Replay::Outcome;
    auto move = [](bool back, std::uint32_t k) { return std::string(back ? "back" : "front") + " move " + str(k); };
    const std::string give = listed == 1 ? "gives" : "give";
    switch (r.outcome) {
    case Outcome::target: return "the " + moves_text(listed) + " replayed on the start " + give + " the target";
    case Outcome::differs:
        return "the " + moves_text(listed) + " replayed on the start " + give + list(r.result.data(), r.result.size()) +
               ", which first differs from the target at position " + str(unsigned{r.position}) + ": " +
               str(unsigned{r.got}) + " where the target holds " + str(unsigned{r.expected});
    case Outcome::stray:
        return move(r.back, r.k) + " names the element " + str(unsigned{r.element}) + ", which the start does not hold";
    case Outcome::repeat:
        return "the element " + str(unsigned{r.element}) + " is moved twice (by " + move(r.earlier_back, r.earlier_k) +
               " and by " + move(r.back, r.k) +
               "): such moves are never the fewest, whatever the interleaving of the two lists, which the reading does "
               "not keep, makes them give";
    }
    return "";
}

// The task's truth on an answer, from the state the run left: sound jury
// files, read whole, and the answer read as the checker reads it, which
// `told` tells.
Side truth_side(const Found& found, const moves::Fewest& f, const Explanation& told) {
    if (reading_rejects(found.Reason)) return {Verdict::rejected, told.kind, told.reason};
    const std::uint16_t MoveCount = found.MoveCount, FrontCount = found.FrontCount, BackCount = found.BackCount;
    moves::Replay r = moves::replay(found.Start.data(), found.Target.data(), found.N, found.FrontMoves.data(), FrontCount,
                                    found.BackMoves.data(), BackCount, f);
    std::uint32_t listed = std::uint32_t{FrontCount} + BackCount;
    std::string fewest = "the fewest count is " + str(unsigned{f.count});
    Side side{moves::accepted(MoveCount, FrontCount, BackCount, f, r) ? Verdict::accepted : Verdict::rejected, "", ""};
    if (MoveCount != f.count) {
        side.kind = "count";
        side.reason = "the answer declares " + moves_text(MoveCount) + ", " + fewest + "; " + replay_text(r, listed);
    } else if (listed != MoveCount) {
        side.kind = "listed";
        side.reason = "the answer declares " + moves_text(MoveCount) + " but lists " + str(listed) + " (" +
                      str(MoveCount - listed) + " of its entries record no move); " + replay_text(r, listed);
    } else if (r.outcome == moves::Replay::Outcome::stray) {
        side.kind = "element";
        side.reason = replay_text(r, listed) + "; " + fewest;
    } else if (r.outcome == moves::Replay::Outcome::repeat) {
        side.kind = "repeat";
        side.reason = replay_text(r, listed) + "; " + fewest;
    } else if (r.outcome == moves::Replay::Outcome::differs) {
        side.kind = "replay";
        side.reason = replay_text(r, listed) + "; " + fewest;
    } else {
        side.kind = "passed";
        side.reason = "as many moves as the fewest count (" + str(unsigned{f.count}) + "), and " + replay_text(r, listed);
    }
    side.reason = clamp(side.reason);
    return side;
}

// The picture of the state the run left: the start and the target, what
// the fewest moves do with them, and the answer's moves.
std::string drawn(const Found& f, const Jury& jury, const Explanation& x, bool moves, MovesDrawing draw) {
    const std::uint16_t* const Target = f.Target.data();
    const std::uint16_t* const kept_start = f.Start.data();
    std::string title = std::string(data_file) + ": N = " + str(unsigned{f.N}) + "; " + reference_file + ": best count " +
                        str(unsigned{f.BestCount}) + "; " +
                        (jury.fewest.reachable ? "the fewest count " + str(unsigned{jury.fewest.count})
                                               : std::string("no fewest count: the start is not the target's elements"));
    if (moves && x.verdict != Verdict::failed && x.verdict != Verdict::jury_fault)
        title += "; the answer: " + std::string(x.verdict == Verdict::accepted ? "accepted" : "rejected");
    if (!moves || x.verdict == Verdict::failed) return draw({kept_start, Target, f.N, &jury.fewest, nullptr, title});
    const Shown shown{f.FrontMoves.data(), f.FrontCount, f.BackMoves.data(), f.BackCount};
    return draw({kept_start, Target, f.N, &jury.fewest, &shown, title});
}

Explanation explain_drawn(const Files& files, const Mode& mode, std::string* svg, bool moves, MovesDrawing draw) {
    // One run reads the jury's files and the answer: all that validation
    // asks of the jury's files is told by the state it leaves.
    Engine engine;
    engine.seconds = mode.seconds;
    Explanation x;
    Found found;
    x.run = run(engine, files, mode, Reads::all, found);
    engine.release(Reset);
    Jury jury = jury_of(found, files, mode, x.run, engine, true);
    x.verdict = verdict_of(x.run);
    const std::uint16_t N = found.N;
    const std::uint16_t* const Target = found.Target.data();
    const std::uint16_t* const kept_start = found.Start.data();
    // An N past the table stops the reading before it goes past the table's positions.
    const std::size_t held = N < mc::max_length ? N : mc::max_length;
    x.read = {std::string(data_file) + ": N = " + str(unsigned{N}) + "; target" + list(Target, held, 1),
              std::string(reference_file) + ": best count " + str(unsigned{found.BestCount})};
    if (mode.sound)
        x.read[0] = std::string(data_file) + ": N = " + str(unsigned{N}) + "; start" + list(kept_start, held, 1) + "; target" +
                    list(Target, held, 1);
    if (x.verdict == Verdict::failed) {
        x.kind = "stop";
        x.reason = x.run.timed_out ? "the check ran past its time" : clamp(x.run.output);
    } else {
        x.read.push_back(clamp(answer_line(found, files.answer, engine, mode)));
        x.lone_lfs = found.Reason.reading[2].lone_lfs > 0;
        x.kind = kind(found.Reason);
        x.reason = clamp(reason(found, files.answer, engine));
    }
    // Each side with its own faults of the jury's files: the checker's are
    // its own, the truth's are those and its own.
    std::vector<Finding> contest = as_the_contest_judged(jury.findings);
    Side checker_side{x.verdict, x.kind, x.reason}, truth = checker_side;
    if (jury.told) {
        fault_side(contest, checker_side);
        if (!fault_side(jury.findings, truth) && x.verdict != Verdict::failed && (mode.sound || mode.compare))
            truth = truth_side(found, jury.fewest, x);
    }
    if (svg != nullptr && draw != nullptr && jury.whole && N >= 1) *svg = drawn(found, jury, x, moves, draw);
    drop_answer_after_count(jury, files, mode, {&jury.findings, &contest});
    if (!jury.told) {
        // Cut short before the jury's files were read whole: they are looked over alone.
        std::vector<Finding> findings = validate(files, mode);
        if (!mode.sound) findings = as_the_contest_judged(std::move(findings));
        if (first_fault(findings)) return jury_fault(std::move(findings));
        x.findings = std::move(findings);
        return x;
    }
    return decided(std::move(x), checker_side, truth, std::move(contest), std::move(jury.findings), mode);
}

Explanation explain(const Files& files, const Mode& mode) { return explain_drawn(files, mode, nullptr, false, nullptr); }

Solution solve(const Files& files, const Mode& mode) {
    Solution s;
    Engine engine;
    Found found;
    Run r = run(engine, files, mode, Reads::data, found);
    engine.release(Reset);
    Jury jury = jury_of(found, files, mode, r, engine, false);
    s.findings = std::move(jury.findings);
    if (jury.fewest.reachable && !first_fault(s.findings)) {
        s.solved = true;
        s.fewest = jury.fewest.count;
        s.answer = moves::answer_text(moves::optimal(found.Target.data(), found.N, jury.fewest), front_letters[1],
                                      back_letters[1]);
    }
    return s;
}

}  // namespace

Explanation picture(const Files& files, const Mode& mode, std::string* svg, bool moves, MovesDrawing draw) {
    return explain_drawn(files, mode, svg, moves, draw);
}

const Checker checker = {"movecheck" MOVECHECK_TASK, mc::Main, mc::Reset, mc::task, mc::front_letters,
                         mc::back_letters, mc::data_file, mc::reference_file, mc::answer_file, validate, explain, solve};

}  // namespace jury::MOVECHECK_BUILD
