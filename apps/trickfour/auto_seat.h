#pragma once
// The desktop's self-playing seat (--autoplay): the human seat of every game scene is played by the
// computer as the time-outs would play it (the bid the chooser shows is confirmed after a second,
// each turn is left to its time-out), so a game runs without anyone at the window. It lives on a
// persistent object and joins the match controller of each game scene as that scene starts.

#include "engine/core/alive.h"
#include "engine/core/component.h"

namespace game {
class GamePlayScript;
}

namespace trickfour {

class AutoSeat : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "AutoSeat";
    // Creates the persistent object that carries it.
    static AutoSeat& install(engine::World& world);

    void update() override;

private:
    engine::WeakRef<game::GamePlayScript> mController;
};

}  // namespace trickfour
