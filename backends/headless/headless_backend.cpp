/*
 * Replays scripted input into a World while a FrameLoop steps it. The scripting calls put entries
 * into a time-ordered list; the loop's before-frame hook runs deliver, which takes the due entries
 * off the front and pushes them into the world's input queue. runFor and runUntil also give the
 * loop a callback that reports the time of the next entry. The audio device is swapped for a
 * recording one in the constructor and put back in the destructor.
 */
#include "backends/headless/headless_backend.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_root.h"

namespace backends {

using namespace engine;

HeadlessBackend::HeadlessBackend(World& world, Vec2 screen) : mWorld(world), mLoop(world) {
    UIRoot::setScreenSize(screen);
    auto audio = std::make_unique<RecordingAudioDevice>();
    // The plain pointer is taken before ownership moves to setAudioDevice, so audio() works only
    // while that device is alive.
    mAudio = audio.get();
    mPreviousAudio = setAudioDevice(std::move(audio));
    mLoop.setBeforeFrame([this](double t) { deliver(t); });
}

HeadlessBackend::~HeadlessBackend() {
    // Each backend puts back the device it found, so overlapping backends must be destroyed in
    // reverse order of creation.
    setAudioDevice(std::move(mPreviousAudio));
}

void HeadlessBackend::insert(const Scripted& s) {
    // upper_bound places a new entry after those of equal time: with 1.0, 1.0, 2.0 queued, another
    // 1.0 goes in third. A press and release scripted for the same moment thus keep their call
    // order.
    auto at = std::upper_bound(mScript.begin(), mScript.end(), s.time,
                               [](double t, const Scripted& e) { return t < e.time; });
    mScript.insert(at, s);
}

void HeadlessBackend::add(double time, PointerAction action, int pointerId, Vec2 screen) {
    insert(Scripted{time, false, PointerEvent{pointerId, action, screen, {}, {}}, std::nullopt});
}

void HeadlessBackend::press(double time, int pointerId, Vec2 screen) {
    add(time, PointerAction::Press, pointerId, screen);
}
void HeadlessBackend::move(double time, int pointerId, Vec2 screen) {
    add(time, PointerAction::Move, pointerId, screen);
}
void HeadlessBackend::release(double time, int pointerId, Vec2 screen) {
    add(time, PointerAction::Release, pointerId, screen);
}

void HeadlessBackend::backKey(double time) {
    insert(Scripted{time, true, {}, std::nullopt});
}

void HeadlessBackend::key(double time, Key key) {
    insert(Scripted{time, false, {}, key});
}

void HeadlessBackend::text(double time, std::string typed) {
    insert(Scripted{time, false, {}, std::nullopt, std::move(typed)});
}

void HeadlessBackend::drag(double time, int pointerId, Vec2 from, Vec2 to, double seconds, int steps) {
    // Zero or negative steps become one, which also keeps the division below from dividing by
    // zero.
    steps = std::max(steps, 1);
    press(time, pointerId, from);
    for (int i = 1; i <= steps; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(steps);
        // The moves fill the first nine tenths of the time, so the last one reaches `to` before
        // the release. With 0.2 seconds and 4 steps they fall at 0.045, 0.09, 0.135 and 0.18 after
        // the start.
        move(time + seconds * k * 0.9, pointerId, from + (to - from) * k);
    }
    release(time + seconds, pointerId, to);
}

// Moves every scripted event due by this frame into the world's input queue, with move deltas.
void HeadlessBackend::deliver(double frameTime) {
    std::size_t n = 0;
    while (n < mScript.size() && isDue(mScript[n].time, frameTime)) {
        Scripted& s = mScript[n++];
        if (s.back) {
            mWorld.input().pushBackKey();
            continue;
        }
        if (s.key) {
            mWorld.input().pushKey(*s.key);
            continue;
        }
        if (s.text) {
            mWorld.input().pushText(*s.text);
            continue;
        }
        PointerEvent e = s.event;
        auto last = std::find_if(mLastPos.begin(), mLastPos.end(),
                                 [&](const auto& p) { return p.first == e.pointerId; });
        // A pointer's first event is measured from its own position, so even a move without a
        // press before it gets a zero delta.
        if (last == mLastPos.end()) {
            mLastPos.emplace_back(e.pointerId, e.screen);
            last = mLastPos.end() - 1;
        }
        e.delta = e.action == PointerAction::Move ? e.screen - last->second : Vec2{};
        // Stored for presses and releases too: after a press at (10, 10), a move to (14, 10) has
        // delta (4, 0), wherever the pointer was before.
        last->second = e.screen;
        mWorld.input().pushPointer(e);
    }
    // Delivered entries go in one erase after the loop, which keeps the indices and the reference
    // `s` valid while it runs.
    mScript.erase(mScript.begin(), mScript.begin() + static_cast<std::ptrdiff_t>(n));
}

std::optional<double> HeadlessBackend::nextScripted() const {
    if (mScript.empty()) return std::nullopt;
    return mScript.front().time;
}

void HeadlessBackend::runFor(double seconds, StepMode mode) {
    mLoop.runFor(seconds, mode, [this] { return nextScripted(); });
}

bool HeadlessBackend::runUntil(const std::function<bool()>& done, double maxSeconds, StepMode mode) {
    return mLoop.runUntil(done, maxSeconds, mode, [this] { return nextScripted(); });
}

}  // namespace backends
