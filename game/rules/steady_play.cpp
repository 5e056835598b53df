// The steady bot's card: while short of its bid it plays to take tricks (sure winners first, the cheapest
// card that takes the trick, trumps when out of the led suit); once the bid is made it plays to lose
// them (the highest card that still loses, low leads into suits others can beat).

#include "game/rules/black_lady.h"
#include "game/rules/steady_bot.h"
#include "game/rules/suit_ranks.h"

namespace game {

namespace {

struct Pick {
    SUIT suit = SUIT::Club;
    int rank = 0;
    bool valid() const { return rank != 0; }
};

// One decision: the seat's cards, the cards nobody has played yet that it does not hold, the trick.
class Decision {
public:
    Decision(int seat, const CardList& hand, const CardList& legal, const DealMemory& table)
        : mSeat(seat), mTable(table), mTrick(table.trick()) {
        mHand = cardBits(hand);
        mLegal = cardBits(legal);
        mUnseen = ALL_CARDS & ~table.played() & ~mHand;
        const std::int32_t bid = table.bidOf(seat);
        mWantTricks = bid == DealMemory::NO_BID || table.tricksOf(seat) < bid;
        mLater = 3 - static_cast<int>(mTrick.size());
    }

    Pick choose() const {
        if (mTrick.empty()) return mWantTricks ? leadToWin() : leadToLose();
        const SUIT led = mTrick[0].suit;
        if (legalIn(led)) return mWantTricks ? followToWin(led) : followToLose(led);
        if (legalIn(SUIT::Spade)) return mWantTricks ? trumpToWin(led) : trumpToLose();
        return mWantTricks ? discardLow() : discardHigh();
    }

private:
    unsigned legalIn(SUIT s) const { return ranksIn(mLegal, s); }
    unsigned unseenIn(SUIT s) const { return ranksIn(mUnseen, s); }
    // The seats still to play this trick, in play order (descending seat numbers).
    int laterSeat(int k) const { return (mSeat + 3 * (k + 1)) % 4; }
    // A seat still to play is out of `s` (known, or because nobody else holds it any more) and not
    // known to be out of spades.
    bool laterMayTrump(SUIT s) const {
        if (s == SUIT::Spade || ranksIn(mUnseen, SUIT::Spade) == 0) return false;
        const bool nobodyHolds = unseenIn(s) == 0;
        for (int k = 0; k < mLater; ++k) {
            const int seat = laterSeat(k);
            if ((nobodyHolds || mTable.isVoid(seat, s)) && !mTable.isVoid(seat, SUIT::Spade)) return true;
        }
        return false;
    }
    // The card taking the trick so far.
    Pick trickWinner() const {
        const TrickPlay best = leadingPlay(mTrick);
        return {best.suit, best.rank};
    }

    Pick leadToWin() const {
        // A side-suit card no one left can beat, in the suit the others hold most of.
        Pick best;
        int bestUnseen = -1;
        for (SUIT s : SIDE_SUITS) {
            const int top = highest(legalIn(s));
            if (!top || above(unseenIn(s), top) || laterMayTrump(s)) continue;
            const int unseen = std::popcount(unseenIn(s));
            if (unseen > bestUnseen) best = {s, top}, bestUnseen = unseen;
        }
        if (best.valid()) return best;
        // The top spade draws the others' trumps.
        const int topSpade = highest(legalIn(SUIT::Spade));
        if (topSpade && !above(unseenIn(SUIT::Spade), topSpade)) return {SUIT::Spade, topSpade};
        // With trumps in hand, shorten a short side suit to trump it later.
        if (legalIn(SUIT::Spade)) {
            SUIT shortest = SUIT::Spade;
            int length = 3;
            for (SUIT s : SIDE_SUITS) {
                const int n = std::popcount(legalIn(s));
                if (n > 0 && n < length) shortest = s, length = n;
            }
            if (shortest != SUIT::Spade) return {shortest, lowest(legalIn(shortest))};
        }
        return lowestOfLongestSideSuit();
    }

    Pick lowestOfLongestSideSuit() const {
        SUIT longest = SUIT::Spade;
        int length = 0;
        for (SUIT s : SIDE_SUITS) {
            const int n = std::popcount(legalIn(s));
            if (n > length) longest = s, length = n;
        }
        return {longest, lowest(legalIn(longest))};
    }

