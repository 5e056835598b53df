// The table side of an online match: what each remote call does to this device's copy of the table,
// with this device's seat indices (0 its own human, 1 left, 2 top, 3 right). game/online receives the
// calls, checks them and calls these; what the human decides goes out through the OnlineLink.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/cards/deck_manager.h"
#include "game/cards/names.h"
#include "game/match/bid_slider.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/online_link.h"
#include "game/match/rgb_filler.h"
#include "game/match/score_board.h"
#include "game/rules/player_name.h"
#include "game/rules/trick_winner.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* POSITION_TEXTS[4] = {"Your Turn", "Now Left", "Now Top", "Now Right"};

// A seat's profile object shows the avatar (when given) and the name.
void showProfile(GameObject* profile, int avatar, const std::string& name) {
    if (!profile) return;
    if (avatar > 0)
        if (auto* s = profile->getComponent<Sprite>()) s->setPicture("Avatars/" + std::to_string(avatar));
    if (GameObject* label = profile->findChild("name"))
        if (auto* l = label->getComponent<Label>()) l->setText(name);
}
}  // namespace

const GamePlayScript::SeatView& GamePlayScript::seatView(const Player& seat) const {
    static const SeatView NONE{};
    return seat.mPlace >= 0 && seat.mPlace < SEATS ? mSeatViews[static_cast<std::size_t>(seat.mPlace)] : NONE;
}

void GamePlayScript::showScoreLabel(const Player& seat) const {
    if (mState.mRound < 1 || mState.mRound > DEALS) return;
    if (engine::Label* label = seatView(seat).scoreLabel)
        label->setText(std::to_string(seat.tricks(mState.mRound)) + "/" +
                       std::to_string(seat.bid(mState.mRound)));
}

void GamePlayScript::showBiddingLabel(const Player& seat, bool shown) const {
    if (engine::Label* label = seatView(seat).biddingLabel) label->gameObject().setActive(shown);
}

void GamePlayScript::assignSeatPlaces(Player& p, int s) {
    std::size_t k = static_cast<std::size_t>(s);
    p.mPlace = s;
    p.mPosition = POSITION_TEXTS[k];
    mSeatViews[k] = {rowOf(s),          mTrickTargets[k],      mLeadTargets[k], mPlayerScoreLabels[k],
                     mProfilePics[k],   mBiddingIndicators[k], mTurnTimers[k],  mResProfilePics[k],
                     mResProfileAnim[k]};
}

GamePlayScript::GuestProfile GamePlayScript::seatOnlineMembers(const std::vector<std::int32_t>& cards,
                                                               const std::vector<std::int32_t>& members,
                                                               std::int32_t self) {
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    mGameType = GAME_ONLINE;
    // The deck's cards in build order (suit by suit, rank upwards), the same on every device whatever
    // the deck's own shuffle did; entry i of the deal list is the card at build position cards[i].
    CardList built;
    if (DeckManager* deck = DeckManager::existing()) built = deck->CardDeck();
    for (Card* c : mShuffledCards)
        if (std::find(built.begin(), built.end(), c) == built.end()) built.push_back(c);
    std::sort(built.begin(), built.end(), [](const Card* a, const Card* b) {
        return std::pair(a->suit(), a->rank()) < std::pair(b->suit(), b->rank());
    });
    CardList ordered;
    for (std::int32_t i : cards)
        if (i >= 0 && static_cast<std::size_t>(i) < built.size())
            ordered.push_back(built[static_cast<std::size_t>(i)]);
    mShuffledCards = std::move(ordered);
    mCards = &mShuffledCards;

    // The room's seats in one order on every device: the members, then (at a private table that
    // started with fewer than four) empty seats numbered -1, -2, ..., which the owner plays as bots.
    std::vector<std::int32_t> seats = members;
    for (std::int32_t empty = -1; !seats.empty() && seats.size() < static_cast<std::size_t>(SEATS); --empty)
        seats.push_back(empty);
    auto at = std::find(seats.begin(), seats.end(), self);
    std::size_t p = at == seats.end() ? 0 : static_cast<std::size_t>(at - seats.begin());
    mOnlinePlayers.clear();
    for (int s = 0; s < SEATS && !seats.empty(); ++s) {
        auto seat = std::make_unique<Player>();
        assignSeatPlaces(*seat, s);
        seat->mNetworkPlayer = seats[p];
        seat->mID = seats[p];
        seat->sPlayer.ID = seats[p];
        seat->mIsConnected = seats[p] > 0;
        mOnlinePlayers.push_back(std::move(seat));
        p = p + 1 == seats.size() ? 0 : p + 1;
    }
    // The guest identity of this device's human.
    GuestProfile guest;
    guest.avatar = AVATAR_IDs[static_cast<std::size_t>(world().random().range(0, 11))];
    guest.name = guestName(world().random().range(0, 99));  // drawn either way: a seed replays the same
    if (std::string own = storedPlayerName(); !own.empty()) guest.name = std::move(own);
    mAvatarIDs[0] = guest.avatar;  // the seating's entry replaces whatever an earlier game left
    return guest;
}

