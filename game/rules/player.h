#pragma once
// The record of one seat: who sits there, its hand, its table place, the card it played last, and its
// bid, tricks and score for each of the five deals. A plain object, not a component, that knows no
// scene object: the match keeps the views of each table place (slots, labels, ring) and shows the
// record on them.

#include <array>
#include <cstdint>
#include <string>

#include "game/cards/card.h"
#include "game/cards/meld.h"
#include "game/rules/black_lady.h"
#include "game/rules/card_throw_helper.h"
#include "game/rules/serialized_player.h"

namespace game {

class Player {
public:
    static constexpr int DEALS_PER_GAME = 5;
    static constexpr int HAND_SLOTS = 13;
    using Scores = std::array<float, DEALS_PER_GAME>;
    using Counts = std::array<std::int32_t, DEALS_PER_GAME>;

    // An online seat: the room set-up fills in the id (and sPlayer.ID), member and table place.
    Player();
    // A seat of a local game: mID and sPlayer.ID := id.
    explicit Player(std::int32_t id);
    // A new record for the same seat as p, used when an online room goes on as a local game: it takes
    // over p's id, name and table place, and a copy of p's per-deal arrays (the deals already played
    // carry over). Empty hand, fresh strategy object, connected.
    Player(const Player& p);
    Player(Player&&) = default;
    Player& operator=(Player&&) = default;
    Player& operator=(const Player&) = delete;
    ~Player() = default;

    // Hand.
    void removeCard(const Card* card) { mMeld.removeCard(card); }
    void clearCards() { mMeld.clear(); }
    void sortCards() { mMeld.sortCards(); }
    CardList& getCards() { return mMeld.getCards(); }
    const CardList& getCards() const { return mMeld.getCards(); }
    // The card of the hand with this suit and rank, or null.
    Card* getCard(SUIT suit, RANK value) const { return mMeld.hasCard(suit, value); }
    // Hand form of the card-list text ("C2:D10:SQ:"), and the last played card's token ("HA").
    std::string getCardsForCache() const;
    std::string getTrickCardForCache() const;
    // Reads a card-list text and appends the deck's cards it names to the hand. A piece naming a card
    // the deck's list does not hold (once the list has been reshuffled away) adds nothing.
    void setCards(const std::string& cardsStr);

    // Per-deal bookkeeping; round is the deal number 1..5. A round outside 1..5 changes nothing.
    void setBids(int round, std::int32_t value);
    // One more trick in this deal.
    void takeTheTrick(int round);
    // The deal's score from its bid and tricks by the per-deal score rule.
    void calculateScores(int round);
    // Sum of the five deal scores (deals not scored yet count 0).
    float getScoreSum() const;
    // Entry round - 1 of the arrays, or 0 for a round outside 1..5.
    std::int32_t bid(int round) const;
    std::int32_t tricks(int round) const;
    float score(int round) const;
    // Sets every entry of the three per-deal arrays to zero (a new game).
    void resetDeals();

    // Play.
    CardThrowHelper getThrowableAndNonThrowableCards(bool isLeading) const;
    // The legal-card rule for this hand and led suit, as a test per card.
    PlayableCards playableCards(bool isLeading) const;
    // The card a bot leads: the two of clubs, else the pick by suit (throwCard). Null for an empty hand.
    Card* getLeadCard();
    // The pick by suit among the hand; recorded as mTrickCard.
    Card* throwCard(const CardList& thrownCardsByOthers);
    // The rank chooser: the card played when the seat's time runs out and the card a bot follows with.
    // Null for an empty hand.
    Card* getRandomThrowCardOnTimeUp(bool isLeading) const;

    std::int32_t mID = 0;
    // Online: the member number of the room member who holds this seat; -1 when none.
    std::int32_t mNetworkPlayer = -1;
    // The table place the seat sits at (0 the bottom, 1 left, 2 top, 3 right); -1 before the match
    // gives it one.
    std::int32_t mPlace = -1;
    std::string mName;
    std::string mPosition;
    bool mIsConnected = true;
    SUIT mSuit = SUIT::Club;
    Meld mMeld;
    BlackLady mBlackLady;
    Card* mTrickCard = nullptr;
    // Entry r - 1 belongs to deal r.
    Scores mScores{};
    Counts mBids{};
    Counts mTricks{};
    SerializedPlayer sPlayer;

private:
    static bool validRound(int round) { return round >= 1 && round <= DEALS_PER_GAME; }
    static std::size_t index(int round) { return static_cast<std::size_t>(round - 1); }
};

}  // namespace game
