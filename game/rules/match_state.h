#pragma once
// The match's record of the deal under way as the rules see it: the deal's number, the trick on the
// table in play order, the cards taken, who took the last trick, and the flags the rules ask of the
// trick. A value: a new game is a fresh one. The match controller holds it and times and animates
// what it records; the others read it by const reference (GamePlayScript::state()).

#include <cstdint>
#include <vector>

#include "game/cards/card.h"
#include "game/cards/player_to_card.h"
#include "game/rules/player.h"

namespace game {

struct MatchState {
    // The deal being played, 1 to 5 (6 once the fifth has been scored).
    std::int32_t mRound = 1;
    // Tricks taken in the deal so far.
    std::int32_t mHandsPlayed = 0;
    // The id of the seat that played last, or -1.
    std::int32_t mlastTrickPlayer = -1;
    bool isFirstTrick = true;
    bool mIsHeartsBroken = false;
    bool mIsGameOver = false;
    // The trick on the table in play order, each card with the seat that played it.
    CardList mTrickCards;
    std::vector<PlayerToCard> mPlayerToCardMap;
    // Every card taken in the deal so far.
    CardList mTakenTrickCards;

    // A card of the seat's hand (already taken out of it) played to the trick.
    void play(Player& seat, Card& card) {
        mPlayerToCardMap.emplace_back(&seat, &card);
        seat.mTrickCard = &card;
        mlastTrickPlayer = seat.mID;
        mTrickCards.push_back(&card);
    }
};

}  // namespace game
