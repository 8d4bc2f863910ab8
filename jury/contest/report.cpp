// The contest's page: one HTML file with everything inside it (styles and
// pictures; no script, and a policy that lets it ask for nothing), so it
// opens from disk, offline. The verdict matrix comes first, each cell a link
// to its explanation; each distinct explanation is written once, so the page
// grows with the tests and contestants, not with their reasons.
#include "room.h"
#include "text.h"

namespace jury::contest {

namespace {

// Printable ASCII, with what HTML gives meaning escaped.
std::string html(const std::string& text, std::size_t max = max_line) { return markup(clamp(text, max)); }

// An explanation's lines, each clamped as explain clamps its own.
std::string html_lines(const std::string& text) {
    // The loop runs once more when `from` equals the size, so empty text still gives one blank
    // line and text ending in a newline gives a blank last one. Each piece is escaped apart from
    // its newline, which is put back afterwards: "a\nb" gives two lines, each clamped on its own.
    std::string out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        out += html(text.substr(from, to - from)) + "\n";
        from = to + 1;
    }
    return out;
}

// The letters are the class names in the style sheet below and in the page's key; a change here
// must be made in all three.
const char* cell_class(Score s) {
    switch (s) {
    case Score::accepted: return "a";
    case Score::rejected: return "r";
    case Score::none: return "n";
    case Score::fault: return "f";
    case Score::failed: break;
    }
    return "x";
}

// `d` is an outline rather than a background, so it can sit on top of a score's colour without
// hiding it. The :target rules highlight the test or explanation that a followed link leads to.
const char style[] =
    "body{font:14px/1.4 sans-serif;margin:1em 2em;color:#222}h1{font-size:1.4em}h2{margin-top:2em}"
    // Separate borders and inline links lay out 50 000 cells a fifth faster than collapsed ones and blocks.
    "table.m{border-collapse:separate;border-spacing:0;font-size:12px;border:solid #ccc;border-width:1px 0 0 1px}"
    ".m td,.m th{border:solid #ccc;border-width:0 1px 1px 0;padding:0 3px;text-align:center;white-space:nowrap}"
    ".m thead th{position:sticky;top:0;background:#fff}.m tbody th{text-align:left}"
    ".m a{color:inherit;text-decoration:none}"
    ".a{background:#cec}.r{background:#ecc}.n{background:#ddd}.f{background:#fc8}.x{background:#f66}"
    ".d{outline:2px solid #a0a;outline-offset:-2px;font-weight:bold}"
    ".test{border-top:1px solid #ccc;padding:.5em 0}.test:target,.e:target{background:#ffe8a0}"
    ".fault{color:#b00}.warning{color:#850}.e{border-left:3px solid #ccc;padding-left:.6em;margin:.4em 0}"
    ".e pre{margin:0;white-space:pre-wrap}"
    "figure{margin:.5em 0}figure svg{max-width:min(100%,800px);height:auto;border:1px solid #ddd}"
    ".key span{display:inline-block;padding:0 .5em;margin-right:.5em;border:1px solid #ccc}";

}  // namespace

