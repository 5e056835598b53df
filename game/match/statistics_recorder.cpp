/*
 * Passes seat 0's scored deals and finished games on to Statistics, together with whether a hint
 * was used.
 */
#include "game/match/statistics_recorder.h"

#include "game/rules/statistics.h"

namespace game {

void StatisticsRecorder::onScore(int seat, std::int32_t bid, std::int32_t tricks, float) {
    if (seat == 0) Statistics::recordDeal(bid, tricks);
}

void StatisticsRecorder::onGameOver(const std::array<float, 4>& totals, int winner) {
    Statistics::recordGame(totals[0], winner == 0, mHinted);
    mHinted = false;
}

void StatisticsRecorder::onDealt(int deal, const std::array<CardList, 4>&) {
    // Clears a hint left from a game that never reached onGameOver.
    if (deal == 1) mHinted = false;
}

}  // namespace game
