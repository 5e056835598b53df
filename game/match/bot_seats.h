#pragma once
// The bot seats of a local game: the level each seat plays at and the table's public record of the
// deal, which it keeps by watching the match's events. The bots' bids and cards come from here, for
// the three bot seats and for the human seat when a simulation lets a bot sit there.

#include <array>
#include <cstdint>

#include "game/match/match_observer.h"
#include "game/rules/bot_level.h"
#include "game/rules/deal_memory.h"
#include "game/rules/expert_bot.h"

namespace engine {
class Random;
}

namespace game {

class Player;

class BotSeats : public MatchObserver {
public:
    static constexpr int SEATS = 4;

    void setLevel(int seat, BotLevel level) { mLevels[index(seat)] = level; }
    void setLevels(BotLevel level) { mLevels.fill(level); }
    BotLevel level(int seat) const { return mLevels[index(seat)]; }
    const DealMemory& table() const { return mTable; }
    // The record of a new table, before any deal (a scene played again from its beginning).
    void forgetTable() { mTable = DealMemory{}; }

    // The seat's bid: classic draws 1 to 8 from `random` (the world's generator), steady and expert
    // bid from the hand.
    std::int32_t bid(const Player& seat, engine::Random& random) const;
    // The seat's card for the current trick; classic leads with the lead chooser and follows with the
    // rank chooser. Null for an empty hand.
    Card* card(Player& seat) const;

    // What the expert would do in this seat's place, whatever the seat's level: the hint's answers.
    struct Hint {
        Card* card = nullptr;
        ExpertReason reason = ExpertReason::LeadsLow;
    };
    std::int32_t expertBid(const Player& seat) const;
    Hint expertCard(const Player& seat) const;

    void onDealt(int deal, const std::array<CardList, 4>& hands) override;
    void onBid(int seat, std::int32_t bid) override;
    void onPlay(int seat, const Card& card) override;
    void onTrick(int winner) override;

private:
    static std::size_t index(int seat) { return static_cast<std::size_t>(seat & 3); }
    std::array<BotLevel, SEATS> mLevels{DEFAULT_BOT_LEVEL, DEFAULT_BOT_LEVEL, DEFAULT_BOT_LEVEL,
                                        DEFAULT_BOT_LEVEL};
    DealMemory mTable;
};

}  // namespace game