    Pick leadToLose() const {
        // The lowest card that someone else can still beat, side suits before spades.
        Pick best;
        for (SUIT s : {SUIT::Club, SUIT::Diamond, SUIT::Heart, SUIT::Spade}) {
            const int low = lowest(legalIn(s));
            if (!low || !above(unseenIn(s), low)) continue;
            if (s == SUIT::Spade && best.valid()) continue;  // spades only when no side suit will do
            if (!best.valid() || low < best.rank) best = {s, low};
        }
        if (best.valid()) return best;
        return lowestCard();
    }

    Pick followToWin(SUIT led) const {
        const unsigned mine = legalIn(led);
        const Pick winner = trickWinner();
        if (winner.suit != led) return {led, lowest(mine)};  // trumped: keep the high cards
        const unsigned beating = above(mine, winner.rank);
        if (!beating) return {led, lowest(mine)};
        if (mLater == 0) return {led, lowest(beating)};
        // The cheapest card nobody still to play can beat, unless one of them can trump it.
        const unsigned sure = above(beating, highest(unseenIn(led)));
        if (sure && !laterMayTrump(led)) return {led, lowest(sure)};
        if (mLater == 1 && !laterMayTrump(led)) return {led, highest(beating)};
        return {led, lowest(mine)};
    }

    Pick followToLose(SUIT led) const {
        const unsigned mine = legalIn(led);
        const Pick winner = trickWinner();
        if (winner.suit != led) return {led, highest(mine)};  // trumped: anything of the suit loses
        const unsigned losing = below(mine, winner.rank);
        if (losing) return {led, highest(losing)};
        return {led, mLater == 0 ? highest(mine) : lowest(mine)};
    }

    Pick trumpToWin(SUIT led) const {
        const unsigned spades = legalIn(SUIT::Spade);
        const Pick winner = trickWinner();
        if (winner.suit == SUIT::Spade) {
            const unsigned over = above(spades, winner.rank);
            return {SUIT::Spade, over ? lowest(over) : lowest(spades)};
        }
        if (mLater > 0 && laterMayTrump(led)) {
            const unsigned sure = above(spades, highest(unseenIn(SUIT::Spade)));
            if (sure) return {SUIT::Spade, lowest(sure)};
        }
        return {SUIT::Spade, lowest(spades)};
    }

    Pick trumpToLose() const {
        const unsigned spades = legalIn(SUIT::Spade);
        const Pick winner = trickWinner();
        if (winner.suit == SUIT::Spade) {
            const unsigned under = below(spades, winner.rank);
            if (under) return {SUIT::Spade, highest(under)};
        }
        return {SUIT::Spade, mLater == 0 ? highest(spades) : lowest(spades)};
    }

    // Out of the led suit and of spades: throw the card least likely to matter, or the most dangerous.
    Pick discardLow() const { return lowestCard(); }
    Pick discardHigh() const {
        Pick best;
        for (SUIT s : {SUIT::Club, SUIT::Diamond, SUIT::Heart, SUIT::Spade}) {
            const int top = highest(legalIn(s));
            if (top > best.rank) best = {s, top};
        }
        return best;
    }
    Pick lowestCard() const {
        Pick best;
        for (SUIT s : {SUIT::Club, SUIT::Diamond, SUIT::Heart, SUIT::Spade}) {
            const int low = lowest(legalIn(s));
            if (low && (!best.valid() || low < best.rank)) best = {s, low};
        }
        return best;
    }

    int mSeat;
    const DealMemory& mTable;
    std::span<const TrickPlay> mTrick;
    std::uint64_t mHand = 0, mLegal = 0, mUnseen = 0;
    bool mWantTricks = true;
    int mLater = 0;
};

}  // namespace

Card* SteadyBot::chooseCard(int seat, const CardList& hand, const DealMemory& table) {
    if (hand.empty()) return nullptr;
    const std::span<const TrickPlay> trick = table.trick();
    const bool leading = trick.empty();
    const SUIT led = leading ? SUIT::Club : trick[0].suit;
    const CardList legal = BlackLady().throwableCards(hand, led, leading);
    const Pick pick = Decision(seat, hand, legal, table).choose();
    for (Card* card : legal)
        if (card->suit() == pick.suit && static_cast<int>(card->rank()) == pick.rank) return card;
    return legal.front();  // not reached: every pick is taken from the legal cards
}

}  // namespace game
