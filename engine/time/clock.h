#pragma once
// The engine clock: simulated seconds and a frame counter. Stepped modes keep time on the 1/60 s
// frame grid (time = frame / 60), so a run that skips idle frames lands on the same instants as one
// that steps every frame.

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr double FIXED_FRAME_RATE = 60.0;
inline constexpr double FIXED_FRAME_SECONDS = 1.0 / FIXED_FRAME_RATE;
// Due times within this much of the clock count as reached (float waits like 0.1 s do not sit
// exactly on the frame grid).
inline constexpr double TIME_EPSILON = 1e-6;

class Clock {
public:
    double now() const { return mNow; }
    // Seconds since the previous frame (0 on the first frame).
    float deltaTime() const { return static_cast<float>(mDelta); }
    uint64_t frame() const { return mFrame; }

    // Moves to the next frame at the given time (never backwards).
    void advanceTo(double time) {
        if (time < mNow) time = mNow;
        mDelta = time - mNow;
        mNow = time;
        ++mFrame;
    }
    // Stepped modes number frames by their place on the 1/60 s grid.
    void setGridFrame(uint64_t k) { mFrame = k; }
    // The last grid frame index whose time is at or before t.
    // Both work on the integer conversion rather than floor/ceil (library calls on baseline x86-64):
    // for a positive x below 2^53, truncation is floor, and a whole x is its own ceiling. The signed
    // conversion is one instruction where the unsigned one branches.
    static uint64_t gridFrameAtOrBefore(double t) {
        if (t <= 0) return 0;
        const double x = t * FIXED_FRAME_RATE + TIME_EPSILON * FIXED_FRAME_RATE;
        return static_cast<uint64_t>(static_cast<int64_t>(x));
    }
    // The first grid frame index whose time is at or after t.
    static uint64_t gridFrameAtOrAfter(double t) {
        if (t <= 0) return 0;
        const double x = t * FIXED_FRAME_RATE - TIME_EPSILON * FIXED_FRAME_RATE;
        if (!(x > 0)) return 0;  // just above 0: the ceiling is 0 (or -0)
        const auto whole = static_cast<int64_t>(x);
        return static_cast<uint64_t>(static_cast<double>(whole) < x ? whole + 1 : whole);
    }

private:
    double mNow = 0;
    double mDelta = 0;
    uint64_t mFrame = 0;
};

inline bool isDue(double due, double now) {
    return due <= now + TIME_EPSILON;
}

}  // namespace engine
