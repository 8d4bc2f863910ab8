// Task 1 in the jury tool: sightcheck's own reading and verdict, told, and
// beside it the task's truth (sight_truth.h) on the heights as it read them.
#include "sightcheck_check.h"

#include "sight_truth.h"
#include "sightcheck.h"
#include "text.h"

namespace jury {

namespace {

// Space and the bytes 0x09 to 0x0D (tab, line feed, vertical tab, form feed, CR) are skipped when
// looking for leftover text. Another control byte, such as 0, counts as text and brings a warning.
bool is_blank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

std::string pair_text(const char* first, std::int32_t x, const char* second, std::int32_t y) {
    return std::string(first) + " = " + str(x) + ", " + second + " = " + str(y);
}

// Warnings on what the reading of a jury file skipped, cut or left unread.
void reading_warnings(const sightcheck::reading& r, const std::string& path, std::vector<Finding>& out) {
    // One warning stands for all such numbers in the file: it points at the first place and gives
    // the count, so a file with thousands of them still adds a single finding. The overflow
    // warning below works the same way.
    if (r.crs > 0)
        out.push_back(finding_at(false, path, r.first_cr,
                                 "a CR byte inside a number vanishes, so the digits around it read as one number (" +
                                     str(r.crs) + " such numbers)"));
    if (r.cut > 0)
        out.push_back(finding_at(false, path, r.first_cut,
                                 "a number overflows 32 bits and ends at that digit; the digits after it begin the next "
                                 "number (" + str(r.cut) + " such numbers)"));
    // The search begins where the reading stopped, so trailing blanks and line ends pass
    // unnoticed. It is a warning and not a fault because the numbers already read do not depend on
    // it.
    if (std::optional<std::uint64_t> text = next_text(path, r.stop, is_blank))
        out.push_back(finding_at(false, path, *text,
                                 "text after the last number read, never looked at: " + excerpt(bytes_at(path, *text, 25))));
}

// What the run found, as it ended; with the checker's own verdict on the
// reference pair as the answer, which is then put back: its own range and
// sight test without a second reading.
void keep(SightFound& s) {
    using namespace sightcheck;
    // Unqualified names here are the checker's globals and those behind `s.` the copies. The
    // copying has to happen while the run ends, since `run` releases the checker straight
    // afterwards and later code reads only the copies.
    s.a.assign(std::begin(a), std::end(a));
    s.n = n;
    s.a1 = a1;
    s.b1 = b1;
    s.a2 = a2;
    s.b2 = b2;
    s.result = result;
    s.why = why;
    // Cleared before the early return below, so a table that is too large leaves no verdict from a
    // former use of `s`.
    s.own = {};
    // The verdict indexes the table only within 1..n, so only an n past it is left alone.
    if (n > table_size - 1) return;
    // With the reference pair in both roles, the two slope products are the same expression and
    // always agree. What the second verdict can still find wrong is the range or the sight.
    a1 = a2;
    b1 = b2;
    verdict();
    // Has to be copied before the restoring lines, which overwrite `why` with the verdict on the
    // real answer.
    s.own = why;
    // `verdict` works on the globals, so the pair, the result and the reason all go back.
    // Otherwise whoever reads the checker's state after this would see the reference judged in
    // place of the answer.
    a1 = s.a1;
    b1 = s.b1;
    result = s.result;
    why = s.why;
}

// Runs the checker on the given files, or with no answer (which then reads
// as empty), and releases it; what it found is in `found`.
Run run(Engine& engine, const Mode& mode, const Files& files, bool with_answer, SightFound& found) {
    engine.inputs = {{sightcheck::data_file, files.data}, {sightcheck::reference_file, files.reference}};
    // Without this entry the checker finds no answer file, so validation can look at the jury's
    // files alone.
    if (with_answer) engine.inputs.push_back({sightcheck::answer_file, files.answer});
    engine.text = mode.text;
    engine.below = mode.files;
    // The callback holds `found` by reference, so `found` must live until the run has ended.
    engine.ended = [&found] { keep(found); };
    Run r = engine.run(sightcheck::main, sightcheck::reset);
    engine.release(sightcheck::reset);
    return r;
}

std::string heights(const SightFound& s) {
    const std::int32_t n = s.n;
    const std::int32_t* a = s.a.data();
    std::string text = "n = " + str(n);
    // An n past the table is refused before any height is read.
    if (n < 1 || n > sightcheck::table_size - 1) return text;
    text += "; heights";
    // The dots appear only when a height is really left out: n = 11 lists all eleven, while n = 12
    // lists ten, then dots and the twelfth, leaving out just one.
    std::int32_t shown = n < 12 ? n : 10;
    for (std::int32_t i = 1; i <= shown; ++i) (text += ' ') += str(a[i]);
    if (shown < n) text += " ... " + str(a[n]);
    return text;
}

std::string answer_line(const SightFound& s, const std::string& path, const Engine& engine) {
    // The checker keeps its readings in a fixed order: 0 is the data, 1 the answer and 2 the
    // reference. `jury_findings` relies on the same order.
    const sightcheck::reading& r = s.why.file[1];
    std::string text = std::string(sightcheck::answer_file) + ": " + pair_text("a1", s.a1, "b1", s.b1);
    if (!r.opened) return text + " (the file is missing and reads as empty)";
    // In a file that holds a pair, `first_failed` is 1 when already the first number is missing.
    // Any other value here means a1 was read and only b1 was not.
    if (r.failed > 0)
        text += " (" + std::string(r.first_failed == 1 ? "no number" : "no second number") + " at byte " +
                str(r.stop) + ": " + excerpt_at(path, engine, r.stop) + "; it stays 0)";
    return text;
}

// Puts the checker's recorded decision into words. It judges nothing anew: `decided` picks the
// sentence, and the numbers come from `why` or are worked out again from the copied heights.
// `reference_as_answer` calls it too, with the reference pair in the place of the answer.
std::string reason(const SightFound& s) {
    const std::int32_t n = s.n, a1 = s.a1, b1 = s.b1;
    const std::int32_t* a = s.a.data();
    const sightcheck::reason& why = s.why;
    switch (why.decided) {
    case sightcheck::test::range:
        return "the pair " + pair_text("a1", a1, "b1", b1) + " is not within 1 <= a1 < b1 <= n = " + str(n);
    case sightcheck::test::slope: {
        std::string text = "|a[b1] - a[a1]| * (b2 - a2) = " + str(why.left) + " differs from |a[b2] - a[a2]| * (b1 - a1) = " +
                           str(why.right);
        // A product differs from its wrapped form exactly when it does not fit in 32 bits. A
        // height difference of 50000 over a span of 50000 gives 2500000000, which the checker sees
        // as -1794967296, so the message adds the true products.
        if (wrapped(wide_slope_left(s)) != wide_slope_left(s) || wrapped(wide_slope_right(s)) != wide_slope_right(s))
            text += " (the products wrapped at 32 bits: " + str(wide_slope_left(s)) + " and " + str(wide_slope_right(s)) +
                    " before wrapping)";
        return text;
    }
    case sightcheck::test::sight: {
        std::int32_t i = why.first_blocked;
        // The inequality is printed with wrapped values because those are what the checker
        // compared. The positions strictly between number b1 - a1 - 1: for a1 = 3 and b1 = 7 they
        // are 4, 5 and 6, so three.
        std::string text = "position " + str(i) + " (height " + str(a[i]) + ") is not below the segment from (" + str(a1) +
                           ", " + str(a[a1]) + ") to (" + str(b1) + ", " + str(a[b1]) + "): " +
                           str(wrapped(wide_sight_left(s, i))) + " is not greater than " + str(wrapped(wide_sight_right(s, i))) +
                           "; " + str(why.blocked) + " of " + str(b1 - a1 - 1) + " positions between block the sight";
        if (wrapped(wide_sight_left(s, i)) != wide_sight_left(s, i) || wrapped(wide_sight_right(s, i)) != wide_sight_right(s, i))
            text += " (the products wrapped at 32 bits)";
        return text;
    }
    case sightcheck::test::passed:
        return "in range, as steep as the reference (" + str(why.left) + " = " + str(why.right) + "), and all " +
               str(b1 - a1 - 1) + " positions between lie below the segment";
    case sightcheck::test::none: break;
    }
    return "no verdict";
}

// The words for the four real outcomes match those of `exact_kind`, so the checker's side and the
// truth's side name the same condition alike.
const char* kind(const SightFound& s) {
    switch (s.why.decided) {
    case sightcheck::test::range: return "range";
    case sightcheck::test::slope: return "slope";
    case sightcheck::test::sight: return "sight";
    case sightcheck::test::passed: return "passed";
    case sightcheck::test::none: break;
    }
    return "none";
}

}  // namespace

std::int64_t wide_slope_left(const SightFound& s) {
    // The height is widened before the subtraction, since two 32-bit heights can lie further apart
    // than 32 bits hold. Such a difference times a span within the table stays below 2^45, so the
    // 64-bit product is exact. Both a1 and b1 must be positions in the table, as they index it
    // here.
    std::int64_t d = std::int64_t{s.a[s.b1]} - s.a[s.a1];
    return (d < 0 ? -d : d) * (std::int64_t{s.b2} - s.a2);
}
std::int64_t wide_slope_right(const SightFound& s) {
    std::int64_t d = std::int64_t{s.a[s.b2]} - s.a[s.a2];
    return (d < 0 ? -d : d) * (std::int64_t{s.b1} - s.a1);
}
std::int64_t wide_sight_left(const SightFound& s, std::int32_t i) { return sight::sight_left(s.a.data(), s.a1, s.b1, i); }
std::int64_t wide_sight_right(const SightFound& s, std::int32_t i) { return sight::sight_right(s.a.data(), s.a1, s.b1, i); }
// Keeps the low 32 bits and reads them as signed: 3000000000 becomes -1294967296. Going through
// the unsigned type makes the dropping of the high bits well defined. A value that fits in 32 bits
// comes back unchanged, which is how callers detect wrapping.
std::int32_t wrapped(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

namespace {

// The reference pair judged as the answer by the checker's own verdict, as
// the run found it: its own range and sight test without a second reading.
struct Own {
    sightcheck::test decided;
    std::string reason;  // the checker's reason, for the pair as the answer
};
Own reference_as_answer(const SightFound& s) {
    // A full copy, heights included, so that `reason` can speak of the reference pair while the
    // found state stays as it was. The pair and `why` must be changed together, or the sentence
    // would mix one pair's numbers with the other's decision.
    SightFound as_answer = s;
    as_answer.a1 = s.a2;
    as_answer.b1 = s.b2;
    as_answer.why = s.own;
    return {s.own.decided, reason(as_answer)};
}

std::string exact_kind(sight::Condition c) {
    switch (c) {
    case sight::Condition::range: return "range";
    case sight::Condition::slope: return "slope";
    case sight::Condition::sight: return "sight";
    case sight::Condition::passed: break;
    }
    return "passed";
}

// What exact arithmetic makes of the pair (x, y) as the answer.
std::string exact_reason(const SightFound& s, const sight::Exact& e, std::int32_t x, std::int32_t y) {
    const std::int32_t n = s.n;
    const std::int32_t* a = s.a.data();
    // The pair is a parameter because both the answer and the reference are told this way. The
    // range case must not index the heights, since x and y may then lie outside the table.
    switch (e.decided) {
    case sight::Condition::range:
        return "the pair " + pair_text("a1", x, "b1", y) + " is not within 1 <= a1 < b1 <= n = " + str(n);
    case sight::Condition::slope:
        return "|a[b1] - a[a1]| * (b2 - a2) = " + str(e.left) + " differs from |a[b2] - a[a2]| * (b1 - a1) = " +
               str(e.right) + " by exact arithmetic";
    case sight::Condition::sight: {
        std::int32_t i = e.first_blocked;
        return "position " + str(i) + " (height " + str(a[i]) + ") is not below the segment from (" + str(x) + ", " +
               str(a[x]) + ") to (" + str(y) + ", " + str(a[y]) + "): " + str(sight::sight_left(a, x, y, i)) +
               " is not greater than " + str(sight::sight_right(a, x, y, i)) + " by exact arithmetic; " + str(e.blocked) +
               " of " + str(y - x - 1) + " positions between block the sight";
    }
    case sight::Condition::passed: break;
    }
    return "in range, as steep as the reference (" + str(e.left) + " = " + str(e.right) + "), and all " + str(y - x - 1) +
           " positions between lie below the segment, by exact arithmetic";
}

// The first condition on the answer that the checker's 32-bit arithmetic
// decides otherwise than exact arithmetic; empty when none does.
std::string parting(const SightFound& s) {
    const std::int32_t n = s.n, a1 = s.a1, b1 = s.b1;
    // A pair out of range is refused by its positions alone, with no product that could wrap. Past
    // this line a1 and b1 both lie in 1..n and may index the heights.
    if (b1 <= a1 || a1 <= 0 || b1 > n) return "";
    std::int64_t left = wide_slope_left(s), right = wide_slope_right(s);
    // Equal products stay equal when wrapped, so this catches the other case: different products
    // that look equal in 32 bits. With left = 4294967302 and right = 6, both wrap to 6 and the
    // checker would pass a slope that exact arithmetic refuses.
    if ((left == right) != (wrapped(left) == wrapped(right)))
        return "the checker's 32-bit arithmetic decides the slope condition otherwise: its products wrap to " +
               str(wrapped(left)) + " and " + str(wrapped(right));
    // Both arithmetics refuse the slope here, so the sight condition decides nothing.
    if (left != right) return "";
    const std::int32_t k = sight::first_parting(s.a.data(), a1, b1);
    if (k < 0) return "";
    // `first_parting` counts from the first position after a1, and a negative result means no
    // parting. For a1 = 3 and k = 2 the position is 6.
    const std::int32_t i = a1 + 1 + k;
    return "the checker's 32-bit arithmetic decides the sight condition otherwise first at position " + str(i) +
           ": its products wrap to " + str(wrapped(wide_sight_left(s, i))) + " and " + str(wrapped(wide_sight_right(s, i)));
}

// The task's truth on the answer, from the state the run left.
Side truth_side(const SightFound& s) {
    sight::Exact e = sight::exact_verdict(s.a.data(), s.n, s.a1, s.b1, s.a2, s.b2);
    Side side{e.decided == sight::Condition::passed ? Verdict::accepted : Verdict::rejected, exact_kind(e.decided),
              exact_reason(s, e, s.a1, s.b1)};
    // The note is added whatever the verdict is, so it also tells of a wrap that changed one
    // condition but not the outcome. Clamping comes last, so that it bounds the joined text.
    std::string parts = parting(s);
    if (!parts.empty()) side.reason += "; " + parts;
    side.reason = clamp(side.reason);
    return side;
}

// The faults and warnings of the jury's files, from a run that read them
// whole (with or without the answer): with `mode.sound` the reference pair
// is held to the sight condition by exact arithmetic, else by the checker's.
std::vector<Finding> jury_findings(const SightFound& s, const Files& files, const Mode& mode, const Run& r) {
    const std::int32_t n = s.n, a2 = s.a2, b2 = s.b2;
    std::vector<Finding> out;
    const sightcheck::reading& data = s.why.file[0];
    const sightcheck::reading& reference = s.why.file[2];
    // The order of these tests matters, and at most one of them reports: a missing file also reads
    // n as 0, and an n outside the range makes the count of heights meaningless.
    if (!data.opened) {
        out.push_back(finding(true, files.data, "missing or unreadable: n reads as 0 and every pair scores 0"));
    } else if (data.failed > 0 && data.first_failed == 0) {
        out.push_back(finding_at(true, files.data, data.stop, "no number where n is read: the file is empty or does not begin with a number"));
    } else if (n < 1 || n > sightcheck::table_size - 1) {
        out.push_back(finding(true, files.data, "n = " + str(n) + " is outside 1..5504"));
    } else if (data.failed > 0) {
        // Since n itself was read, the failed numbers are all heights: n = 10 with 3 failed means
        // that 7 were there.
        out.push_back(finding_at(true, files.data, data.stop,
                                 "holds only " + str(n - data.failed) + " of the n = " + str(n) +
                                     " heights; the reading stops here and the rest read as 0"));
    }
    // An n past the table is already reported above as the data file's fault, so a failed run is
    // put down to the reference pair only when n fits.
    if (r.status == sightcheck::failure_status && n <= sightcheck::table_size - 1) {
        out.push_back(finding(true, files.reference, "the reference pair " + pair_text("a2", a2, "b2", b2) +
                                                          " lies outside the table's positions 0..5504"));
    } else if (r.status == sightcheck::success_status) {
        if (!reference.opened) {
            out.push_back(finding(true, files.reference,
                                  "missing or unreadable: with no reference pair every pair that meets the range and "
                                  "sight conditions scores 10"));
        } else if (reference.failed > 0) {
            out.push_back(finding_at(true, files.reference, reference.stop,
                                     reference.first_failed == 1 ? "holds no reference pair" : "holds no second position"));
        } else {
            // The reference pair is judged twice, by the checker's own 32-bit verdict and by exact
            // arithmetic. The range comes first below, because the sight is only worth telling for
            // a pair inside 1..n.
            Own own = reference_as_answer(s);
            sight::Exact exact = sight::exact_verdict(s.a.data(), n, a2, b2, a2, b2);
            if (own.decided == sightcheck::test::range) {
                out.push_back(finding(true, files.reference, "the reference pair " + pair_text("a2", a2, "b2", b2) +
                                                                  " is not within 1 <= a2 < b2 <= n = " + str(n)));
            } else if (mode.sound) {
                if (exact.decided == sight::Condition::sight) {
                    Finding f = finding(true, files.reference, "the reference pair fails the sight condition itself: " +
                                                                   exact_reason(s, exact, a2, b2));
                    // Marks a finding that rests on exact arithmetic, as against those that follow
                    // from the checker's own reading and verdict.
                    f.truth = true;
                    out.push_back(f);
                }
            } else {
                if (own.decided == sightcheck::test::sight)
                    out.push_back(finding(true, files.reference, "the reference pair fails the sight condition itself: " + own.reason));
                // The range is ruled out by now, so each side either passes or fails on the sight.
                // A disagreement is only a warning in this mode; where the checker's own verdict
                // fails the pair, the fault above is reported as well.
                bool sees = own.decided != sightcheck::test::sight, sees_exactly = exact.decided != sight::Condition::sight;
                if (sees != sees_exactly) {
                    Finding f = finding(false, files.reference,
                                        sees ? "the reference pair sees with the checker's 32-bit arithmetic, but not by "
                                               "exact arithmetic: " + exact_reason(s, exact, a2, b2)
                                             : "the reference pair fails the sight condition with the checker's 32-bit "
                                               "arithmetic, but sees by exact arithmetic");
                    f.truth = true;
                    out.push_back(f);
                }
            }
        }
    }
    if (data.opened) reading_warnings(data, files.data, out);
    if (reference.opened) reading_warnings(reference, files.reference, out);
    return out;
}

std::vector<Finding> validate_sightcheck(const Files& files, const Mode& mode) {
    Engine engine;
    SightFound found;
    Run r = run(engine, mode, files, false, found);
    return jury_findings(found, files, mode, r);
}

}  // namespace

// Builds two sides from one run: what the checker decided and what the task's truth says. Each can
// be replaced by a fault of the jury's files, and the mode then settles which one is given.
// Without `svg` nothing is drawn and only the explanation is returned.
Explanation picture_sightcheck(const Files& files, const Mode& mode, std::string* svg,
                               const std::vector<std::pair<std::int32_t, std::int32_t>>* answers) {
    // One run reads the jury's files and the answer: all that validation
    // asks of the jury's files is told by what it found.
    Engine engine;
    engine.seconds = mode.seconds;
    Explanation x;
    SightFound found;
    x.run = run(engine, mode, files, true, found);
    bool told = !x.run.timed_out;
    // Both ways of judging the reference pair may be needed in one call, so each gets a copy of
    // the mode with `sound` fixed, whatever the caller asked for.
    Mode exact_mode = mode, sound_mode = mode;
    exact_mode.sound = false;
    sound_mode.sound = true;
    std::vector<Finding> contest, truth_findings;
    bool want_truth = mode.sound || mode.compare;
    if (told) {
        // With `sound` alone only the truth's findings are gathered, with neither flag only the
        // checker's, and with `compare` both.
        if (!mode.sound || mode.compare) contest = jury_findings(found, files, exact_mode, x.run);
        if (want_truth) truth_findings = jury_findings(found, files, sound_mode, x.run);
    }
    x.verdict = verdict_of(x.run);
    x.read = {std::string(sightcheck::data_file) + ": " + heights(found), answer_line(found, files.answer, engine),
              std::string(sightcheck::reference_file) + ": " + pair_text("a2", found.a2, "b2", found.b2)};
    if (x.verdict == Verdict::failed) {
        x.kind = "stop";
        x.reason = x.run.timed_out ? "the check ran past its time" : clamp(x.run.error);
    } else {
        x.kind = kind(found);
        x.reason = clamp(reason(found));
    }
    Side checker_side{x.verdict, x.kind, x.reason}, truth = checker_side;
    if (told) {
        fault_side(contest, checker_side);
        // The truth is worked out only when the jury's files show no fault by exact arithmetic and
        // the run reached a verdict. After a failed run without such a fault, `truth` stays a copy
        // of the checker's side.
        if (want_truth && !fault_side(truth_findings, truth) && x.verdict != Verdict::failed) truth = truth_side(found);
    }
    const Side& given = given_side(checker_side, truth, mode);
    // A test's picture (with `answers`) is drawn at fault too, wherever the heights are in the table.
    const bool drawable =
        given.verdict != Verdict::jury_fault || (answers != nullptr && found.n >= 1 && found.n < sightcheck::table_size);
    // A run cut short or failed leaves `*svg` untouched, so the caller must not count on a picture
    // being there.
    if (told && svg != nullptr && drawable && x.verdict != Verdict::failed) *svg = draw_sight(found, answers);
    if (!told) {
        // Cut short before the jury's files were read whole: they are looked over alone.
        std::vector<Finding> findings = validate_sightcheck(files, mode);
        // A fault in the jury's files outweighs the timeout. Otherwise the explanation keeps the
        // timeout as its reason and goes back without `decided`, as there is no finished verdict
        // to set against the truth.
        if (first_fault(findings)) return jury_fault(std::move(findings));
        x.findings = std::move(findings);
        return x;
    }
    return decided(std::move(x), checker_side, truth, std::move(contest), std::move(truth_findings), mode);
}

namespace {

Explanation explain_sightcheck(const Files& files, const Mode& mode) { return picture_sightcheck(files, mode, nullptr); }

}  // namespace

// The fields are filled by position, and the three file names share a type: swapping them would
// still compile, but the jury tool would then take one file for another.
const Checker sightcheck_checker = {"sightcheck", sightcheck::main, sightcheck::reset, nullptr, nullptr, nullptr,
                                    sightcheck::data_file, sightcheck::reference_file,
                                    sightcheck::answer_file, validate_sightcheck, explain_sightcheck, nullptr};

}  // namespace jury
