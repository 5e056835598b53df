/*
 * Sounds are mixed into one buffer of floats: addTone and addNoise add onto what is already there,
 * growing the buffer with zeros when a sound runs past its end, so layers may overlap and come in
 * any order. Start times and lengths are in seconds, turned into sample counts by one shared
 * helper that treats negatives as zero. The sum may pass full scale while mixing; finish rescales
 * it and fades the ends, so it belongs after the last layer.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

// One RBJ band-pass section (constant peak gain), recomputed as the centre moves.
class BandPass {
public:
    // Changes the coefficients and leaves the remembered samples alone, so the centre can move in
    // mid-burst without restarting the filter. q divides, so it must not be zero.
    void set(double hz, double q) {
        const double w = 2 * std::numbers::pi * hz / SAMPLE_RATE;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        mB0 = alpha / a0;
        mB2 = -alpha / a0;
        mA1 = -2 * std::cos(w) / a0;
        mA2 = (1 - alpha) / a0;
    }
    double process(double x) {
        const double y = mB0 * x + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return y;
    }

private:
    double mB0 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

std::size_t index(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * SAMPLE_RATE);
}

void ensureLength(Samples& out, std::size_t n) {
    if (out.size() < n) out.resize(n, 0.0f);
}

}  // namespace

Samples silence(double seconds) {
    return Samples(index(seconds), 0.0f);
}

void addTone(Samples& out, const Tone& tone) {
    const std::size_t begin = index(tone.start), count = index(tone.length);
    ensureLength(out, begin + count);
    const double fadeOut = 0.01;
    // One running phase per partial: adding a small step for each sample keeps the wave continuous
    // while the pitch moves.
    std::vector<double> phases(tone.partials.size(), 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Progress of the glide, held at 1 once it is over. From 440 to 880 Hz, the halfway point
        // gives 440 * 2^0.5, about 622 Hz.
        const double g = tone.glide > 0 ? std::min(1.0, t / tone.glide) : 1.0;
        // Exponential glide sounds even to the ear.
        const double hz = tone.fromHz * std::pow(tone.toHz / tone.fromHz, g);
        double env = std::min(1.0, t / std::max(tone.attack, 1e-4));
        env *= std::min(1.0, (tone.length - t) / fadeOut);
        double v = 0;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            const Partial& part = tone.partials[p];
            phases[p] += 2 * std::numbers::pi * hz * part.ratio / SAMPLE_RATE;
            v += part.level * std::sin(phases[p]) * std::exp(-t * part.ratio / tone.decay);
        }
        out[begin + i] += static_cast<float>(tone.amplitude * env * v);
    }
}

void addNoise(Samples& out, const NoiseBurst& burst) {
    const std::size_t begin = index(burst.start), count = index(burst.length);
    ensureLength(out, begin + count);
    Noise noise(burst.seed);
    BandPass filter;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double u = t / burst.length;
        // Retuning every 32 samples, about 0.7 ms, saves the trigonometry and the power on the
        // samples between.
        if (i % 32 == 0) filter.set(burst.fromHz * std::pow(burst.toHz / burst.fromHz, u), burst.q);
        const double white = noise.unit() * 2 - 1;
        double env = std::min(1.0, t / std::max(burst.attack, 1e-4));
        const double tail = burst.length - t;
        if (tail < burst.release) env *= tail / burst.release;
        out[begin + i] += static_cast<float>(burst.amplitude * env * filter.process(white) * 3.0);
    }
}

void finish(Samples& samples, double peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // An empty or all-zero buffer has no peak to divide by, so it is not scaled.
    if (loudest > 0) {
        const float k = static_cast<float>(peak) / loudest;
        for (float& s : samples) s *= k;
    }
    const std::size_t fadeIn = std::min(samples.size(), index(0.002));
    const std::size_t fadeOut = std::min(samples.size(), index(0.008));
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

}  // namespace assetgen
