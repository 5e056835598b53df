/*
 * Chooses bids and cards by the level of the seat asked for. Steady and expert bids come from the
 * hand alone, and their card choices also read the table record; classic leaves the switch for
 * random draws and the seat's own choosers. The match's events fill that record, so each has to
 * arrive before the next card is asked for.
 */
#include "game/match/bot_seats.h"

#include "engine/random/random.h"
#include "game/rules/expert_bot.h"
#include "game/rules/player.h"
#include "game/rules/steady_bot.h"

namespace game {

namespace {

// The expert names a suit and rank, so the hand is searched for the real card; a pick the hand
// lacks gives null.
Card* cardOf(const CardList& hand, const ExpertCard& pick) {
    for (Card* card : hand)
        if (card->suit() == pick.suit && static_cast<int>(card->rank()) == pick.rank) return card;
    return nullptr;
}

}  // namespace

std::int32_t BotSeats::bid(const Player& seat, engine::Random& random) const {
    switch (level(seat.mID)) {
        case BotLevel::Steady:
            return SteadyBot::chooseBid(seat.getCards());
        case BotLevel::Expert:
            return expertBid(seat);
        case BotLevel::Classic:
            break;
    }
    // The upper end is left out, so the draw is 1 to 8.
    return random.range(1, 9);
}

Card* BotSeats::card(Player& seat) const {
    switch (level(seat.mID)) {
        case BotLevel::Steady:
            return SteadyBot::chooseCard(seat.mID, seat.getCards(), mTable);
        case BotLevel::Expert:
            return expertCard(seat).card;
        case BotLevel::Classic:
            break;
    }
    return mTable.trick().empty() ? seat.getLeadCard() : seat.getRandomThrowCardOnTimeUp(false);
}

std::int32_t BotSeats::expertBid(const Player& seat) const {
    return ExpertBot::chooseBid(cardBits(seat.getCards()));
}

BotSeats::Hint BotSeats::expertCard(const Player& seat) const {
    const ExpertCard pick = ExpertBot::chooseCard(seat.mID, cardBits(seat.getCards()), mTable);
    return {cardOf(seat.getCards(), pick), pick.reason};
}

// The dealt hands are ignored, which keeps hidden cards out of the record.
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
