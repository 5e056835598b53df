#pragma once
// Writes a match's events as JSON lines, one object per event:
//   {"ev":"deal","game":g,"deal":r,"hands":[[13 tokens of seat 0 in deal order],[seat 1],[seat 2],[seat 3]]}
//   {"ev":"bid","seat":s,"bid":b}
//   {"ev":"play","seat":s,"card":"H10"}
//   {"ev":"trick","winner":s}
//   {"ev":"score","seat":s,"bid":b,"tricks":t,"score":x}     x: the stored 32-bit score to one decimal
//   {"ev":"game","totals":[x0,x1,x2,x3],"winner":s}
//   {"ev":"ad","kind":k,"provider":p,"outcome":o}            with --ads (see the README)
// Cards are hand-form tokens ("C2", "D10", "SQ", "HA"); seats are 0 bottom, 1 left, 2 top, 3 right.

#include <ostream>
#include <string_view>

#include "game/match/match_observer.h"

namespace sim {

class TraceWriter : public game::MatchObserver {
public:
    explicit TraceWriter(std::ostream& out) : mOut(out) {}
    void setGame(int game) { mGame = game; }

    void onDealt(int deal, const std::array<game::CardList, 4>& hands) override;
    void onBid(int seat, std::int32_t bid) override;
    void onPlay(int seat, const game::Card& card) override;
    void onTrick(int winner) override;
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override;
    void onGameOver(const std::array<float, 4>& totals, int winner) override;
    // With ads on, the match's interstitial steps are traced too (a run without ads keeps its trace).
    void traceAdSteps(bool on) { mAdSteps = on; }
    void onInterstitialStep(const char* outcome) override {
        if (mAdSteps) onAd("interstitial_step", "match", outcome);
    }
    void onAd(std::string_view kind, std::string_view provider, std::string_view outcome);

    // One decimal, as the trace prints scores ("-4.0", "3.2").
    static std::string oneDecimal(float value);

private:
    std::ostream& mOut;
    int mGame = 1;
    bool mAdSteps = false;
};

}  // namespace sim
