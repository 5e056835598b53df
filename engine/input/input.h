#pragma once
// Raw input as the backends deliver it: pointer press, release and move with a pointer id (mouse is
// pointer 0, touches their own ids) in screen pixels with y down, and the back key (Escape on desktop).
// Events queue until the frame's input phase; the back key reads as down for that one frame.

#include <cstdint>
#include <vector>

#include "engine/core/vec.h"

namespace engine {

enum class PointerAction { Press, Release, Move };

struct PointerEvent {
    int pointerId = 0;
    PointerAction action = PointerAction::Move;
    Vec2 screen{};  // pixels, origin top-left, y down
    Vec2 delta{};   // for moves: pixels since the previous event of this pointer
    Vec3 world{};   // filled in by the UI: the point in UI world units under the pointer
};

class Input {
public:
    void pushPointer(const PointerEvent& e) { mQueued.push_back(e); }
    void pushBackKey() { mBackQueued = true; }

    // Frame phase: moves the queue into this frame.
    void beginFrame() {
        mFrameEvents.clear();
        mFrameEvents.swap(mQueued);
        mBackDown = mBackQueued;
        mBackQueued = false;
    }
    const std::vector<PointerEvent>& frameEvents() const { return mFrameEvents; }
    // The back key went down this frame.
    bool backKeyDown() const { return mBackDown; }
    bool hasQueued() const { return !mQueued.empty() || mBackQueued; }

private:
    std::vector<PointerEvent> mQueued;
    std::vector<PointerEvent> mFrameEvents;
    bool mBackQueued = false;
    bool mBackDown = false;
};

}  // namespace engine