Player* GamePlayScript::onlineSeat(int seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < mOnlinePlayers.size()
               ? mOnlinePlayers[static_cast<std::size_t>(seat)].get()
               : nullptr;
}

int GamePlayScript::seatIndexOf(const Player* p) const {
    if (mGameType == GAME_ONLINE)
        for (std::size_t i = 0; i < mOnlinePlayers.size(); ++i)
            if (mOnlinePlayers[i].get() == p) return static_cast<int>(i);
    for (std::size_t i = 0; i < mPlayers.size(); ++i)
        if (mPlayers[i].get() == p) return static_cast<int>(i);
    return p ? p->mID : -1;
}

void GamePlayScript::applyOnlineProfile(int seat, std::int32_t avatar, const std::string& name) {
    Player* p = onlineSeat(seat);
    if (!p) return;
    p->mName = name;
    showProfile(seatView(*p).profile, avatar, name);
    // The score board shows the same avatar as the table, for the other people's seats too.
    if (avatar > 0) mAvatarIDs[seat] = avatar;
}

void GamePlayScript::applyOnlineProfilePicture(int seat, std::shared_ptr<const engine::Picture> picture) {
    if (seat < 0 || seat >= SEATS || !picture) return;
    // The seat's profile object, whoever plays it now (the picture stays after the hand-over to bots).
    GameObject* profile = mProfilePics[static_cast<std::size_t>(seat)];
    if (!profile) return;
    if (auto* s = profile->getComponent<Sprite>()) s->setPicture(picture);
}

void GamePlayScript::dealOnline(const std::array<int, 4>& seatOrder) {
    std::array<Player*, 4> order{};
    for (std::size_t n = 0; n < order.size(); ++n) order[n] = onlineSeat(seatOrder[n]);
    for (auto& p : mOnlinePlayers) p->clearCards();
    // The room's next deal comes while the deal-end board still counts down: the board goes with it,
    // or the new deal's bid chooser would open under it and the player lose part of the bid count.
    if (mOnlineBoardShown) {
        if (mScoreBoard) mScoreBoard->stopCountDown();
        onHideScoreboard();
    }
    // The deal label moves on with the deal (the deal end shows the number of the deal just played).
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    startRoutine(dealCardsTo(order, ONLINE_DEAL));
}

