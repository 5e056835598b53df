#pragma once
// A backend that draws nothing: the world runs on engine time stepped by hand, input comes from a
// script of timed pointer and key events, and sounds are recorded instead of played.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/audio/audio.h"
#include "engine/core/vec.h"
#include "engine/input/input.h"

namespace engine {
class World;
}

namespace backends {

class HeadlessBackend {
public:
    // Installs a recording audio device for its lifetime and sets the UI screen size.
    explicit HeadlessBackend(engine::World& world, engine::Vec2 screen = {1280, 720});
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Scripted input at engine times (seconds); delivered to the first frame at or after that time.
    void press(double time, int pointerId, engine::Vec2 screen);
    void move(double time, int pointerId, engine::Vec2 screen);
    void release(double time, int pointerId, engine::Vec2 screen);
    void backKey(double time);
    // A key other than the back key going down (arrows, Enter, Space, digits).
    void key(double time, engine::Key key);
    // Text typed (or pasted) while text input is on.
    void text(double time, std::string typed);
    // Press at `from`, move in `steps` moves to `to`, release there, spread over `seconds` from `time`.
    void drag(double time, int pointerId, engine::Vec2 from, engine::Vec2 to, double seconds = 0.2,
              int steps = 4);
    bool inputPending() const { return !mScript.empty(); }

    void runFor(double seconds, engine::StepMode mode = engine::StepMode::Jump);
    bool runUntil(const std::function<bool()>& done, double maxSeconds,
                  engine::StepMode mode = engine::StepMode::Jump);

    engine::FrameLoop& loop() { return mLoop; }
    engine::RecordingAudioDevice& audio() { return *mAudio; }

private:
    struct Scripted {
        double time;
        bool back;
        engine::PointerEvent event;
        std::optional<engine::Key> key;
        std::optional<std::string> text = std::nullopt;
    };
    void insert(const Scripted& s);
    void add(double time, engine::PointerAction action, int pointerId, engine::Vec2 screen);
    void deliver(double frameTime);
    std::optional<double> nextScripted() const;

    engine::World& mWorld;
    engine::FrameLoop mLoop;
    std::vector<Scripted> mScript;  // kept sorted by time, stable
    std::vector<std::pair<int, engine::Vec2>> mLastPos;
    engine::RecordingAudioDevice* mAudio;
    std::unique_ptr<engine::AudioDevice> mPreviousAudio;
};

}  // namespace backends
