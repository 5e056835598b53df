#pragma once
// Plays the human seat without a person: confirms the bid chooser a while after it opens (the bid
// the chooser shows), and either leaves each turn to the turn time-out or, when fast, plays the card
// the time-out would have chosen at once. Given a bot level, the seat plays as that bot instead: it
// sets the chooser to the bot's bid and plays the bot's card at once. Used by the simulator and tests.

#include <optional>

#include "engine/core/component.h"
#include "game/match/match_observer.h"
#include "game/rules/bot_level.h"

namespace game {

class GamePlayScript;

class AutoHuman : public engine::Component, public MatchObserver {
public:
    static constexpr double BID_CONFIRM_DELAY = 1.0;

    AutoHuman(GamePlayScript& controller, bool fast, std::optional<BotLevel> bot = std::nullopt);
    void onDestroy() override;

    void onBidChooserOpened() override;
    void onHumanTurn(bool isLeading) override;

private:
    GamePlayScript& mController;
    bool mFast;
    std::optional<BotLevel> mBot;
};

}  // namespace game
