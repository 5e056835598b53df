#pragma once
// Procedural textures written pixel by pixel: felt, wood grain and the noise they are built from.

#include <cstdint>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// Smooth value noise in [0, 1) on a unit lattice, and its sum over octaves (also in [0, 1)).
double valueNoise(double x, double y, std::uint32_t seed);
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);

// Fills the whole canvas with felt: the base colour with soft mottling and fine fibre grain.
void paintFelt(Canvas& canvas, Rgba base, double mottle, double grain, std::uint32_t seed);

// Fills the whole canvas with horizontal planks of wood with grain, knots of tone and seams.
void paintWood(Canvas& canvas, Rgba light, Rgba dark, double plankHeight, std::uint32_t seed);

// Darkens the edges: a radial fade from clear in the middle to `edge` in the corners.
void paintVignette(Canvas& canvas, Rgba edge, double innerFraction);

}  // namespace assetgen
