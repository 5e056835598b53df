// The expert's card. Every trick it takes adds to its score, so it plays each trick to take it when
// that is worth the card it costs: sure winners are cashed, a card that only may win is played when
// its chance now beats what it would be worth kept for later, and a lost trick gets the cheapest card.
// Chances come from the public record alone: an unseen card is as likely to be in any hand that may
// still hold its suit, in proportion to the cards those hands hold.

#include <cmath>

#include "game/rules/expert_bot.h"
#include "game/rules/suit_ranks.h"

namespace game {

namespace {

constexpr int SEATS = DealMemory::SEATS;
constexpr int TRICKS = 13;

class Decision {
public:
    Decision(int seat, std::uint64_t hand, const DealMemory& table)
        : mSeat(seat & 3), mTable(table), mTrick(table.trick()), mHand(hand) {
        mUnseen = ALL_CARDS & ~table.played() & ~hand;
        mLater = SEATS - 1 - static_cast<int>(mTrick.size());
        for (int s = 0; s < SEATS; ++s) mSize[s] = TRICKS - table.tricksDone();
        for (const TrickPlay& p : mTrick) --mSize[p.seat & 3];
        mLegal = legalCards();
    }

    ExpertCard choose() const {
        if (mTrick.empty()) return lead();
        const SUIT led = mTrick[0].suit;
        if (ranksIn(mLegal, led)) return follow(led);
        if (ranksIn(mLegal, SUIT::Spade)) return trump(led);
        return discard();
    }

private:
    // The legal-card rule over the hand: leading, anything; following, the led suit, else spades,
    // else anything.
    std::uint64_t legalCards() const {
        if (mTrick.empty()) return mHand;
        const std::uint64_t led = mHand & suitBits(mTrick[0].suit);
        if (led) return led;
        const std::uint64_t spades = mHand & suitBits(SUIT::Spade);
        return spades ? spades : mHand;
    }

    unsigned mine(SUIT s) const { return ranksIn(mLegal, s); }
    unsigned unseen(SUIT s) const { return ranksIn(mUnseen, s); }
    int otherSeat(int k) const { return (mSeat + 3 * (k + 1)) % SEATS; }  // in play order after mine

    // The chance that one given unseen card of `suit` is in seat `s`'s hand.
    double share(int s, SUIT suit) const {
        if (mTable.isVoid(s, suit)) return 0;
        int total = 0;
        for (int k = 0; k < SEATS - 1; ++k) {
            const int o = otherSeat(k);
            if (!mTable.isVoid(o, suit)) total += mSize[o];
        }
        return total > 0 ? static_cast<double>(mSize[s]) / total : 0;
    }
    // The chance that seat `s` holds none of `count` unseen cards of `suit`.
    double holdsNone(int s, SUIT suit, int count) const {
        return count == 0 ? 1.0 : std::pow(1.0 - share(s, suit), count);
    }
    // The chance that seat `s` is out of `led` and holds a spade above `rank` (any spade: rank 0).
    double trumpsOver(int s, SUIT led, int rank) const {
        if (led == SUIT::Spade) return 0;
        const double voidInLed = mTable.isVoid(s, led) ? 1.0 : holdsNone(s, led, countOf(unseen(led)));
        return voidInLed * (1.0 - holdsNone(s, SUIT::Spade, countOf(above(unseen(SUIT::Spade), rank))));
    }
    // The chance that a card of the led suit (no spade yet in the trick) holds against the seats to play.
    double holdsInSuit(SUIT led, int rank) const {
        double p = 1;
        const int higher = countOf(above(unseen(led), rank));
        for (int k = 0; k < mLater; ++k) {
            const int s = otherSeat(k);
            p *= holdsNone(s, led, higher) * (1.0 - trumpsOver(s, led, 0));
        }
        return p;
    }
    // The chance that a spade played to a side-suit trick holds against the seats to play.
    double holdsAsTrump(SUIT led, int rank) const {
        double p = 1;
        for (int k = 0; k < mLater; ++k) p *= 1.0 - trumpsOver(otherSeat(k), led, rank);
        return p;
    }
    // What a card is worth kept: about the chance it takes a trick later. A card with unseen higher
    // cards of its suit above it needs as many lower cards of its own to wait behind.
    double keptWorth(SUIT s, int rank) const {
        const int higher = countOf(above(unseen(s), rank));
        const int guards = countOf(below(ranksIn(mHand, s), rank));
        double worth = std::pow(guards >= higher ? 0.5 : 0.2, higher);
        if (s != SUIT::Spade) {
            // A side card can be trumped once the others run out of the suit.
            const int others = countOf(unseen(s));
            if (unseen(SUIT::Spade)) worth *= others >= 6 ? 0.9 : others >= 3 ? 0.7 : 0.5;
        }
        return worth;
    }
    // The lowest card of `ranks` that is as good as its highest: no unseen card lies between them.
    int cheapestEqual(SUIT s, unsigned ranks) const {
        const int top = highest(ranks);
        int pick = top;
        for (int r = top - 1; r >= MIN_RANK; --r) {
            if (unseen(s) >> (r - MIN_RANK) & 1u) break;
            if (ranks >> (r - MIN_RANK) & 1u) pick = r;
        }
        return pick;
    }
    TrickPlay trickWinner() const { return leadingPlay(mTrick); }

