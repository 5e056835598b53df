#pragma once
// The course of a match in the diagnostic log: deals, bids, whose turn it is, every card played, trick
// winners and the result. It lives on a persistent object and joins the match controller of each game
// scene as that scene starts. The lines let a player see what happened and let the desktop test check
// the game from outside ("Seat 0 played ... into its turn").

#include <optional>

#include "apps/trickfour/scene_joiner.h"
#include "game/match/match_observer.h"

namespace trickfour {

class MatchLog : public SceneJoiner, public game::MatchObserver {
public:
    static constexpr const char* OBJECT_NAME = "MatchLog";
    // Creates the persistent object that carries it.
    static MatchLog& install(engine::World& world);

    void onDealt(int deal, const std::array<game::CardList, 4>& hands) override;
    void onBidChooserOpened() override;
    void onBid(int seat, std::int32_t bid) override;
    void onHumanTurn(bool isLeading) override;
    void onPlay(int seat, const game::Card& card) override;
    void onTrick(int winner) override;
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override;
    void onGameOver(const std::array<float, 4>& totals, int winner) override;

protected:
    void join(game::GamePlayScript& controller) override;

private:
    std::optional<double> mHumanTurnStarted;
};

}  // namespace trickfour
