#pragma once
// The desktop's self-playing seat (--autoplay): the human seat of every game scene is played by the
// computer as the time-outs would play it (the bid the chooser shows is confirmed after a second,
// each turn is left to its time-out), so a game runs without anyone at the window. It lives on a
// persistent object and joins the match controller of each game scene as that scene starts.

#include "apps/trickfour/scene_joiner.h"

namespace trickfour {

class AutoSeat : public SceneJoiner {
public:
    static constexpr const char* OBJECT_NAME = "AutoSeat";
    // Creates the persistent object that carries it.
    static AutoSeat& install(engine::World& world);

protected:
    void join(game::GamePlayScript& controller) override;
};

}  // namespace trickfour
