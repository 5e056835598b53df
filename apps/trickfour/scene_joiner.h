#pragma once
// A persistent component that joins the match controller of each game scene as that scene starts:
// it looks for the controller each frame while it has none, and calls `join` once per controller.

#include "engine/core/alive.h"
#include "engine/core/component.h"

namespace game {
class GamePlayScript;
}

namespace trickfour {

class SceneJoiner : public engine::Component {
public:
    void update() override;

protected:
    // The new scene's controller, once (the joiner forgets it when the scene ends).
    virtual void join(game::GamePlayScript& controller) = 0;

private:
    engine::WeakRef<game::GamePlayScript> mController;
};

}  // namespace trickfour
