// The picture of a task 4 or 3 check: the start above the target, each
// element coloured by what one optimal answer does with it (taken to the
// front, kept in the run that never moves, taken to the back), and an
// answer's moves beneath. A long sequence is drawn in columns, each the
// colour most of its elements have (green where one is kept), so the
// picture stays small.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "movecheck_check.h"
#include "text.h"

namespace jury {

namespace {

constexpr double width = 960, left = 110, right = 20, row = 34;
constexpr std::size_t labelled = 40;  // up to this many elements, each its own box with its number

enum Role : unsigned char { front, kept, back, other, roles };
const char* const role_name[roles] = {"front", "kept", "back", "other"};
const char* const role_colour[roles] = {"#e80", "#2a2", "#73c", "#bbb"};

std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string label(double x, double y, const std::string& text, const char* colour, const char* anchor = "start") {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" fill=\"" + colour + "\" text-anchor=\"" + anchor + "\">" +
           markup(clamp(text, 400)) + "</text>\n";
}

// One row: the role of each of its n places (positions 1..n), drawn at `y`.
std::string bar(const std::vector<Role>& place, const std::uint16_t* values, double y, const char* name) {
    const std::size_t n = place.size();
    const double span = width - left - right;
    std::string svg = "<g class=\"" + std::string(name) + "\">\n" + label(left - 8, y + row / 2 + 5, name, "#000", "end");
    if (n == 0) return svg + "</g>\n";
    const std::size_t columns = std::min<std::size_t>(n, static_cast<std::size_t>(span));
    std::size_t first = 0;
    Role drawn = roles;
    auto flush = [&](std::size_t to) {
        if (drawn == roles) return;
        const double x0 = left + span * static_cast<double>(first) / static_cast<double>(columns);
        const double x1 = left + span * static_cast<double>(to) / static_cast<double>(columns);
        svg += "<rect class=\"" + std::string(role_name[drawn]) + "\" x=\"" + num(x0) + "\" y=\"" + num(y) + "\" width=\"" +
               num(std::max(1.5, x1 - x0 - (n <= labelled ? 2 : 0))) + "\" height=\"" + num(row - 8) + "\" fill=\"" +
               role_colour[drawn] + "\"/>\n";
    };
    for (std::size_t c = 0; c < columns; ++c) {
        std::size_t count[roles] = {0, 0, 0, 0};
        for (std::size_t i = c * n / columns; i < (c + 1) * n / columns; ++i) ++count[place[i]];
        // The kept run is the few that never move: a column that holds one of them shows it.
        Role most = count[kept] > 0 ? kept : static_cast<Role>(std::max_element(count, count + roles) - count);
        if (most != drawn || n <= labelled) {
            flush(c);
            first = c;
            drawn = most;
        }
    }
    flush(columns);
    if (n <= labelled && values != nullptr)
        for (std::size_t i = 0; i < n; ++i)
            svg += label(left + span * (static_cast<double>(i) + 0.5) / static_cast<double>(n) - 1, y + row / 2 + 1,
                         str(unsigned{values[i]}), "#fff", "middle");
    return svg + "</g>\n";
}

}  // namespace

std::string draw_moves(const MovesPicture& p) {
    const std::uint16_t* start = p.start;
    const std::uint16_t* target = p.target;
    const std::uint16_t n = p.n;
    const moves::Fewest& f = *p.fewest;
    const Shown* answer = p.answer;
    const std::string& title = p.title;
    // The role of each element, by its place in the target.
    std::vector<Role> of(moves::max_element + 1, other);
    if (f.reachable)
        for (std::uint16_t i = 1; i <= n; ++i)
            of[target[i]] = i < f.kept_first ? front : i <= f.kept_last ? kept : back;
    std::vector<Role> start_roles(n), target_roles(n);
    for (std::uint16_t i = 1; i <= n; ++i) {
        start_roles[i - 1] = start[i] <= moves::max_element ? of[start[i]] : other;
        target_roles[i - 1] = target[i] <= moves::max_element ? of[target[i]] : other;
    }
    const double top = 40;
    const double total = top + row * (answer != nullptr ? 5 : 3) + 40;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"moves\" width=\"" + num(width) + "\" height=\"" +
                      num(total) + "\" viewBox=\"0 0 " + num(width) + " " + num(total) +
                      "\" font-family=\"sans-serif\" font-size=\"13\">\n"
                      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += label(10, 24, title, "#000");
    svg += bar(start_roles, start + 1, top, "start");
    svg += bar(target_roles, target + 1, top + row * 1.5, "target");
    // The kept run joined from where it stands in the start to where it stands in the target.
    if (f.reachable && n <= labelled) {
        const double span = width - left - right;
        std::vector<std::uint16_t> at(moves::max_element + 1, 0);
        for (std::uint16_t i = 1; i <= n; ++i) at[start[i]] = i;
        for (std::uint16_t i = f.kept_first; i <= f.kept_last && i >= 1; ++i) {
            const double x0 = left + span * (at[target[i]] - 0.5) / n, x1 = left + span * (i - 0.5) / n;
            svg += "<line class=\"keeps\" x1=\"" + num(x0) + "\" y1=\"" + num(top + row - 8) + "\" x2=\"" + num(x1) +
                   "\" y2=\"" + num(top + row * 1.5) + "\" stroke=\"#2a2\"/>\n";
        }
    }
    if (answer != nullptr) {
        // The answer's moves beneath the target, each at the target's place of its element.
        std::vector<std::uint16_t> place(moves::max_element + 1, 0);
        for (std::uint16_t i = 1; i <= n; ++i)
            if (target[i] <= moves::max_element) place[target[i]] = i;
        std::vector<Role> moved(n, other);
        auto mark = [&](const std::uint16_t* list, std::uint32_t count, Role role) {
            for (std::uint32_t k = 0; k < count; ++k)
                if (list[k] <= moves::max_element && place[list[k]] != 0) moved[place[list[k]] - 1] = role;
        };
        mark(answer->front, answer->front_count, front);
        mark(answer->back, answer->back_count, back);
        svg += bar(moved, nullptr, top + row * 3, "answer");
        svg += label(left, top + row * 4 + 4,
                     "the answer: " + str(answer->front_count) + " front moves and " + str(answer->back_count) +
                         " back moves, under their elements in the target",
                     "#333");
    }
    svg += label(10, total - 12,
                 "orange: taken to the front; green: the run the fewest moves keep; purple: taken to the back; grey: "
                 "neither (or no fewest count)",
                 "#555");
    return svg + "</svg>\n";
}

}  // namespace jury
