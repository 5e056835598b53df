#pragma once
// The visible part of a radially filled picture: a polygon in the picture's unit square (x and y in
// -0.5..0.5, y up, centre at the origin) that starts at the centre and the top edge's middle and
// sweeps clockwise round the square's edge to `fillAmount` of a full turn. Drawn as a triangle fan
// from the first point.

#include <vector>

#include "engine/core/vec.h"

namespace backends::sdl {

// Empty for fillAmount <= 0; the whole square (centre, then the edge round to the top again) for 1.
std::vector<engine::Vec2> radialFillPolygon(float fillAmount);

}  // namespace backends::sdl