    ExpertCard lead() const {
        // Side-suit cards nobody can beat, and their chance of not being trumped.
        ExpertCard cash;
        double cashChance = 0;
        for (SUIT s : SIDE_SUITS) {
            const int top = highest(mine(s));
            if (!top || above(unseen(s), top)) continue;
            const double p = holdsInSuit(s, top);
            if (p > cashChance)
                cash = {s, cheapestEqual(s, mine(s)), ExpertReason::SureWinner}, cashChance = p;
        }
        const int topSpade = highest(mine(SUIT::Spade));
        const bool spadeIsTop = topSpade && !above(unseen(SUIT::Spade), topSpade);
        const ExpertCard draw{SUIT::Spade, topSpade ? cheapestEqual(SUIT::Spade, mine(SUIT::Spade)) : 0,
                              unseen(SUIT::Spade) ? ExpertReason::DrawsSpades : ExpertReason::SureWinner};
        // With length in spades, the others' spades go first, so the side winners stay safe.
        if (spadeIsTop && countOf(mine(SUIT::Spade)) >= 3 && unseen(SUIT::Spade)) return draw;
        if (cash.valid() && cashChance >= 0.6) return cash;
        if (spadeIsTop) return draw;
        if (cash.valid() && cashChance >= 0.35) return cash;
        // A short side suit given away early lets the spades take it later.
        if (mine(SUIT::Spade)) {
            ExpertCard shortest;
            int length = 3;
            for (SUIT s : SIDE_SUITS) {
                const int n = countOf(mine(s));
                const int low = lowest(mine(s));
                if (n > 0 && n < length && keptWorth(s, highest(mine(s))) < 0.5)
                    shortest = {s, low, ExpertReason::EmptiesSuit}, length = n;
            }
            if (shortest.valid()) return shortest;
        }
        // Otherwise the card that costs least: the low card of a long suit sets up the rest of it.
        ExpertCard best;
        double bestCost = 2;
        for (SUIT s : ALL_SUITS) {
            const int low = lowest(mine(s));
            if (!low) continue;
            double cost = keptWorth(s, low);
            if (s == SUIT::Spade) cost += 0.5;  // spades are worth more kept, as trumps
            const bool longSuit = countOf(mine(s)) >= 4 && s != SUIT::Spade;
            if (longSuit) cost -= 0.1;
            if (cost < bestCost)
                best = {s, low, longSuit ? ExpertReason::SetsUpSuit : ExpertReason::LeadsLow},
                bestCost = cost;
        }
        return best;
    }

    ExpertCard follow(SUIT led) const {
        const unsigned cards = mine(led);
        const TrickPlay winner = trickWinner();
        const ExpertCard low{led, lowest(cards), ExpertReason::CannotWin};
        if (winner.suit != led) return low;  // trumped
        const unsigned beating = above(cards, winner.rank);
        if (!beating) return low;
        if (mLater == 0) return {led, lowest(beating), ExpertReason::CheapestWinner};
        const int top = highest(beating);
        const double chance = holdsInSuit(led, top);
        const int pick = cheapestEqual(led, beating);
        // Above every unseen card of the suit, and hardly any chance of a spade coming: sure.
        if (!above(unseen(led), top) && chance >= 0.9) return {led, pick, ExpertReason::SureWinner};
        if (chance > keptWorth(led, top)) return {led, pick, ExpertReason::GoodChance};
        return low;
    }

    ExpertCard trump(SUIT led) const {
        const unsigned spades = mine(SUIT::Spade);
        const TrickPlay winner = trickWinner();
        const int over = winner.suit == SUIT::Spade ? winner.rank : 0;
        const unsigned beating = above(spades, over);
        if (!beating) return {SUIT::Spade, lowest(spades), ExpertReason::KeepsSpades};
        const int cheap = lowest(beating);
        if (mLater == 0 || holdsAsTrump(led, cheap) >= 0.6)
            return {SUIT::Spade, cheap, ExpertReason::TrumpsIn};
        const unsigned sure = above(beating, highest(unseen(SUIT::Spade)));
        if (sure) return {SUIT::Spade, lowest(sure), ExpertReason::SureWinner};
        return {SUIT::Spade, cheap, ExpertReason::TrumpsIn};
    }

    ExpertCard discard() const {
        ExpertCard best;
        double bestWorth = 2;
        for (SUIT s : ALL_SUITS) {
            const int low = lowest(mine(s));
            if (!low) continue;
            const double worth = keptWorth(s, low) + 0.01 * low;
            if (worth < bestWorth) best = {s, low, ExpertReason::ThrowsLoser}, bestWorth = worth;
        }
        return best;
    }

    int mSeat;
    const DealMemory& mTable;
    std::span<const TrickPlay> mTrick;
    std::uint64_t mHand = 0, mLegal = 0, mUnseen = 0;
    int mLater = 0;
    int mSize[SEATS]{};
};

}  // namespace

ExpertCard ExpertBot::chooseCard(int seat, std::uint64_t hand, const DealMemory& table) {
    if ((hand & ALL_CARDS) == 0) return {};
    return Decision(seat, hand & ALL_CARDS, table).choose();
}

std::string_view ExpertBot::reasonText(ExpertReason reason) {
    switch (reason) {
        case ExpertReason::SureWinner:
            return "nobody left to play can beat it";
        case ExpertReason::DrawsSpades:
            return "draws out the others' spades";
        case ExpertReason::CheapestWinner:
            return "takes the trick as cheaply as it can";
        case ExpertReason::GoodChance:
            return "a good chance to take the trick";
        case ExpertReason::TrumpsIn:
            return "a spade takes this trick";
        case ExpertReason::CannotWin:
            return "keeps your high cards for later tricks";
        case ExpertReason::KeepsSpades:
            return "keeps your spades for a later trick";
        case ExpertReason::EmptiesSuit:
            return "empties a short suit for your spades";
        case ExpertReason::SetsUpSuit:
            return "sets up your long suit";
        case ExpertReason::LeadsLow:
            return "gives up the lead cheaply";
        case ExpertReason::ThrowsLoser:
            return "throws the card least likely to win";
    }
    return "";
}

}  // namespace game
