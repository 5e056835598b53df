/*
 * Animates a turn ring by tweening named properties that the constructor registers. A start
 * launches the fill and the first colour half side by side; the end of that half launches the
 * second, and the end of the second stops and hides the ring. The three tween ids are shared by
 * starting and stopping, which both cancel through them, so no tween of an old run writes into a
 * new one.
 */
#include "game/match/rgb_filler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"

namespace game {

using engine::Ease;

namespace {
// The tweened properties' names, made once: each run of the ring starts two or three tweens by name.
const std::string& fillProperty() {
    static const std::string name = "turnTimerFillerAmount";
    return name;
}
const std::string& ringColorProperty() {
    static const std::string name = "playerTurnTimerStart";
    return name;
}
}  // namespace

RGBFiller::RGBFiller() {
    setReceivesUpdates(false);
    colorProperty(
        "playerTurnTimerStart", [this] { return _playerTurnTimerStart; },
        [this](engine::Color c) { _playerTurnTimerStart = c; });
    // The empty setters keep the middle and end colours fixed, as each run needs them again as
    // targets.
    colorProperty(
        "playerTurnTimerMid", [this] { return _playerTurnTimerMid; }, [](engine::Color) {});
    colorProperty(
        "playerTurnTimerEnd", [this] { return _playerTurnTimerEnd; }, [](engine::Color) {});
    floatProperty(
        "turnTimerFillerAmount", [this] { return _turnTimerFillerAmount; },
        [this](float f) { _turnTimerFillerAmount = f; });
}

void startTurnRing(engine::GameObject* ringObject) {
    if (RGBFiller* ring = ringObject ? ringObject->getComponent<RGBFiller>() : nullptr)
        ring->StartTurnTimer();
}

void stopTurnRing(engine::GameObject* ringObject) {
    if (RGBFiller* ring = ringObject ? ringObject->getComponent<RGBFiller>() : nullptr) ring->StopTurnTimer();
}

void RGBFiller::StartTurnTimer() {
    // A restart while running drops the old run's tweens: its fill starts from 0 again.
    cancelTween(colorTweenBegin);
    cancelTween(colorTweenMid);
    cancelTween(colorTweenEnd);
    _turnTimerFillerAmount = 0;
    if (loaderSprite) loaderSprite->setFillAmount(0);
    gameObject().setActive(true);
    // Moves _turnTimerFillerAmount evenly from 0 to 1 in 10 seconds, so it is 0.5 after five; the
    // update callback copies it to the sprite.
    colorTweenBegin = engine::tween(gameObject())
                          .floatTo(fillProperty(), 1.0f, TURNTIME)
                          .ease(Ease::Linear)
                          .onUpdate([this](float) {
                              if (loaderSprite) loaderSprite->setFillAmount(_turnTimerFillerAmount);
                          })
                          .id();
    TweenGreenToYellow();
}

// The tween writes into _playerTurnTimerStart itself, so that member is the live colour and the
// second half carries on from where this one ends. Each half takes 10 * 0.5 = 5 seconds, together
// as long as the fill.
void RGBFiller::TweenGreenToYellow() {
    colorTweenMid = engine::tween(gameObject())
                        .colorTo(ringColorProperty(), _playerTurnTimerMid, TURNTIME * 0.5)
                        .ease(Ease::Linear)
                        .onUpdate([this](float) {
                            if (loaderSprite) loaderSprite->setColor(_playerTurnTimerStart);
                        })
                        .onComplete([this] { TweenYellowToRed(); })
                        .id();
}

void RGBFiller::TweenYellowToRed() {
    colorTweenEnd = engine::tween(gameObject())
                        .colorTo(ringColorProperty(), _playerTurnTimerEnd, TURNTIME * 0.5)
                        .ease(Ease::Linear)
                        .onUpdate([this](float) {
                            if (loaderSprite) loaderSprite->setColor(_playerTurnTimerStart);
                        })
                        .onComplete([this] { StopTurnTimer(); })
                        .id();
}

void RGBFiller::StopTurnTimer() {
    cancelTween(colorTweenBegin);
    cancelTween(colorTweenMid);
    cancelTween(colorTweenEnd);
    _turnTimerFillerAmount = 0;
    if (loaderSprite) loaderSprite->setFillAmount(0);
    gameObject().setActive(false);
}

// Stops first, because a colour tween still running would overwrite the reset start colour.
void RGBFiller::restoreFirstState() {
    StopTurnTimer();
    _playerTurnTimerStart = FIRST_START_COLOR;
    if (loaderSprite) loaderSprite->setColor(_playerTurnTimerStart);
}

// Takes the id by reference and zeroes it; 0 stands for no tween, so a second call does nothing.
void RGBFiller::cancelTween(uint64_t& id) {
    if (id) world().tweens().cancel(id);
    id = 0;
}

}  // namespace game
