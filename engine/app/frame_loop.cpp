/*
 * Drives the world's clock and frames in three ways: one grid frame at a time, by jumps to the
 * frame of the next due event, or by elapsed wall time. Every step goes through run(), which calls
 * the before-frame hook ahead of the world. The two grid steps then set the clock's grid frame,
 * which the wall-time step does not.
 */
#include "engine/app/frame_loop.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {
double gridTimeAtOrAfter(double t) {
    return static_cast<double>(Clock::gridFrameAtOrAfter(t)) / FIXED_FRAME_RATE;
}
}  // namespace

void FrameLoop::run(double time) {
    if (mBeforeFrame) mBeforeFrame(time);
    mWorld.runFrame(time);
}

void FrameLoop::stepFixed() {
    Clock& c = mWorld.clock();
    // The half frame stops a clock already on the grid from picking its own frame again: from
    // frame 10 it leads to 11.
    uint64_t next = Clock::gridFrameAtOrAfter(c.now() + FIXED_FRAME_SECONDS * 0.5);
    run(static_cast<double>(next) / FIXED_FRAME_RATE);
    c.setGridFrame(next);
}

bool FrameLoop::stepJump(double limit) {
    Clock& c = mWorld.clock();
    std::optional<double> due = mWorld.nextEventTime();
    uint64_t nextFrame = Clock::gridFrameAtOrAfter(c.now() + FIXED_FRAME_SECONDS * 0.5);
    // Never below the next frame, so each call advances even if the limit has passed. With next
    // frame 11 and limit 20, an event due at 14 runs 14 and returns true; one due at 30 runs 20
    // and returns false.
    uint64_t limitFrame = std::max(Clock::gridFrameAtOrBefore(limit), nextFrame);
    uint64_t target = due ? std::max(nextFrame, Clock::gridFrameAtOrAfter(*due)) : limitFrame;
    bool hit = due.has_value() && target <= limitFrame;
    target = std::min(target, limitFrame);
    if (target < nextFrame) return false;
    run(static_cast<double>(target) / FIXED_FRAME_RATE);
    c.setGridFrame(target);
    return hit;
}

void FrameLoop::runFor(double seconds, StepMode mode,
                       const std::function<std::optional<double>()>& extraEvent) {
    double end = mWorld.now() + seconds;
    // Every grid frame with a time in (now, end] runs; the clock stops on the last of them.
    while (static_cast<double>(Clock::gridFrameAtOrAfter(mWorld.now() + FIXED_FRAME_SECONDS * 0.5)) /
               FIXED_FRAME_RATE <=
           end + TIME_EPSILON) {
        if (mode == StepMode::Fixed) {
            stepFixed();
            continue;
        }
        double limit = end;
        // Rounded up to the grid because stepJump() rounds its limit down, which would stop a
        // frame short of the extra event.
        if (extraEvent)
            if (auto t = extraEvent(); t && *t < limit) limit = std::max(gridTimeAtOrAfter(*t), mWorld.now());
        stepJump(limit);
    }
}

bool FrameLoop::runUntil(const std::function<bool()>& done, double maxSeconds, StepMode mode,
                         const std::function<std::optional<double>()>& extraEvent) {
    double end = mWorld.now() + maxSeconds;
    while (!done()) {
        // Tested after done(), so a condition met by the last step still counts as success.
        if (mWorld.now() + TIME_EPSILON >= end) return false;
        if (mode == StepMode::Fixed) {
            stepFixed();
        } else {
            double limit = end;
            if (extraEvent)
                if (auto t = extraEvent(); t && *t < limit)
                    limit = std::max(gridTimeAtOrAfter(*t), mWorld.now());
            stepJump(limit);
        }
    }
    return true;
}

void FrameLoop::stepRealTime(double wallSeconds, double maxStep) {
    // The first call advances nothing, nor does a wall clock that went backwards. With maxStep
    // 0.1, a 3 second stall advances 0.1 and the rest is dropped.
    double step = mLastWall ? std::clamp(wallSeconds - *mLastWall, 0.0, std::max(maxStep, 0.0)) : 0.0;
    mLastWall = wallSeconds;
    run(mWorld.now() + step);
}

std::optional<double> FrameLoop::realTimeUntilNextEvent() const {
    std::optional<double> due = mWorld.nextEventTime();
    if (!due) return std::nullopt;
    return std::max(0.0, *due - mWorld.now());
}

}  // namespace engine
