#pragma once
// The window's own keys, on every screen: F11 or Alt+Enter puts the window over the whole screen and
// back. The choice is stored ("isFullscreen", 1 or 0) and applied at the next start.

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace game {

class WindowKeys : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "WindowKeys";
    static constexpr const char* PREF_KEY_IS_FULLSCREEN = "isFullscreen";  // int, 1 = fullscreen; 0

    // A persistent object with the component; the stored choice is applied at once.
    static WindowKeys& install(engine::World& world);

    void awake() override;
    void update() override;
    // Fullscreen on or off, stored.
    void setFullscreen(bool on);
};

}  // namespace game
