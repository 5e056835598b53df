#pragma once
// Turns its object round and round while it is active: the look of a waiting indicator. The turn is
// a tween, so the desktop keeps drawing frames while it shows.

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class Spinner : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 360.0f;
    // One tween covers this long; the next one starts when it ends.
    static constexpr double TURN_SECONDS = 60.0;

    Spinner();
    void onEnable() override;
    void onDisable() override;

private:
    void turn();
    float mAngle = 0;
    std::uint64_t mTween = 0;
};

}  // namespace game
