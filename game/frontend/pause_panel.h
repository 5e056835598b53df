#pragma once
// The table's pause page: "Paused" on a dimmer over the table with a Resume button (chosen for
// Enter). Showing it holds nothing by itself: the match holds its own objects while it shows.

#include <functional>

#include "game/frontend/dialog.h"

namespace engine {
class World;
}

namespace game {

class PausePanel : public Dialog {
public:
    static constexpr const char* OBJECT_NAME = "PausePanel";
    static constexpr const char* TITLE = "Paused";
    static constexpr const char* MESSAGE = "The table waits for you.";

    // Builds the panel (inactive) under `root`, with the component on `controller`; Resume calls
    // `resume`.
    static PausePanel& build(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                             int depth, std::function<void()> resume);
};

}  // namespace game