// Builds the page in one string, from top to bottom. The sections find each other by ids counted
// from 1: t for tests, c for contestants and e for explanations. It needs a checker that is not
// null and a cell for every contestant and test, since k.at does not check its range.
std::string report_text(const Contest& k) {
    const std::size_t tests = k.tests.size(), people = k.contestants.size();
    // The side that did not give the verdicts: with `sound` the verdicts are the truth's, so the
    // checker is the one compared with them.
    const char* other = k.mode.sound ? "the contest's checker" : "the task's truth";
    std::string out;
    // A plain cell takes 28 characters beside its score's text when its explanation has a
    // one-digit number, so 30 a cell is an estimate and not a limit. For 200 contestants and 250
    // tests it reserves 1,565,536 bytes; the string still grows if pictures or explanations need
    // more.
    out.reserve(people * tests * 30 + 65536);
    // The style sheet stands inside the page, so the policy has to allow inline styles; with
    // default-src 'none' alone the browser would ignore it.
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
           "<title>" + html(std::string(k.checker->name)) + ": " + str(std::uint64_t{tests}) + " tests, " +
           str(std::uint64_t{people}) + " contestants</title>\n<style>" + style + "</style></head><body>\n";
    out += "<h1>" + html(std::string(k.checker->name)) + ": " + str(std::uint64_t{tests}) +
           (tests == 1 ? " test, " : " tests, ") + str(std::uint64_t{people}) +
           (people == 1 ? " contestant" : " contestants") + "</h1>\n";
    std::size_t at_fault = 0, unread = 0, differing = 0;
    // A test that could not be read is counted as unread alone, so the two numbers never share a
    // test.
    for (const Test& t : k.tests) {
        if (!t.found.error.empty()) ++unread;
        else if (t.at_fault) ++at_fault;
    }
    for (const Cell& c : k.cells) differing += c.differs ? 1 : 0;
    out += "<p id=\"summary\">The verdicts are " + std::string(k.mode.sound ? "the task's truth's" : "the contest checker's") +
           ". " + str(std::uint64_t{at_fault}) + (at_fault == 1 ? " set" : " sets") + " at fault, " +
           str(std::uint64_t{unread}) + " not read; " + str(std::uint64_t{differing}) +
           (differing == 1 ? " cell" : " cells") + " where " + other + " gives the other verdict.</p>\n";

    out += "<h2 id=\"verdicts\">Verdicts</h2>\n<p class=\"key\"><span class=\"a\">10 accepted</span><span class=\"r\">0 "
           "rejected</span><span class=\"n\">none: no answer (rejected)</span><span class=\"f\">fault: the jury's files "
           "are at fault</span><span class=\"x\">failed: the check could not run</span><span class=\"d\">* " +
           std::string(other) + " gives the other verdict</span> Each cell leads to its explanation.</p>\n";
    // The end tags of rows and cells are left out here and below; HTML closes them by itself where
    // the next cell, row or section of the table begins.
    out += "<table class=\"m\" id=\"matrix\"><thead><tr><th>contestant";
    for (std::size_t t = 0; t < tests; ++t)
        out += "<th><a href=\"#t" + str(std::uint64_t{t + 1}) + "\">" + html(k.tests[t].name, 80) + "</a>";
    out += "<th>accepted tests<th>" + std::string(k.mode.sound ? "checker differs on" : "truth differs on") + "</thead>\n<tbody>\n";
    for (std::size_t c = 0; c < people; ++c) {
        out += "<tr id=\"c" + str(std::uint64_t{c + 1}) + "\"><th>" + html(k.contestants[c].name, 80);
        std::size_t differs = 0;
        for (std::size_t t = 0; t < tests; ++t) {
            // The row is the contestant and the column the test, in the same order as the header's
            // links, so each score stands under its own test.
            const Cell& cell = k.at(c, t);
            out += "<td class=";
            if (cell.differs) {
                ++differs;
                // Two class names need quotes because of the space between them: a differing
                // accepted cell gets class="a d", while a plain one gets class=a.
                out += "\"";
                out += cell_class(cell.score);
                out += " d\"";
            } else {
                out += cell_class(cell.score);
            }
            // The stored place counts from 0 and the ids from 1, so place 0 links to #e1. Cells
            // with the same explanation lead to the same block.
            out += "><a href=#e" + str(std::uint64_t{cell.explanation + 1}) + ">";
            out += score_text(cell.score);
            if (cell.differs) out += '*';
            out += "</a>";
        }
        out += "<td>" + str(std::uint64_t{k.accepted(c)}) + "<td>" + str(std::uint64_t{differs}) + "\n";
    }
    out += "</tbody></table>\n";

    out += "<h2 id=\"tests\">Tests</h2>\n";
    for (std::size_t i = 0; i < tests; ++i) {
        const Test& t = k.tests[i];
        out += "<section class=\"test\" id=\"t" + str(std::uint64_t{i + 1}) + "\"><h3>" + html(t.name, 80) +
               " <small>" + html(t.found.name) + "</small></h3>\n";
        // Nothing else is shown for a test that was not read, so the section has to be closed
        // here, before the loop moves on.
        if (!t.found.error.empty()) {
            out += "<p class=\"validation fault\">cannot read: " + html(t.found.error) + "</p></section>\n";
            continue;
        }
        std::size_t faults = 0, warnings = 0;
        for (const Finding& f : t.findings) ++(f.fault ? faults : warnings);
        // The gravest finding decides: one fault and three warnings read "at fault", and warnings
        // count only where there is no fault.
        std::string verdict = faults > 0 ? "at fault" : warnings > 0 ? "sound, with warnings" : "sound";
        // The findings counted here can come from either side, while t.at_fault speaks only for
        // the side the verdicts rest on. A fault without that flag therefore did not stop the
        // judging, and the text says so.
        if (faults > 0 && !t.at_fault) verdict += " by the task's truth; the contest's checker judged by it";
        out += "<p class=\"validation " + std::string(faults > 0 ? "fault" : warnings > 0 ? "warning" : "sound") +
               "\">validation: " + html(verdict) + "</p>\n";
        if (!t.findings.empty()) {
            out += "<ul>\n";
            for (const Finding& f : t.findings)
                out += std::string("<li class=\"") + (f.fault ? "fault" : "warning") + "\">" + (f.fault ? "fault" : "warning") +
                       (f.truth ? " (the task's truth)" : "") + ": " + html(f.text) + "\n";
            out += "</ul>\n";
        }
        if (!t.reference.empty()) {
            out += "<p class=\"reference\">";
            // The break goes before every line but the first, so none is left hanging at the end.
            for (std::size_t r = 0; r < t.reference.size(); ++r) out += (r == 0 ? "" : "<br>") + html(t.reference[r]);
            out += "</p>\n";
        }
        // The picture goes in as it is, because escaping it would show its source instead of
        // drawing it. Whatever fills it must already have escaped any text inside the SVG.
        if (!t.picture.empty()) out += "<figure>" + t.picture + "</figure>\n";
        else out += "<p class=\"nopicture\">no picture: " +
                    std::string(k.checker->data == nullptr ? "the answer is one number" : "the jury's files are at fault") +
                    "</p>\n";
        out += "</section>\n";
    }

    out += "<h2 id=\"explanations\">Explanations</h2>\n";
    // Written in the order of k.explanations, since the matrix links by place; sorting or skipping
    // entries here would send cells to the wrong reason.
    for (std::size_t e = 0; e < k.explanations.size(); ++e)
        out += "<div class=\"e\" id=\"e" + str(std::uint64_t{e + 1}) + "\"><pre>" + html_lines(k.explanations[e]) +
               "</pre></div>\n";
    out += "</body></html>\n";
    return out;
}

}  // namespace jury::contest
