#pragma once
// What a match reports as it goes: for the game trace, the simulator's human stand-in and tests. The
// controller calls these at the moments named; every call is optional to handle.

#include <array>
#include <cstdint>
#include <vector>

#include "game/cards/card.h"

namespace game {

class MatchObserver {
public:
    virtual ~MatchObserver() = default;
    // The 52 cards have been dealt: each seat's 13 cards in deal order.
    virtual void onDealt(int /*deal*/, const std::array<CardList, 4>& /*hands*/) {}
    virtual void onBidChooserOpened() {}
    virtual void onBid(int /*seat*/, std::int32_t /*bid*/) {}
    // The human may play now; `isLeading` tells whether the trick is empty.
    virtual void onHumanTurn(bool /*isLeading*/) {}
    // A card has left the seat's hand for the table; the trick (GamePlayScript::state()) is still the
    // one the seat played to, the card joins it after the observers have heard.
    virtual void onPlay(int /*seat*/, const Card& /*card*/) {}
    virtual void onTrick(int /*winner*/) {}
    virtual void onScore(int /*seat*/, std::int32_t /*bid*/, std::int32_t /*tricks*/, float /*score*/) {}
    // A scored deal's scoreboard opens (once per deal), after the interstitial step.
    virtual void onScoreBoardStep(int /*deal*/) {}
    // How a deal's interstitial step went: "no_ad" (the short wait), "shown", "nothing_shown",
    // "closed", "timeout" (no close came in time) or "ignored" (a close nobody waited for).
    virtual void onInterstitialStep(const char* /*outcome*/) {}
    // The fifth deal is scored: the four totals and the winning seat.
    // The online match goes on locally against bots (the hand-over, or the connection lost).
    virtual void onHandedToBots() {}
    virtual void onGameOver(const std::array<float, 4>& /*totals*/, int /*winner*/) {}
};

}  // namespace game