void GamePlayScript::applyOnlineBid(int seat, std::int32_t bid, bool forTheHuman) {
    Player* p = onlineSeat(seat);
    if (!p) return;
    // The human's own bid was reported when it was made; one the room owner made for a human who did
    // not bid in time closes the chooser (or keeps it from opening).
    if (forTheHuman) closeBidChooser();
    p->setBids(mState.mRound, bid);
    showBiddingLabel(*p, false);
    if (seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("0/" + std::to_string(bid));
    if (seat != 0 || forTheHuman) notify([&](MatchObserver& o) { o.onBid(seat, bid); });
}

void GamePlayScript::closeBidChooser() {
    if (!mIsShowingBidPrompt) return;
    mIsShowingBidPrompt = false;
    cancelInvoke(messages::START_BID_TIMER);
    if (mBidPromptDlg) mBidPromptDlg->setActive(false);
    if (mBidSlider) mBidSlider->hide();
}

void GamePlayScript::startOnlineLead() {
    mLeadPlayer = onlineSeat(0);
    setDragStateForUserCards(true);
}

void GamePlayScript::applyOnlineTurn(int seat) {
    Player* p = onlineSeat(seat);
    if (!p) return;
    mCurrentPlayer = p;
    mTurnTimer = 10;
    const bool leading = mState.mTrickCards.empty();
    if (seat == 0) {
        if (!leading) {
            setDragStateForUserCards(true);
            disablePlayerNonThrowableCards(false);
        }
        mIsHumanTurn = true;
    }
    if (mTurnIndicator) mTurnIndicator->setText(p->mPosition);
    if (leading) mLeadPlayer = p;
    startTurnRing(seatView(*p).turnTimer);
    cancelInvoke(messages::START_TURN_TIMER);
    invoke(messages::START_TURN_TIMER, 0);
    if (seat == 0) notify([&](MatchObserver& o) { o.onHumanTurn(leading); });
}

void GamePlayScript::applyLedSuit(SUIT suit) {
    for (auto& p : mOnlinePlayers) p->mSuit = suit;
    if (mCurrentSuitObj) {
        if (auto* s = mCurrentSuitObj->getComponent<Sprite>())
            s->setPicture("Cards/" + Card::getSuitStr(suit));
        mCurrentSuitObj->setActive(true);
    }
}

void GamePlayScript::endOnlineTurn(int seat) {
    cancelInvoke(messages::START_TURN_TIMER);
    if (Player* p = onlineSeat(seat)) stopTurnRing(seatView(*p).turnTimer);
    if (seat == 0) mIsHumanTurn = false;
    mCurrentPlayer = nullptr;
}

bool GamePlayScript::applyOnlinePlay(int seat, SUIT suit, RANK rank) {
    Player* p = onlineSeat(seat);
    Card* card = p ? p->getCard(suit, rank) : nullptr;
    if (!card) return false;
    endOnlineTurn(seat);
    CardManager::Instance()->setCardEnabled(card, true);
    throwCard_2(p, card);
    // The room owner played for this device's human, whose count ran out without a play.
    if (seat == 0) setDragStateForUserCards(false);
    return true;
}

bool GamePlayScript::onlineMayPlay(int seat, SUIT suit, RANK rank) const {
    Player* p = onlineSeat(seat);
    Card* card = p ? p->getCard(suit, rank) : nullptr;
    if (!card) return false;
    if (mState.mTrickCards.empty()) return true;  // the leader may lead any card it holds
    return p->playableCards(false).allows(card);
}

bool GamePlayScript::onlineHasPlayed(int seat) const {
    Player* p = onlineSeat(seat);
    return std::any_of(mState.mPlayerToCardMap.begin(), mState.mPlayerToCardMap.end(),
                       [p](const PlayerToCard& e) { return e.mPlayer == p; });
}

bool GamePlayScript::onlineHandsEmpty() const {
    return std::all_of(mOnlinePlayers.begin(), mOnlinePlayers.end(),
                       [](const auto& p) { return p->getCards().empty(); });
}

int GamePlayScript::onlineTrickWinner() const {
    if (!isTrickComplete() || mOnlinePlayers.empty()) return -1;
    Player* winner = findWhoIsTakingTrick(mState.mPlayerToCardMap, mOnlinePlayers[0]->mSuit, mLeadPlayer);
    return winner ? seatIndexOf(winner) : -1;
}

int GamePlayScript::onlineTurnSeat() const {
    return mCurrentPlayer ? seatIndexOf(mCurrentPlayer) : -1;
}

Card* GamePlayScript::botCardOf(int seat) {
    Player* p = onlineSeat(seat);
    return p ? mBots.card(*p) : nullptr;
}

std::int32_t GamePlayScript::botBidOf(int seat) const {
    Player* p = onlineSeat(seat);
    return p ? mBots.bid(*p, world().random()) : 1;
}

void GamePlayScript::markBotSeat(int seat, const std::string& name) {
    if (Player* p = onlineSeat(seat)) p->mName = name;
    showSeatName(seat, name);
}

void GamePlayScript::showSeatName(int seat, const std::string& shown) {
    if (Player* p = onlineSeat(seat)) showProfile(seatView(*p).profile, 0, shown);
}

Card* GamePlayScript::timeUpCardOf(int seat) const {
    Player* p = onlineSeat(seat);
    return p ? p->getRandomThrowCardOnTimeUp(mState.mTrickCards.empty()) : nullptr;
}

void GamePlayScript::applyOnlineTrick(int seat) {
    Player* p = onlineSeat(seat);
    if (!p) return;
    p->takeTheTrick(mState.mRound);
    showScoreLabel(*p);
    notify([&](MatchObserver& o) { o.onTrick(seat); });
    moveTrickCardsToPlayer(p, mState.mTrickCards);
    mState.mTrickCards.clear();
}

void GamePlayScript::applyOnlineNewTrick(int seat) {
    mState.mPlayerToCardMap.clear();
    mLeadPlayer = onlineSeat(seat);
    if (seat == 0) setDragStateForUserCards(true);
}

void GamePlayScript::applyOnlineNewRound(const std::vector<std::int32_t>& cards) {
    if (mTurnIndicator) mTurnIndicator->setText("");
    if (mCurrentSuitObj) mCurrentSuitObj->setActive(false);
    for (std::size_t i = 0; i < mOnlinePlayers.size(); ++i) {
        Player* p = mOnlinePlayers[i].get();
        p->calculateScores(mState.mRound);
        int s = static_cast<int>(i);
        notify([&](MatchObserver& o) {
            o.onScore(s, p->bid(mState.mRound), p->tricks(mState.mRound), p->score(mState.mRound));
        });
    }
    mState.mPlayerToCardMap.clear();
    const int deal = mState.mRound;
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    gatherCardsAtDeck(0.1, 0.6f);
    mState.mTrickCards.clear();
    mState.mRound += 1;
    if (mState.mRound <= DEALS) {
        CardList old = *mCards;
        CardList reordered;
        for (std::int32_t i : cards)
            if (i >= 0 && static_cast<std::size_t>(i) < old.size())
                reordered.push_back(old[static_cast<std::size_t>(i)]);
        mShuffledCards = std::move(reordered);
        mCards = &mShuffledCards;
        for (auto& p : mOnlinePlayers) p->clearCards();
    }
    if (!mOnlineDealInterstitial) {
        showOnlineDealBoard(deal);
        return;
    }
    // The table has moved on with the room; only the board waits for this device's own ad step.
    mOnlineBoardDeal = deal;
    showInterstitialAd(false);
}

void GamePlayScript::showOnlineDealBoard(int deal) {
    std::vector<Player*> seats;
    for (auto& p : mOnlinePlayers) seats.push_back(p.get());
    mIsScoreBoardShowing = true;
    mOnlineBoardShown = true;
    // The room's next deal takes the board away about 2.5 s after it opens: its count says so.
    if (mScoreBoard && deal < DEALS)
        mScoreBoard->countNextShowFrom(static_cast<int>(std::ceil(ONLINE_NEXT_DEAL_SECONDS)));
    if (mScoreBoard) mScoreBoard->show(seats, mAvatarIDs, deal, deal == DEALS, true, winAnims(seats));
    if (deal == DEALS) {
        std::array<float, 4> totals{};
        for (std::size_t k = 0; k < totals.size() && k < seats.size(); ++k)
            totals[k] = seats[k]->getScoreSum();
        const int winner = ScoreBoard::chooseWinner({totals.begin(), totals.end()});
        notify([&](MatchObserver& o) { o.onGameOver(totals, winner); });
    }
    // Last: what hears of the step (the room's owner sending the next deal) finds the board up.
    notify([&](MatchObserver& o) { o.onScoreBoardStep(deal); });
}

void GamePlayScript::continueWithBots(bool midDeal) {
    if (mGameType != GAME_ONLINE || mOnlinePlayers.size() != static_cast<std::size_t>(SEATS)) return;
    // Everything of the online match stops, its deal-end board too (its count-down would otherwise
    // never end, and the local deals' boards would then deal nothing).
    stopMatchFlow();
    mOnlineBoardShown = false;
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    for (std::size_t s = 0; s < mOnlinePlayers.size(); ++s) {
        Player& online = *mOnlinePlayers[s];
        stopTurnRing(seatView(online).turnTimer);
        showBiddingLabel(online, false);
        auto local = std::make_unique<Player>(online);
        local->mID = static_cast<std::int32_t>(s);
        mPlayers[s] = std::move(local);
    }
    if (midDeal) {
        // The deal under way cannot be finished with the room: it is dealt again locally, the deals
        // already scored carry over.
        for (auto& p : mPlayers) {
            p->setBids(mState.mRound, 0);
            if (mState.mRound >= 1 && mState.mRound <= DEALS)
                p->mTricks[static_cast<std::size_t>(mState.mRound - 1)] = 0;
            if (seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("");
        }
        for (auto& p : mOnlinePlayers) p->clearCards();
        mState.mTrickCards.clear();
        mState.mPlayerToCardMap.clear();
        if (mCurrentSuitObj) mCurrentSuitObj->setActive(false);
        if (mTurnIndicator) mTurnIndicator->setText("");
        // In a new order: the human has seen some of the other hands in the unfinished deal.
        reshuffleCards();
        gatherCardsAtDeck(0.1, 0.6f);
    }
    mCurrentPlayer = nullptr;
    mGameType = GAME_BOTS;
    notify([&](MatchObserver& o) { o.onHandedToBots(); });
    if (mState.mRound <= DEALS) callNamed(messages::DEAL_CARDS);
}

}  // namespace game
