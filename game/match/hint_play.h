#pragma once
// The hint for the human seat of a local game: H, or the hint button by the hand, asks the expert what
// it would do in the human's place, from the same public record the bots read. On the human's turn the
// expert's card rises out of the hand for SHOW_SECONDS with its reason in a few words; while the bid
// chooser is open the expert's bid shows on the chooser until it closes. A hint never plays a card and
// never bids: the human still chooses. Each game in which a hint was shown counts in the statistics.

#include <cstdint>

#include "engine/core/component.h"
#include "game/cards/card.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace game {

class GamePlayScript;

class HintPlay : public engine::Component {
public:
    static constexpr double SHOW_SECONDS = 2.5;
    // Above the keyboard's lift, so the hinted card stands out from a chosen one.
    static constexpr float LIFT = 48.0f;

    explicit HintPlay(GamePlayScript& controller) : mController(controller) {}

    void update() override;
    // The hint now: the expert's card on the human's turn, its bid while the chooser is open; nothing
    // at any other moment, online, or with a dialog open.
    void showHint();
    // The card the running hint has lifted, or null.
    const Card* hintedCard() const { return mCard; }

    // Scene set-up: the button by the hand, the reason's label and the bid's label on the chooser.
    engine::GameObject* mButton = nullptr;
    engine::Label* mReason = nullptr;
    engine::Label* mBid = nullptr;

private:
    bool mayHint() const;
    // Ends the running card hint: the reason goes and the card goes back down (or to the keyboard's lift).
    void endCardHint();

    GamePlayScript& mController;
    Card* mCard = nullptr;
    std::uint64_t mShown = 0;  // hints shown, so a timer ends only its own hint
};

}  // namespace game
