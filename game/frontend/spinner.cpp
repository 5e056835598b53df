/*
 * Turns its object clockwise with one long tween after another while it is enabled. onEnable
 * starts a turn, its completion starts the next, and onDisable cancels the one in progress.
 */
#include "game/frontend/spinner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace game {

using namespace engine;

Spinner::Spinner() {
    setReceivesUpdates(false);
    floatProperty(
        "angle", [this] { return mAngle; },
        [this](float a) {
            mAngle = a;
            gameObject().setLocalEuler({0, 0, std::fmod(a, 360.0f)});
        });
}

void Spinner::onEnable() {
    turn();
}

void Spinner::onDisable() {
    world().tweens().cancel(mTween);
    mTween = 0;
}

void Spinner::turn() {
    // Wrapping keeps the angle small: a turn from 0 runs to -21600, which wraps back to 0 for the
    // next.
    mAngle = std::fmod(mAngle, 360.0f);
    const float to = mAngle - DEGREES_PER_SECOND * static_cast<float>(TURN_SECONDS);  // clockwise
    Tween& t = tween(gameObject()).floatTo("angle", to, TURN_SECONDS).ease(Ease::Linear);
    t.onComplete([this, alive = aliveWatch()] {
        if (!alive.expired() && isActiveAndEnabled()) turn();
    });
    mTween = t.id();
}

}  // namespace game
