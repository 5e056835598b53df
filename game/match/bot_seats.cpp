#include "game/match/bot_seats.h"

#include "engine/random/random.h"
#include "game/rules/steady_bot.h"
#include "game/rules/player.h"

namespace game {

std::int32_t BotSeats::bid(const Player& seat) const {
    if (level(seat.mID) == BotLevel::Expert) return SteadyBot::chooseBid(seat.getCards());
    return engine::random().range(1, 9);
}

Card* BotSeats::card(Player& seat) const {
    if (level(seat.mID) == BotLevel::Expert) return SteadyBot::chooseCard(seat.mID, seat.getCards(), mTable);
    return mTable.trick().empty() ? seat.getLeadCard() : seat.getRandomThrowCardOnTimeUp(false);
}

void BotSeats::onDealt(int, const std::array<CardList, 4>&) {
    mTable.newDeal();
}

void BotSeats::onBid(int seat, std::int32_t bid) {
    mTable.bid(seat, bid);
}

void BotSeats::onPlay(int seat, const Card& card) {
    mTable.play(seat, card);
}

void BotSeats::onTrick(int winner) {
    mTable.trickTaken(winner);
}

}  // namespace game
