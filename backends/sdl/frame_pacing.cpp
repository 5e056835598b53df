/*
 * Works out wake-up times and clock-step limits as plain arithmetic on seconds, with infinity
 * standing for a time that never comes.
 */
#include "backends/sdl/frame_pacing.h"

#include <algorithm>
#include <cmath>

#include "engine/time/clock.h"

namespace backends::sdl {

double nextFrameTime(const PacingState& s) {
    // With the initial lastFrame of minus infinity this is just now, so the first frame does not
    // wait.
    double earliest = std::max(s.now, s.lastFrame + s.minInterval);
    if (s.mustDraw || s.moving || s.drawingFixedFrames) return earliest;
    if (!s.untilNextEvent) return NEVER;
    return std::max(earliest, s.now + std::max(0.0, *s.untilNextEvent));
}

double maxClockStep(double lastFrame, double plannedWake, double defaultMaxStep) {
    if (!std::isfinite(plannedWake) || !std::isfinite(lastFrame)) return defaultMaxStep;
    return std::max(defaultMaxStep, plannedWake - lastFrame + engine::FIXED_FRAME_SECONDS);
}

}  // namespace backends::sdl
