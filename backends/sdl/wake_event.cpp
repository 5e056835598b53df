/*
 * Keeps at most one wake-up event in flight: wake() sets the queued flag when the push succeeds,
 * take() clears it, and close() bars further pushes. One mutex guards both flags, since wake() may
 * run on another thread.
 */
#include "backends/sdl/wake_event.h"

namespace backends::sdl {

std::shared_ptr<WakeEvent> WakeEvent::open() {
    Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return nullptr;
    return std::make_shared<WakeEvent>(type);
}

void WakeEvent::wake() {
    std::lock_guard lock(mMutex);
    if (!mOpen || mQueued) return;
    SDL_Event e{};
    e.type = mType;
    // A full queue already holds events that wake the loop.
    mQueued = SDL_PushEvent(&e) == 1;
}

bool WakeEvent::take(const SDL_Event& e) {
    if (e.type != mType) return false;
    std::lock_guard lock(mMutex);
    mQueued = false;
    return true;
}

void WakeEvent::close() {
    std::lock_guard lock(mMutex);
    mOpen = false;
}

}  // namespace backends::sdl
