#pragma once
// Small sound synthesis kit: tones with glides and partials, filtered noise bursts, envelopes.

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 44100;

using Samples = std::vector<float>;

Samples silence(double seconds);

// A decaying tone starting at `start` seconds: the pitch glides from `fromHz` to `toHz` over
// `glide` seconds; amplitude rises over `attack` and decays with time constant `decay`.
// `partials` are (frequency ratio, relative level) pairs; higher ones decay faster.
struct Partial {
    double ratio = 1;
    double level = 1;
};
struct Tone {
    double start = 0;
    double fromHz = 440, toHz = 440, glide = 0;
    double amplitude = 0.5;
    double attack = 0.002, decay = 0.2;
    double length = 0.5;  // the tone is cut (with a short fade) after this many seconds
    std::vector<Partial> partials = {{1, 1}};
};
void addTone(Samples& out, const Tone& tone);

// Band-passed noise: the centre frequency sweeps from `fromHz` to `toHz` over the burst; the
// envelope rises over `attack` and falls over `release` (both fractions of the length are fine).
struct NoiseBurst {
    double start = 0, length = 0.1;
    double fromHz = 2000, toHz = 2000, q = 1;
    double amplitude = 0.5;
    double attack = 0.002, release = 0.05;
    std::uint32_t seed = 1;
};
void addNoise(Samples& out, const NoiseBurst& burst);

// Scales so the loudest sample has magnitude `peak` (< 1, so nothing clips) and fades both ends
// to zero so the sound starts and stops without a click.
void finish(Samples& samples, double peak);

}  // namespace assetgen
