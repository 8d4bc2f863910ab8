// Tasks 4 and 3 in the jury tool: the move checker's own reading and
// verdict, told. Built once for each build of the checker, in its namespace.
#include "movecheck_check.h"

#include <cstdlib>

#include "movecheck.h"
#include "text.h"

namespace jury::MOVECHECK_BUILD {

namespace {

namespace mc = movecheck::MOVECHECK_BUILD;
using mc::Reason;
using mc::Test;

bool is_blank(unsigned char c) { return c <= 32 && c != mc::end_mark; }

Run run(Engine& engine, const Files& files, const Mode& mode, bool with_answer) {
    engine.inputs = {{mc::data_file, files.data}, {mc::reference_file, files.reference}};
    if (with_answer) engine.inputs.push_back({mc::answer_file, files.answer});
    engine.as_text = mode.text;
    return engine.run(mc::Main, mc::Reset);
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
void reading_warnings(const mc::Reading& r, const std::string& path, const char* skipped, bool lines, const Mode& mode,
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
    if (std::optional<std::uint64_t> text = next_text(path, r.stop, is_blank))
        out.push_back(finding_at(false, path, *text,
                                 "text after the last number read, never looked at: " + excerpt(bytes_at(path, *text, 25))));
}

std::string answer_line(const std::string& path, const Engine& engine, const Mode& mode) {
    using namespace mc;
    const Reading& r = Reason.reading[2];
    // The tables are given back at the end of a run; the engine keeps them.
    const auto* front = static_cast<const std::uint16_t*>(engine.blocks().at(0));
    const auto* back = static_cast<const std::uint16_t*>(engine.blocks().at(1));
    std::string text = std::string(answer_file) + ": " + str(unsigned{MoveCount}) + " moves declared; front moves" +
                       list(front, FrontCount) + "; back moves" + list(back, BackCount);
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

const char* kind() {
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

std::string reason(const std::string& path, const Engine& engine) {
    using namespace mc;
    const Reading& r = Reason.reading[2];
    switch (Reason.test) {
    case Test::count_too_large:
        return "the declared count " + str(std::int64_t{Reason.value}) + " is outside 0..65535, so the answer cannot be held";
    case Test::too_many_moves:
        return "entry " + str(Reason.k) + " is a 10001st move of one kind: no sequence needs so many";
    case Test::move_too_large:
        return "entry " + str(Reason.k) + " names the element " + str(std::int64_t{Reason.value}) + ", outside 0..65535";
    case Test::left_over:
        return "something follows the last of the " + str(unsigned{MoveCount}) + " entries at byte " + str(Reason.at) + ": " +
               excerpt_at(path, engine, Reason.at);
    case Test::unreadable:
        if (Reason.value == error::bad_number)
            return "a token that is not a number at byte " + str(r.bad_token) + ": " + excerpt_at(path, engine, r.bad_token);
        if (Reason.value == error::not_open || Reason.value == error::not_found) return "the answer file is missing or cannot be opened";
        return "the answer cannot be read: error " + str(std::int64_t{Reason.value});
    case Test::count:
        return "the answer declares " + str(unsigned{MoveCount}) + " moves, the reference " + str(unsigned{BestCount});
    case Test::unknown_element:
        return std::string(Reason.back_list ? "back" : "front") + " move " + str(Reason.k) + " names the element " +
               str(std::int64_t{Reason.value}) + ", outside 1..10000";
    case Test::prefix:
        return "the elements named by moves fill the first " + str(unsigned{Reason.position}) +
               " positions of the target, but the answer has " + str(unsigned{FrontCount}) + " front moves";
    case Test::front:
        return "front move " + str(Reason.k) + " is the element " + str(unsigned{Reason.got}) + ", but position " +
               str(unsigned{Reason.position}) + " of the target holds " + str(unsigned{Reason.expected}) +
               " (the front moves read backwards must be the start of the target)";
    case Test::back:
        return "back move " + str(Reason.k) + " is the element " + str(unsigned{Reason.got}) + ", but position " +
               str(unsigned{Reason.position}) + " of the target holds " + str(unsigned{Reason.expected});
    case Test::passed:
        return "as many moves as the reference (" + str(unsigned{MoveCount}) + "); the " + str(unsigned{FrontCount}) +
               " front moves read backwards are the start of the target and the " + str(unsigned{BackCount}) +
               " back moves its end";
    case Test::none: break;
    }
    return "no verdict";
}

std::vector<Finding> validate(const Files& files, const Mode& mode) {
    using namespace mc;
    std::vector<Finding> out;
    Engine engine;
    Run r = run(engine, files, mode, false);
    Stop stop;
    if (r.status != success && parse_stop(r.output, stop)) {
        std::uint32_t file_of = stop.where & 0xFFFF'FF00;
        const std::string& path = file_of == 0x0001'0100 ? files.data : files.reference;
        const Reading& reading = Reason.reading[file_of == 0x0001'0100 ? 0 : 1];
        if (file_of == 0x0001'0100 || file_of == 0x0001'0200) {
            std::uint64_t at = stop.number == error::bad_number ? reading.bad_token : file.offset();
            if ((stop.where & 0xFF) == 0) out.push_back(finding(true, path, stop_text(stop)));
            else out.push_back(finding_at(true, path, at, stop_text(stop) + ": " + excerpt(bytes_at(path, at, 25))));
        }
    } else if (r.status == success) {
        if (N < 1) out.push_back(finding(true, files.data, "N = 0: there is no sequence to order"));
        bool seen[max_length + 1] = {};
        for (std::uint16_t i = 1; i <= N; ++i) {
            std::uint16_t v = Target[i];
            if (v < 1 || v > max_length || seen[v]) {
                out.push_back(finding(true, files.data,
                                      "position " + str(unsigned{i}) + " of the target holds " + str(unsigned{v}) +
                                          (v < 1 || v > max_length ? ", outside 1..10000" : ", which it already holds") +
                                          ": the target must be N distinct elements within 1..10000"));
                break;
            }
            seen[v] = true;
        }
        // The reading takes an empty file as 0 with no error; no jury means that.
        std::optional<std::uint64_t> first = next_text(files.reference, 0, is_blank);
        if (!first || bytes_at(files.reference, *first, 1) == std::string(1, end_mark))
            out.push_back(finding(true, files.reference, "holds no number: it is empty or blank, and the best count reads as 0"));
        else if (N >= 1 && BestCount >= N)
            out.push_back(finding(true, files.reference,
                                  "the best count " + str(unsigned{BestCount}) + " is not below N = " + str(unsigned{N}) +
                                      ": no answer could be right without the checker stopping"));
        reading_warnings(Reason.reading[0], files.data, "N", true, mode, out);
        reading_warnings(Reason.reading[1], files.reference, "the best count", false, mode, out);
    }
    if (out.empty() && r.status != success) out.push_back(finding(true, files.data, "the check cannot run: " + clamp(r.output)));
    engine.release(Reset);
    return out;
}

Explanation explain(const Files& files, const Mode& mode) {
    using namespace mc;
    std::vector<Finding> findings = validate(files, mode);
    if (first_fault(findings)) return jury_fault(std::move(findings));
    Explanation x;
    x.findings = std::move(findings);
    Engine engine;
    engine.seconds = mode.seconds;
    x.run = run(engine, files, mode, true);
    x.verdict = verdict_of(x.run);
    x.read = {std::string(data_file) + ": N = " + str(unsigned{N}) + "; target" + list(Target, N, 1),
              std::string(reference_file) + ": best count " + str(unsigned{BestCount})};
    if (x.verdict == Verdict::failed) {
        x.kind = "stop";
        x.reason = x.run.timed_out ? "the check ran past its time" : clamp(x.run.output);
    } else {
        x.read.push_back(clamp(answer_line(files.answer, engine, mode)));
        x.lone_lfs = Reason.reading[2].lone_lfs > 0;
        x.kind = kind();
        x.reason = clamp(reason(files.answer, engine));
    }
    engine.release(Reset);
    return x;
}

}  // namespace

const Checker checker = {"movecheck" MOVECHECK_TASK, mc::Main, mc::Reset, mc::task, mc::front_letters,
                         mc::back_letters, mc::data_file, mc::reference_file, mc::answer_file, validate, explain};

}  // namespace jury::MOVECHECK_BUILD
