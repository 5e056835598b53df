#include "backends/sdl/radial_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace backends::sdl {

namespace {
// The point of the square's edge seen from the centre at `turn` of a full turn, clockwise from the top.
engine::Vec2 edgePoint(double turn) {
    double a = turn * 2.0 * std::numbers::pi;
    double x = std::sin(a), y = std::cos(a);
    double k = 0.5 / std::max(std::abs(x), std::abs(y));
    return {static_cast<float>(x * k), static_cast<float>(y * k)};
}
}  // namespace

std::vector<engine::Vec2> radialFillPolygon(float fillAmount) {
    if (!(fillAmount > 0)) return {};
    double end = std::min(1.0, static_cast<double>(fillAmount));
    std::vector<engine::Vec2> points{{0, 0}, {0, 0.5f}};
    // The corners lie at 1/8, 3/8, 5/8 and 7/8 of a turn; each one passed is a vertex of the outline.
    for (double corner = 0.125; corner < end; corner += 0.25) points.push_back(edgePoint(corner));
    points.push_back(edgePoint(end));
    return points;
}

}  // namespace backends::sdl
