#pragma once
// Wakes the desktop loop from its idle sleep from any thread: an SDL user event, with at most one of
// them waiting in the queue at a time however often it is asked for. Shared with whoever holds a
// wake function (a network client's io thread may outlive the backend), and closed before SDL shuts
// down, after which waking does nothing.

#include <SDL.h>

#include <memory>
#include <mutex>

namespace backends::sdl {

class WakeEvent {
public:
    // Registers the event type; null when SDL has none left (the loop then wakes on input and timers
    // only).
    static std::shared_ptr<WakeEvent> open();

    explicit WakeEvent(Uint32 type) : mType(type) {}

    // Any thread: queues the wake-up event unless one is already waiting.
    void wake();
    // Main thread: whether `e` is the wake-up event; it no longer counts as waiting.
    bool take(const SDL_Event& e);
    // No more wake-up events from here on.
    void close();

private:
    const Uint32 mType;
    std::mutex mMutex;
    bool mOpen = true;
    bool mQueued = false;
};

}  // namespace backends::sdl
