#pragma once
// The "How to play" page: the rules and a worked deal (game/rules/how_to_play.h) on a panel over the
// screen, opened from the title screen's button or with F1 on any screen that has it, closed by its
// Close button (chosen for Enter) or F1 again.

#include <functional>

#include "game/frontend/dialog.h"

namespace engine {
class World;
}

namespace game {

class RulesPanel : public Dialog {
public:
    static constexpr const char* OBJECT_NAME = "RulesPanel";

    RulesPanel() { setReceivesUpdates(true); }
    void update() override;
    void toggle();
    void show() override;
    void hide(bool notify = true) override;

    // Told at once when the page opens or closes (the table stops its match while it shows).
    std::function<void()> mOnShownOrHidden;

    // Builds the panel (inactive) under `root`, with the component on `controller`.
    static RulesPanel& build(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                             int depth);
};

}  // namespace game
