/*
 * Synthesises short game sounds by layering noise bursts and tones into a sample buffer. An effect
 * starts from silence of a fixed length, has its layers mixed in at their start times and goes
 * through finish before it is returned. Start times and lengths are in seconds, and the layers are
 * laid out to end within the buffer. The slot number given to the last function picks the effect,
 * and the buffer is built anew on each call.
 */
#include "tools/assetgen/sound_effects.h"

namespace assetgen {

namespace {

// The noise carries the sound; a quiet tone of 0.03 s under its first half gives the flick some
// body. Both start at 0, so they are heard as one event.
Samples dealFlick() {
    Samples s = silence(0.09);
    addNoise(s, {.start = 0,
                 .length = 0.07,
                 .fromHz = 2600,
                 .toHz = 4400,
                 .q = 1.2,
                 .amplitude = 0.6,
                 .attack = 0.002,
                 .release = 0.055,
                 .seed = 11});
    addTone(s, {.start = 0,
                .fromHz = 900,
                .toHz = 700,
                .glide = 0.01,
                .amplitude = 0.12,
                .attack = 0.001,
                .decay = 0.012,
                .length = 0.03});
    finish(s, 0.5);
    return s;
}

// The tone drops from 1500 to 900 Hz within 0.035 s, half of its length. The 6 ms noise burst at
// the very start sharpens the attack.
Samples click() {
    Samples s = silence(0.08);
    addTone(s, {.start = 0,
                .fromHz = 1500,
                .toHz = 900,
                .glide = 0.035,
                .amplitude = 0.6,
                .attack = 0.001,
                .decay = 0.03,
                .length = 0.07,
                .partials = {{1, 1}, {2, 0.2}}});
    addNoise(s, {.start = 0,
                 .length = 0.006,
                 .fromHz = 5000,
                 .toHz = 5000,
                 .q = 0.7,
                 .amplitude = 0.3,
                 .attack = 0.0005,
                 .release = 0.004,
                 .seed = 3});
    finish(s, 0.55);
    return s;
}

Samples cardThrow() {
    Samples s = silence(0.26);
    // A rising whoosh through the air, then the slap on the cloth.
    addNoise(s, {.start = 0,
                 .length = 0.12,
                 .fromHz = 700,
                 .toHz = 2600,
                 .q = 1.5,
                 .amplitude = 0.35,
                 .attack = 0.08,
                 .release = 0.04,
                 .seed = 5});
    // The slap starts 0.01 s before the whoosh ends, so no silence falls between them. The low
    // tone below shares this start time; move both together to keep them one impact.
    addNoise(s, {.start = 0.11,
                 .length = 0.08,
                 .fromHz = 1900,
                 .toHz = 1200,
                 .q = 0.8,
                 .amplitude = 0.7,
                 .attack = 0.001,
                 .release = 0.07,
                 .seed = 7});
    addTone(s, {.start = 0.11,
                .fromHz = 180,
                .toHz = 120,
                .glide = 0.05,
                .amplitude = 0.35,
                .attack = 0.001,
                .decay = 0.04,
                .length = 0.12});
    finish(s, 0.7);
    return s;
}

Samples sweep() {
    Samples s = silence(0.36);
    // The long attack and release make this a swell rather than a hit, while the falling frequency
    // makes it sound like something coming to rest.
    addNoise(s, {.start = 0,
                 .length = 0.3,
                 .fromHz = 3200,
                 .toHz = 900,
                 .q = 1.1,
                 .amplitude = 0.4,
                 .attack = 0.12,
                 .release = 0.16,
                 .seed = 9});
    // Cards brushing past each other: little grains over the sweep.
    for (int i = 0; i < 8; ++i) {
        // Grains start 0.03 s apart and last 0.025 s, so they stay separate. The last one starts
        // at 0.24 and ends at 0.265, inside the sweep's 0.3 s.
        addNoise(s, {.start = 0.03 + i * 0.03,
                     .length = 0.025,
                     .fromHz = 3800,
                     .toHz = 2800,
                     .q = 1.4,
                     .amplitude = 0.25 * (1.0 - i / 10.0),
                     .attack = 0.001,
                     .release = 0.02,
                     .seed = 20u + static_cast<std::uint32_t>(i)});
    }
    finish(s, 0.6);
    return s;
}

// Returns a layer of its own that has not been through finish; the caller mixes several and
// finishes the sum. Equal start and end frequencies hold the pitch steady. The last partial, 4.2,
// is not a whole multiple of the first, which lends the note a metallic colour.
Samples bell(double start, double hz, double decay, double length) {
    Samples s;
    addTone(s, {.start = start,
                .fromHz = hz,
                .toHz = hz,
                .amplitude = 0.5,
                .attack = 0.003,
                .decay = decay,
                .length = length,
                .partials = {{1, 1}, {2, 0.35}, {3, 0.12}, {4.2, 0.05}}});
    return s;
}

// Adds sample by sample from the start of both buffers. A shorter out is first lengthened with
// zeros, so no tail of in is lost; a shorter in leaves the rest of out as it was. The sum is not
// limited here.
void mixInto(Samples& out, const Samples& in) {
    if (out.size() < in.size()) out.resize(in.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i) out[i] += in[i];
}

Samples winChime() {
    Samples s = silence(1.3);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    // Every note rings on to the end of the sound, so none is cut while still audible.
    for (int i = 0; i < 4; ++i) {
        const double start = i * 0.11;
        // The length is what remains of the 1.3 s: the fourth note starts at 0.33 and lasts 0.97.
        // It also decays more slowly, so the top note lingers.
        mixInto(s, bell(start, notes[i], i == 3 ? 0.45 : 0.3, 1.3 - start));
    }
    finish(s, 0.6);
    return s;
}

Samples turnDing() {
    Samples s = silence(0.6);
    addTone(s, {.start = 0,
                .fromHz = 783.99,
                .toHz = 783.99,
                .amplitude = 0.5,
                .attack = 0.002,
                .decay = 0.18,
                .length = 0.6,
                .partials = {{1, 1}, {4, 0.2}}});
    // The second note enters at 0.13 while the first still rings, and 0.13 + 0.47 brings both to
    // the same end at 0.6.
    addTone(s, {.start = 0.13,
                .fromHz = 1046.5,
                .toHz = 1046.5,
                .amplitude = 0.5,
                .attack = 0.002,
                .decay = 0.2,
                .length = 0.47,
                .partials = {{1, 1}, {4, 0.2}}});
    finish(s, 0.5);
    return s;
}

}  // namespace

// Slot 5 is served by the default branch, and so is any number outside the table, without an
// error. A new slot needs its own case, or it will sound like the turn ding.
Samples makeSoundEffect(int slot) {
    switch (slot) {
        case 0:
            return dealFlick();
        case 1:
            return click();
        case 2:
            return cardThrow();
        case 3:
            return sweep();
        case 4:
            return winChime();
        default:
            return turnDing();
    }
}

}  // namespace assetgen
