// The picture of a task-1 check: exact geometry, with a note wherever the
// checker's 32-bit arithmetic wrapped and so decided otherwise.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "sightcheck.h"
#include "sightcheck_check.h"
#include "text.h"

namespace jury {

namespace {

constexpr double width = 960, height = 480, margin = 40;

// Maps positions and heights to pixels inside the margins, an area 880 wide and 400 high. With
// positions 1..11, position 6 lands at 40 + 880 * 5 / 10 = 480. SVG's y grows downwards, so y()
// subtracts: the highest height lands at 40, the lowest at 440. The divisors are at least 1, so
// one position or a flat profile does not divide by zero; the 64-bit heights keep high - low from
// overflowing.
struct Frame {
    std::int32_t first, last;   // positions shown
    std::int64_t low, high;     // heights shown
    double x(std::int64_t position) const {
        return margin + (width - 2 * margin) * static_cast<double>(position - first) /
                            static_cast<double>(std::max<std::int64_t>(1, last - first));
    }
    double y(std::int64_t h) const {
        return height - margin - (height - 2 * margin) * static_cast<double>(h - low) /
                                     static_cast<double>(std::max<std::int64_t>(1, high - low));
    }
};

std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The text is cut to 400 before markup, so the limit counts plain characters and cannot split what
// markup makes of one. The colour goes in as it stands.
std::string label(double x, double y, const std::string& text, const char* colour) {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" fill=\"" + colour + "\">" + markup(clamp(text, 400)) +
           "</text>\n";
}

std::string dot(const Frame& f, const std::int32_t* a, std::int32_t i, const char* colour, double r) {
    return "<circle cx=\"" + num(f.x(i)) + "\" cy=\"" + num(f.y(a[i])) + "\" r=\"" + num(r) + "\" fill=\"" + colour +
           "\"/>\n";
}

// Here x and y are positions in the table, not pixels. The extra attributes are appended directly
// after a quote, so they must begin with a space.
std::string segment(const Frame& f, const std::int32_t* a, std::int32_t x, std::int32_t y, const char* colour,
                    const char* width_, const char* extra) {
    return "<line x1=\"" + num(f.x(x)) + "\" y1=\"" + num(f.y(a[x])) + "\" x2=\"" + num(f.x(y)) + "\" y2=\"" +
           num(f.y(a[y])) + "\" stroke=\"" + colour + "\" stroke-width=\"" + width_ + "\"" + extra + "/>\n";
}

// The test as a whole: the reference pair's segment and the answers' pairs
// (the most given first), without the verdict of any one answer.
std::string answers_drawn(const SightFound& s, const Frame& f,
                          const std::vector<std::pair<std::int32_t, std::int32_t>>& answers) {
    const std::int32_t* a = s.a.data();
    const std::int32_t n = s.n, a2 = s.a2, b2 = s.b2;
    constexpr std::size_t most = 100;
    std::string svg;
    std::size_t drawn = 0, outside = 0;
    for (const auto& [x, y] : answers) {
        // What passes has 1 <= x < y <= n, which keeps a[x] and a[y] inside the heights; a pair
        // such as 5 5 or 0 3 is only counted.
        if (x >= y || x < 1 || y > n) {
            ++outside;
            continue;
        }
        // Goes on rather than stopping, so pairs out of range after the hundredth drawn are still
        // counted for the title.
        if (drawn == most) continue;
        svg += segment(f, a, x, y, "#24c", "2", " class=\"answer\" opacity=\"0.6\"");
        svg += dot(f, a, x, "#24c", 3) + dot(f, a, y, "#24c", 3);
        ++drawn;
    }
    // Drawn after the answers so that the green pair stays visible over the blue segments.
    if (a2 >= 1 && a2 < b2 && b2 <= n) {
        svg += segment(f, a, a2, b2, "#2a2", "2.5", " class=\"reference\"");
        svg += dot(f, a, a2, "#2a2", 5) + dot(f, a, b2, "#2a2", 5);
        svg += label(f.x(a2) + 6, f.y(a[a2]) + 16, "reference " + str(a2), "#2a2");
        svg += label(f.x(b2) + 6, f.y(a[b2]) + 16, "reference " + str(b2), "#2a2");
    }
    std::string title = "reference " + str(a2) + " " + str(b2) + ", n = " + str(n) + "; " +
                        str(std::uint64_t{answers.size()}) + " distinct answers' pairs";
    // In-range pairs beyond the cap trigger this note: 250 pairs with 10 outside leave 240, more
    // than the 100 drawn.
    if (answers.size() - outside > drawn) title += ", the " + str(std::uint64_t{drawn}) + " most given drawn";
    if (outside > 0) title += ", " + str(std::uint64_t{outside}) + " outside the range";
    svg += label(margin, 24, title, "#000");
    svg += label(margin, height + 44, "grey: the heights; green: the reference pair; blue: the answers' pairs", "#555");
    // Closes the svg element that draw_sight opened; its caller returns straight after.
    return svg + "</svg>\n";
}

}  // namespace

std::string draw_sight(const SightFound& s, const std::vector<std::pair<std::int32_t, std::int32_t>>* answers) {
    const std::int32_t* a = s.a.data();
    const std::int32_t n = s.n, a1 = s.a1, b1 = s.b1, a2 = s.a2, b2 = s.b2;
    Frame f{1, std::max(n, 1), 0, 0};
    // Starting from a real height rather than 0 keeps the frame tight around profiles far from
    // zero. The loop reads up to a[n], so the table must hold n + 1 entries.
    f.low = f.high = n >= 1 ? a[1] : 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        f.low = std::min<std::int64_t>(f.low, a[i]);
        f.high = std::max<std::int64_t>(f.high, a[i]);
    }
    bool in_range = !(b1 <= a1 || a1 <= 0 || b1 > n);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
                      num(height + 60) + "\" viewBox=\"0 0 " + num(width) + " " + num(height + 60) +
                      "\" font-family=\"sans-serif\" font-size=\"13\">\n"
                      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<polyline class=\"heights\" fill=\"none\" stroke=\"#555\" stroke-width=\"1.5\" points=\"";
    // More heights than the picture has columns: each column's lowest and highest, in their order, draw the same.
    const std::int32_t columns = static_cast<std::int32_t>(width - 2 * margin);
    for (std::int32_t i = 1; i <= n;) {
        // Up to 1760 heights get a point each. Beyond that, n = 5504 gives steps of 5504 / 880 =
        // 6, so each group spans 7 positions and adds at most two points.
        std::int32_t last = n <= 2 * columns ? i : std::min<std::int32_t>(n, i + n / columns);
        std::int32_t low = i, high = i;
        for (std::int32_t j = i; j <= last; ++j) {
            if (a[j] < a[low]) low = j;
            if (a[j] > a[high]) high = j;
        }
        // Taking the smaller position first keeps the line running left to right; when both
        // extremes are one position, a single point is enough.
        for (std::int32_t j : {std::min(low, high), std::max(low, high)}) {
            svg += num(f.x(j)) + "," + num(f.y(a[j])) + " ";
            if (low == high) break;
        }
        i = last + 1;
    }
    svg += "\"/>\n";
    if (a2 >= 1 && a2 <= n && b2 >= 1 && b2 <= n) {
        svg += dot(f, a, a2, "#2a2", 5) + dot(f, a, b2, "#2a2", 5);
        svg += label(f.x(a2) + 6, f.y(a[a2]) + 16, "reference " + str(a2), "#2a2");
        svg += label(f.x(b2) + 6, f.y(a[b2]) + 16, "reference " + str(b2), "#2a2");
    }
    if (answers != nullptr) return svg + answers_drawn(s, f, *answers);
    // Where exact arithmetic and the checker's 32-bit arithmetic part ways.
    std::string disagreement;
    if (in_range) {
        svg += "<line x1=\"" + num(f.x(a1)) + "\" y1=\"" + num(f.y(a[a1])) + "\" x2=\"" + num(f.x(b1)) + "\" y2=\"" +
               num(f.y(a[b1])) + "\" stroke=\"#24c\" stroke-width=\"2\"/>\n";
        svg += dot(f, a, a1, "#24c", 4) + dot(f, a, b1, "#24c", 4);
        svg += label(f.x(a1) - 30, f.y(a[a1]) - 10, "answer " + str(a1), "#24c");
        svg += label(f.x(b1) - 30, f.y(a[b1]) - 10, "answer " + str(b1), "#24c");
        std::int64_t left = wide_slope_left(s);
        std::int64_t right = wide_slope_right(s);
        // Reports only a wrap that changes whether the slopes are equal. Products 4294967296 and 0
        // differ exactly but are both 0 in 32 bits, so they are reported.
        if ((left == right) != (wrapped(left) == wrapped(right)))
            disagreement += "a slope product wrapped at 32 bits: exactly " + str(left) + " and " + str(right) +
                            ", but the checker compared " + str(wrapped(left)) + " and " + str(wrapped(right)) + ". ";
        std::int32_t first_exact = 0;
        for (std::int32_t i = a1 + 1; i < b1; ++i) {
            std::int64_t l = wide_sight_left(s, i);
            std::int64_t r = wide_sight_right(s, i);
            // Equality blocks too: a height that just touches the segment counts as blocking.
            bool blocked_exact = l <= r;
            bool blocked_wrapped = wrapped(l) <= wrapped(r);
            if (blocked_exact && first_exact == 0) first_exact = i;
            if (blocked_exact != blocked_wrapped) {
                svg += "<rect x=\"" + num(f.x(i) - 3) + "\" y=\"" + num(margin) + "\" width=\"6\" height=\"" +
                       num(height - 2 * margin) + "\" fill=\"#f90\" opacity=\"0.4\"/>\n";
                // Every differing position gets an orange band, but only the first is put into
                // words. The search works because the slope note does not contain "sight";
                // rewording that note could silence this one.
                if (disagreement.find("sight") == std::string::npos)
                    disagreement += "at position " + str(i) + " a sight product wrapped at 32 bits: the picture shows it " +
                                    (blocked_exact ? "blocking" : "below the segment") + ", the checker's arithmetic " +
                                    (blocked_wrapped ? "blocking" : "below the segment") + ". ";
            }
        }
        // The red line follows the run's own finding, not the exact comparison above, so the two
        // can differ where a product wrapped.
        if (s.why.first_blocked > 0) {
            std::int32_t i = s.why.first_blocked;
            svg += "<line x1=\"" + num(f.x(i)) + "\" y1=\"" + num(margin) + "\" x2=\"" + num(f.x(i)) + "\" y2=\"" +
                   num(height - margin) + "\" stroke=\"#d22\" stroke-dasharray=\"4 3\"/>\n";
            svg += dot(f, a, i, "#d22", 5);
            svg += label(f.x(i) + 6, f.y(a[i]) - 8, "blocks the sight: position " + str(i), "#d22");
        }
    }
    std::string title = std::string(s.result == 10 ? "accepted" : "rejected") + ": pair " + str(a1) + " " + str(b1) +
                        ", reference " + str(a2) + " " + str(b2) + ", n = " + str(n);
    svg += label(margin, 24, title, "#000");
    svg += label(margin, height + 44,
                 "grey: the heights; blue: the answer's segment; green: the reference pair; red: the first position "
                 "that blocks the sight", "#555");
    if (!disagreement.empty())
        svg += label(margin, height + 20, "The picture and the arithmetic disagree: " + disagreement, "#c60");
    svg += "</svg>\n";
    return svg;
}

}  // namespace jury
