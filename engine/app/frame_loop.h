#pragma once
// Ways to drive the world's frames:
//   - real time (the desktop): each frame at the wall-clock time, with a long stall clamped;
//   - fixed steps: one frame every 1/60 s of engine time;
//   - jump: straight to the next grid frame at which something is due (a delayed call, a routine
//     wake-up, a one-frame wait, a tween's start or end, scripted input). Frames in which nothing is
//     due are skipped; because tweens are functions of time, the state after a jump equals the state
//     after stepping through every frame.

#include <functional>
#include <optional>

namespace engine {

class World;

enum class StepMode { Fixed, Jump };

class FrameLoop {
public:
    explicit FrameLoop(World& world) : mWorld(world) {}

    // One fixed frame.
    void stepFixed();
    // Jumps to the next frame with due work, but not past `limit` (engine seconds); at the limit it
    // runs one frame there. Returns false when nothing is due before the limit (the clock then stands
    // at the limit).
    bool stepJump(double limit);
    // Runs frames until engine time reaches now + seconds. `extraEvent` reports the next external
    // event (scripted input) so jumps stop there too.
    void runFor(double seconds, StepMode mode, const std::function<std::optional<double>()>& extraEvent = {});
    // Runs until `done` returns true or `maxSeconds` of engine time pass; true when done.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, StepMode mode,
                  const std::function<std::optional<double>()>& extraEvent = {});

    // Real time: the frame for a wall-clock reading (seconds since start); stalls longer than
    // maxStep (MAX_REAL_STEP by default) count as maxStep so timers do not all fire at once after a
    // pause. A backend that slept on purpose until the next due event passes a larger maxStep (the
    // planned sleep) so that event is reached in this one step.
    static constexpr double MAX_REAL_STEP = 0.1;
    void stepRealTime(double wallSeconds, double maxStep = MAX_REAL_STEP);
    // Seconds of wall time until the next due event, for a backend that sleeps while idle.
    std::optional<double> realTimeUntilNextEvent() const;

    // Called with each frame's time just before the frame runs (scripted input is delivered here).
    void setBeforeFrame(std::function<void(double)> fn) { mBeforeFrame = std::move(fn); }

private:
    void run(double time);
    World& mWorld;
    std::optional<double> mLastWall;
    std::function<void(double)> mBeforeFrame;
};

}  // namespace engine
