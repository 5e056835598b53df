#pragma once
// Keeps the human seat's statistics as a local game goes: each scored deal of seat 0, and each
// finished game with seat 0's total and whether it won.

#include "game/match/match_observer.h"

namespace game {

class StatisticsRecorder : public MatchObserver {
public:
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override;
    void onGameOver(const std::array<float, 4>& totals, int winner) override;
};

}  // namespace game
