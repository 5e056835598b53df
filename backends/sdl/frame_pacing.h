#pragma once
// When the desktop loop runs its next frame. While something moves (a tween, a routine waiting one
// frame), input arrived, or a fixed number of frames is being drawn, frames come at most every
// minInterval; otherwise the loop sleeps until the next due event (a delayed call, a routine's wake-up,
// a delayed tween's start) or, with none, until input arrives. Never a busy loop.

#include <limits>
#include <optional>

namespace backends::sdl {

inline constexpr double NEVER = std::numeric_limits<double>::infinity();

struct PacingState {
    double now = 0;                 // wall seconds
    double lastFrame = -NEVER;      // wall seconds at which the previous frame ran
    double minInterval = 1 / 60.0;  // the frame-rate cap
    bool mustDraw = false;          // input, a resize or an exposed window since the last frame
    bool moving = false;            // something animates
    bool drawingFixedFrames = false;
    std::optional<double> untilNextEvent;  // engine seconds to the next due event
};

// Wall time of the next frame; NEVER means: sleep until input arrives.
double nextFrameTime(const PacingState& s);

// The longest clock step to allow for a frame at `frameTime` after one at `lastFrame` when the loop
// had planned to wake at `plannedWake`: a planned sleep is stepped over in one go so its due event
// fires; an unplanned stall is clamped as usual.
double maxClockStep(double lastFrame, double plannedWake, double defaultMaxStep);

}  // namespace backends::sdl
