/*
 * Keeps the window's fullscreen state and its stored preference in step: install creates a
 * persistent object, awake applies the stored choice, and update flips the current state on a key
 * press.
 */
#include "game/frontend/window_keys.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"

namespace game {

using namespace engine;

WindowKeys& WindowKeys::install(World& world) {
    GameObject& o = world.createObject(OBJECT_NAME);
    o.setPersistent();
    return o.addComponent<WindowKeys>();
}

void WindowKeys::awake() {
    const int stored = prefs().getInt(PREF_KEY_IS_FULLSCREEN, 0);
    if (stored != 0 && stored != 1) {
        logWarn(std::string("Preference \"") + PREF_KEY_IS_FULLSCREEN + "\" is " + std::to_string(stored) +
                ", not 0 or 1; a window is used");
        // Overwriting the bad value means the next start reads a valid 0 and doesn't warn again.
        prefs().setInt(PREF_KEY_IS_FULLSCREEN, 0);
        return;
    }
    if (stored == 1) platform().setFullscreen(true);
}

void WindowKeys::update() {
    const Input& in = world().input();
    if (in.keyDown(Key::F11) || in.keyDown(Key::AltEnter)) setFullscreen(!platform().fullscreen());
}

void WindowKeys::setFullscreen(bool on) {
    platform().setFullscreen(on);
    logInfo(on ? "Fullscreen" : "Windowed");
    // Stores the state the platform reports after the call, not `on`, so a switch that did not
    // take effect isn't remembered as done.
    prefs().setInt(PREF_KEY_IS_FULLSCREEN, platform().fullscreen() ? 1 : 0);
}

}  // namespace game
