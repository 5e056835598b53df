/*
 * Turns match events into log lines. The component sits on a persistent object, and for each new
 * controller the base class calls join, which registers it as an observer; the event callbacks
 * then write to the log. The only state carried from one event to another is the start time of the
 * human's turn, set when the turn opens and consumed by seat 0's next play.
 */
#include "apps/trickfour/match_log.h"

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/cards/card.h"
#include "game/match/game_play_script.h"

namespace trickfour {

namespace {
std::string cardName(const game::Card& card) {
    return card.GetRankAsString() + " of " + card.GetSuitAsString();
}
}  // namespace

MatchLog& MatchLog::install(engine::World& world) {
    engine::GameObject& o = world.createObject(OBJECT_NAME);
    o.setPersistent();
    return o.addComponent<MatchLog>();
}

void MatchLog::join(game::GamePlayScript& controller) {
    controller.addObserver(this);
    // A turn left open when the last scene ended must not be timed against the new match.
    mHumanTurnStarted.reset();
}

void MatchLog::onDealt(int deal, const std::array<game::CardList, 4>&) {
    engine::logInfo("Deal " + std::to_string(deal) + " dealt");
}

void MatchLog::onBidChooserOpened() {
    engine::logInfo("Bid chooser open");
}

void MatchLog::onBid(int seat, std::int32_t bid) {
    engine::logInfo("Seat " + std::to_string(seat) + " bids " + std::to_string(bid));
}

void MatchLog::onHumanTurn(bool isLeading) {
    mHumanTurnStarted = world().now();
    engine::logInfo(isLeading ? "Your turn (leading)" : "Your turn");
}

void MatchLog::onPlay(int seat, const game::Card& card) {
    std::string line = "Seat " + std::to_string(seat) + " played the " + cardName(card);
    // Without a recorded start the line carries no time. A turn opened at 12.0 and played at 14.5
    // adds "2.5 s into its turn".
    if (seat == 0 && mHumanTurnStarted) {
        char took[48];
        std::snprintf(took, sizeof took, " %.1f s into its turn", world().now() - *mHumanTurnStarted);
        line += took;
        mHumanTurnStarted.reset();
    }
    engine::logInfo(line);
}

void MatchLog::onTrick(int winner) {
    engine::logInfo("Seat " + std::to_string(winner) + " takes the trick");
}

void MatchLog::onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) {
    char line[96];
    // The score is rounded to one decimal, so a float holding roughly 3.2 prints as 3.2.
    std::snprintf(line, sizeof line, "Seat %d bid %d, took %d: %.1f", seat, bid, tricks,
                  static_cast<double>(score));
    engine::logInfo(line);
}

void MatchLog::onGameOver(const std::array<float, 4>& totals, int winner) {
    char line[128];
    std::snprintf(line, sizeof line, "Game over: seat %d wins (%.1f, %.1f, %.1f, %.1f)", winner,
                  static_cast<double>(totals[0]), static_cast<double>(totals[1]),
                  static_cast<double>(totals[2]), static_cast<double>(totals[3]));
    engine::logInfo(line);
}

}  // namespace trickfour
