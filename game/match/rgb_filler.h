#pragma once
// The turn-timer ring of one seat: while a run lasts the ring fills over TURNTIME seconds and its
// colour goes from the current colour to the middle colour and on to the end colour. The colour is
// never set back, so a run starts from the colour the previous run stopped at. It only shows time;
// the match controller's count decides when a turn runs out.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class RGBFiller : public engine::Component {
public:
    static constexpr int TURNTIME = 10;

    RGBFiller();

    void StartTurnTimer();
    void StopTurnTimer();
    // Stopped, hidden and at its first colours again (a scene played again from its beginning): the
    // runs of a match move the start colour along.
    void restoreFirstState();
    void TweenGreenToYellow();
    void TweenYellowToRed();

    // Scene set-up.
    engine::Sprite* loaderSprite = nullptr;
    static constexpr engine::Color FIRST_START_COLOR{0.2f, 0.85f, 0.3f, 1};
    engine::Color _playerTurnTimerStart = FIRST_START_COLOR;
    engine::Color _playerTurnTimerMid{1.0f, 0.85f, 0.1f, 1};
    engine::Color _playerTurnTimerEnd{0.9f, 0.15f, 0.1f, 1};
    engine::Color _playerTurnTimerStartTmp{};
    float _turnTimerFillerAmount = 0;
    // Never raised; kept for listeners that want it.
    std::function<void()> onFillComplete = [] {};

private:
    void cancelTween(uint64_t& id);
    uint64_t colorTweenBegin = 0;
    uint64_t colorTweenMid = 0;
    uint64_t colorTweenEnd = 0;
};

// A run of the ring on a seat's ring object starts or stops; no object, or none with a ring, is
// skipped.
void startTurnRing(engine::GameObject* ringObject);
void stopTurnRing(engine::GameObject* ringObject);

}  // namespace game
