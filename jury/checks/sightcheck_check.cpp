// Task 1 in the jury tool: sightcheck's own reading and verdict, told.
#include "sightcheck_check.h"

#include "sightcheck.h"
#include "text.h"

namespace jury {

namespace {

using sightcheck::why;

bool is_blank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

std::string pair_text(const char* first, std::int32_t x, const char* second, std::int32_t y) {
    return std::string(first) + " = " + str(x) + ", " + second + " = " + str(y);
}

// Warnings on what the reading of a jury file skipped, cut or left unread.
void reading_warnings(const sightcheck::reading& r, const std::string& path, std::vector<Finding>& out) {
    if (r.crs > 0)
        out.push_back(finding_at(false, path, r.first_cr,
                                 "a CR byte inside a number vanishes, so the digits around it read as one number (" +
                                     str(r.crs) + " such numbers)"));
    if (r.cut > 0)
        out.push_back(finding_at(false, path, r.first_cut,
                                 "a number overflows 32 bits and ends at that digit; the digits after it begin the next "
                                 "number (" + str(r.cut) + " such numbers)"));
    if (std::optional<std::uint64_t> text = next_text(path, r.stop, is_blank))
        out.push_back(finding_at(false, path, *text,
                                 "text after the last number read, never looked at: " + excerpt(bytes_at(path, *text, 25))));
}

// Runs the checker on the given files; the state stays for the caller.
Run run(Engine& engine, const Mode& mode, const std::string& data, const std::string& answer,
        const std::string& reference) {
    engine.inputs = {{sightcheck::data_file, data}, {sightcheck::answer_file, answer},
                     {sightcheck::reference_file, reference}};
    engine.as_text = mode.text;
    return engine.run(sightcheck::main, sightcheck::reset);
}

std::string heights() {
    using namespace sightcheck;
    std::string text = "n = " + str(n);
    if (n < 1) return text;
    text += "; heights";
    std::int32_t shown = n < 12 ? n : 10;
    for (std::int32_t i = 1; i <= shown; ++i) (text += ' ') += str(a[i]);
    if (shown < n) text += " ... " + str(a[n]);
    return text;
}

std::string answer_line(const std::string& path, const Engine& engine) {
    using namespace sightcheck;
    const sightcheck::reading& r = why.file[1];
    std::string text = std::string(answer_file) + ": " + pair_text("a1", a1, "b1", b1);
    if (!r.opened) return text + " (the file is missing and reads as empty)";
    if (r.failed > 0)
        text += " (" + std::string(r.first_failed == 1 ? "no number" : "no second number") + " at byte " +
                str(r.stop) + ": " + excerpt_at(path, engine, r.stop) + "; it stays 0)";
    return text;
}

std::string reason() {
    using namespace sightcheck;
    switch (why.decided) {
    case test::range:
        return "the pair " + pair_text("a1", a1, "b1", b1) + " is not within 1 <= a1 < b1 <= n = " + str(n);
    case test::slope: {
        std::string text = "|a[b1] - a[a1]| * (b2 - a2) = " + str(why.left) + " differs from |a[b2] - a[a2]| * (b1 - a1) = " +
                           str(why.right);
        if (wrapped(wide_slope_left()) != wide_slope_left() || wrapped(wide_slope_right()) != wide_slope_right())
            text += " (the products wrapped at 32 bits: " + str(wide_slope_left()) + " and " + str(wide_slope_right()) +
                    " before wrapping)";
        return text;
    }
    case test::sight: {
        std::int32_t i = why.first_blocked;
        std::string text = "position " + str(i) + " (height " + str(a[i]) + ") is not below the segment from (" + str(a1) +
                           ", " + str(a[a1]) + ") to (" + str(b1) + ", " + str(a[b1]) + "): " +
                           str(wrapped(wide_sight_left(i))) + " is not greater than " + str(wrapped(wide_sight_right(i))) +
                           "; " + str(why.blocked) + " of " + str(b1 - a1 - 1) + " positions between block the sight";
        if (wrapped(wide_sight_left(i)) != wide_sight_left(i) || wrapped(wide_sight_right(i)) != wide_sight_right(i))
            text += " (the products wrapped at 32 bits)";
        return text;
    }
    case test::passed:
        return "in range, as steep as the reference (" + str(why.left) + " = " + str(why.right) + "), and all " +
               str(b1 - a1 - 1) + " positions between lie below the segment";
    case test::none: break;
    }
    return "no verdict";
}

const char* kind() {
    switch (why.decided) {
    case sightcheck::test::range: return "range";
    case sightcheck::test::slope: return "slope";
    case sightcheck::test::sight: return "sight";
    case sightcheck::test::passed: return "passed";
    case sightcheck::test::none: break;
    }
    return "none";
}

}  // namespace

std::int64_t wide_slope_left() {
    using namespace sightcheck;
    std::int64_t d = std::int64_t{a[b1]} - a[a1];
    return (d < 0 ? -d : d) * (std::int64_t{b2} - a2);
}
std::int64_t wide_slope_right() {
    using namespace sightcheck;
    std::int64_t d = std::int64_t{a[b2]} - a[a2];
    return (d < 0 ? -d : d) * (std::int64_t{b1} - a1);
}
std::int64_t wide_sight_left(std::int32_t i) {
    using namespace sightcheck;
    return (std::int64_t{a[b1]} - a[a1]) * (std::int64_t{i} - a1);
}
std::int64_t wide_sight_right(std::int32_t i) {
    using namespace sightcheck;
    return (std::int64_t{a[i]} - a[a1]) * (std::int64_t{b1} - a1);
}
std::int32_t wrapped(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

namespace {

std::vector<Finding> validate_sightcheck(const Files& files, const Mode& mode) {
    using namespace sightcheck;
    std::vector<Finding> out;
    Engine engine;
    // The reference pair is also the answer: it must meet the range and sight conditions itself.
    Run r = run(engine, mode, files.data, files.reference, files.reference);
    const sightcheck::reading& data = why.file[0];
    const sightcheck::reading& reference = why.file[2];
    if (!data.opened) {
        out.push_back(finding(true, files.data, "missing or unreadable: n reads as 0 and every pair scores 0"));
    } else if (data.failed > 0 && data.first_failed == 0) {
        out.push_back(finding_at(true, files.data, data.stop, "no number where n is read: the file is empty or does not begin with a number"));
    } else if (n < 1 || n > table_size - 1) {
        out.push_back(finding(true, files.data, "n = " + str(n) + " is outside 1..5504"));
    } else if (data.failed > 0) {
        out.push_back(finding_at(true, files.data, data.stop,
                                 "holds only " + str(n - data.failed) + " of the n = " + str(n) +
                                     " heights; the reading stops here and the rest read as 0"));
    }
    if (r.status == failure_status && n <= table_size - 1) {
        out.push_back(finding(true, files.reference, "the reference pair " + pair_text("a2", a2, "b2", b2) +
                                                          " lies outside the table's positions 0..5504"));
    } else if (r.status == success_status) {
        if (!reference.opened) {
            out.push_back(finding(true, files.reference,
                                  "missing or unreadable: with no reference pair every pair that meets the range and "
                                  "sight conditions scores 10"));
        } else if (reference.failed > 0) {
            out.push_back(finding_at(true, files.reference, reference.stop,
                                     reference.first_failed == 1 ? "holds no reference pair" : "holds no second position"));
        } else if (why.decided == test::range) {
            out.push_back(finding(true, files.reference, "the reference pair " + pair_text("a2", a2, "b2", b2) +
                                                              " is not within 1 <= a2 < b2 <= n = " + str(n)));
        } else if (why.decided == test::sight) {
            out.push_back(finding(true, files.reference, "the reference pair fails the sight condition itself: " + reason()));
        }
    }
    if (data.opened) reading_warnings(data, files.data, out);
    if (reference.opened) reading_warnings(reference, files.reference, out);
    engine.release(sightcheck::reset);
    return out;
}

}  // namespace

Explanation picture_sightcheck(const Files& files, const Mode& mode, std::string* svg) {
    std::vector<Finding> findings = validate_sightcheck(files, mode);
    if (first_fault(findings)) return jury_fault(std::move(findings));
    Explanation x;
    x.findings = std::move(findings);
    Engine engine;
    engine.seconds = mode.seconds;
    x.run = run(engine, mode, files.data, files.answer, files.reference);
    x.verdict = verdict_of(x.run);
    x.read = {std::string(sightcheck::data_file) + ": " + heights(), answer_line(files.answer, engine),
              std::string(sightcheck::reference_file) + ": " + pair_text("a2", sightcheck::a2, "b2", sightcheck::b2)};
    if (x.verdict == Verdict::failed) {
        x.kind = "stop";
        x.reason = x.run.timed_out ? "the check ran past its time" : clamp(x.run.error);
    } else {
        x.kind = kind();
        x.reason = clamp(reason());
        if (svg != nullptr) *svg = draw_sight();
    }
    engine.release(sightcheck::reset);
    return x;
}

namespace {

Explanation explain_sightcheck(const Files& files, const Mode& mode) { return picture_sightcheck(files, mode, nullptr); }

}  // namespace

const Checker sightcheck_checker = {"sightcheck", sightcheck::main, sightcheck::reset, nullptr, nullptr, nullptr,
                                    sightcheck::data_file, sightcheck::reference_file,
                                    sightcheck::answer_file, validate_sightcheck, explain_sightcheck};

}  // namespace jury
