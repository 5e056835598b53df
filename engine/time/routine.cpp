/*
 * Turns a coroutine's wait into a scheduler call that resumes its handle, passing along the
 * routine's liveness flag and holder so that stopping or holding the routine also governs its
 * pending wake-up.
 */
#include "engine/time/routine.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

// Returning normally takes the coroutine to its final suspend, so a routine awaiting this one
// still resumes.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        logError("A routine ended with an unknown exception");
    }
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const {
    const std::shared_ptr<bool>& alive = h.promise().alive;
    if (!alive || !*alive) return;  // stopped: stays suspended until its frame is released
    World& w = currentWorld();
    // A negative or NaN wait becomes zero.
    double wait = seconds > 0 ? seconds : 0;
    w.scheduler().scheduleOwned(
        w.now() + wait, [h] { h.resume(); }, alive, nullptr, nullptr, h.promise().holder);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const {
    const std::shared_ptr<bool>& alive = h.promise().alive;
    if (!alive || !*alive) return;
    currentWorld().scheduler().scheduleNextFrame([h] { h.resume(); }, alive, h.promise().holder);
}

}  // namespace engine
