#pragma once
// Keeps the human seat's statistics as a local game goes: each scored deal of seat 0, and each
// finished game with seat 0's total, whether it won and whether the player asked for a hint in it.

#include "game/match/match_observer.h"

namespace game {

class StatisticsRecorder : public MatchObserver {
public:
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override;
    void onGameOver(const std::array<float, 4>& totals, int winner) override;
    // A new game starts with its first deal: no hint yet.
    void onDealt(int deal, const std::array<CardList, 4>& hands) override;
    // The player was shown a hint in the running game.
    void hintUsed() { mHinted = true; }
    bool hinted() const { return mHinted; }

private:
    bool mHinted = false;
};

}  // namespace game
