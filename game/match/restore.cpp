// The dormant restore of a stored match: no flow starts it and nothing writes the keys it reads, but
// it lays a stored match back on the table consistently with the rest of the game. A stored match
// that is not a whole table (see stored_table.h) is not laid out: a new game starts instead.

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/label.h"
#include "game/cards/card_list_text.h"
#include "game/cards/card_manager.h"
#include "game/cards/constants.h"
#include "game/cards/deck_manager.h"
#include "game/cards/names.h"
#include "game/match/game_play_script.h"
#include "game/match/stored_table.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

using namespace engine;
using C = Constants;

namespace {

// Gives null when there is no deck yet or the token is empty, so each caller tests the result
// before using it.
Card* lookUp(std::string_view token) {
    DeckManager* deck = DeckManager::existing();
    if (!deck || token.empty()) return nullptr;
    return deck->GetCard(CardManager::getSuit(token), CardManager::getRank(token));
}

}  // namespace

// Splits the text at ':' and takes what follows an entry's first '-'. The seat number advances for
// skipped entries too, so a gap leaves later cards at their own seats: in "a-X:b:c-Y" seat 0 gets
// X, seat 1 nothing and seat 2 Y, provided X and Y name cards. Entries after the fourth are
// ignored.
void GamePlayScript::parseTrickCards(const std::string& text) {
    // Entry k belongs to seat k: "<anything>-<card>"; an entry without a card is skipped.
    std::size_t k = 0, begin = 0;
    while (begin <= text.size() && k < 4) {
        std::size_t end = text.find(':', begin);
        std::string entry = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        std::size_t dash = entry.find('-');
        std::string token = dash == std::string::npos ? std::string() : entry.substr(dash + 1);
        if (Card* card = lookUp(token); card && mPlayers[k]) {
            mPlayers[k]->mTrickCard = card;
            // Both records are needed: storedTableShape() looks for repeated trick cards through
            // this map, while moveCardsToTarget() lays out the card in mTrickCard.
            mState.mPlayerToCardMap.emplace_back(mPlayers[k].get(), card);
        }
        ++k;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
}

// Found cards join the taken list in the order of the text and slide to seat 0's trick target,
// when it has one. A token without a card is dropped, which later shows as a lower takenCards.
void GamePlayScript::parseTakenTrickCards(const std::string& text) {
    for (std::string_view token : cardListPieces(text))
        if (Card* card = lookUp(token)) {
            mState.mTakenTrickCards.push_back(card);
            if (mPlayers[0] && seatView(*mPlayers[0]).trickTarget)
                tween(card->gameObject()).moveTo(seatView(*mPlayers[0]).trickTarget->worldPosition(), 0.1);
        }
}

void GamePlayScript::moveCardsToTarget(Player* player) {
    if (!player || player->mID < 0 || player->mID >= SEATS) return;
    CardManager* faces = CardManager::Instance();
    CardList& hand = player->getCards();
    for (std::size_t i = 0; i < hand.size() && i < 13; ++i) {
        Card* card = hand[i];
        // Every seat has 13 neighbouring targets, so card 4 of seat 2 uses index 2 * 13 + 4 = 30.
        // The check of mID and the limit on i keep a seat out of its neighbour's slots.
        GameObject* slot = mPlayerTargets[static_cast<std::size_t>(player->mID) * 13 + i];
        if (!card || !slot) continue;
        card->gameObject().setWorldPosition(slot->worldPosition());
        card->gameObject().setLocalScale({0.6f, 0.6f, 0.6f});
        DragDropItemEx* d = dragOf(card);
        if (player->mID == 0) {
            faces->TurnUpCard(card);
            card->IsFaceDown = false;
            if (d) d->mIsActive = true;
        } else {
            // A bot's cards never show their faces, whichever face they had before the restore.
            faces->TurnDownCard(card);
            card->IsFaceDown = true;
            if (d) d->mIsActive = false;
        }
    }
    if (Card* trick = player->mTrickCard) {
        // The seats are laid out in ascending order, so the trick cards are listed here by seat
        // and not by order of play.
        mState.mTrickCards.push_back(trick);
        GameObject& o = trick->gameObject();
        if (seatView(*player).leadTarget) {
            o.setWorldPosition(seatView(*player).leadTarget->worldPosition());
            o.setWorldEuler(seatView(*player).leadTarget->worldEuler());
        }
        o.setLocalScale({0.6f, 0.6f, 0.6f});
        faces->TurnUpCard(trick);
        trick->IsFaceDown = false;
        if (DragDropItemEx* d = dragOf(trick)) {
            d->mIsActive = false;
            d->mCurrentTargetLocation = seatView(*player).leadTarget;
        }
    }
}

// Runs before the store is read, because the parsers append to these lists, and again when the
// stored match is rejected, so that its cards do not stay in the new game's lists.
void GamePlayScript::clearTable() {
    for (auto& p : mPlayers)
        if (p) {
            p->clearCards();
            p->mTrickCard = nullptr;
        }
    // Has to come before mUserPassCards is cleared, since the loop finds the flagged cards through
    // that list.
    for (Card* c : mUserPassCards)
        if (DragDropItemEx* d = dragOf(c)) d->mIsPassCard = false;
    mState.mTrickCards.clear();
    mState.mTakenTrickCards.clear();
    mUserPassCards.clear();
    mState.mPlayerToCardMap.clear();
    freeAllPassSlots();
}

// Sums up the parsed cards for restoreStepFor(), so the hand, trick, taken and pass texts must be
// read first. The caller fills in leadPlayer and isNewTrick, which come straight from the store.
StoredTable GamePlayScript::storedTableShape() const {
    StoredTable t;
    std::set<const Card*> placed;
    // insert() reports false for a card already seen, so each extra appearance adds one: a card
    // both in a hand and among the taken cards gives 1, a third appearance makes it 2. Null
    // entries are passed over.
    auto place = [&](const Card* c) {
        if (c && !placed.insert(c).second) ++t.repeatedCards;
    };
    for (const PlayerToCard& entry : mState.mPlayerToCardMap) place(entry.mCard);
    for (const Card* c : mState.mTakenTrickCards) place(c);
    for (std::size_t k = 0; k < mPlayers.size(); ++k) {
        const Player* p = mPlayers[k].get();
        if (!p) continue;
        t.handSizes[k] = static_cast<int>(p->getCards().size());
        t.hasTrickCard[k] = p->mTrickCard != nullptr;
        for (const Card* c : p->getCards()) place(c);
    }
    for (const Card* c : mUserPassCards) place(c);
    t.takenCards = static_cast<int>(mState.mTakenTrickCards.size());
    t.passCards = static_cast<int>(mUserPassCards.size());
    t.passing = mIsPassing;
    return t;
}

// Works in stages: a match that was finished or still being dealt goes straight to a deal;
// otherwise the card texts are parsed, the result is judged as a whole, and only then are the
// hands laid out and play resumed.
void GamePlayScript::onLoadSavedGame() {
    PrefsStore& store = prefs();
    // The parsers skip a seat without a player, so the seats must exist before cards are read.
    if (!mPlayers[0]) initBots();
    // The stored match replaces whatever the table was doing; nothing of that goes on beside it.
    stopMatchFlow();
    clearTable();
    if (store.getInt(C::PREF_KEY_IS_GAME_FINISHED, 0) == 1) {
        callNamed(messages::DEAL_CARDS);
        return;
    }
    mIsDealing = store.getInt(C::PREF_KEY_IS_DEALING, 0) == 1;
    if (mIsDealing) {
        callNamed(messages::DEAL_CARDS);
        return;
    }
    parseTrickCards(store.getString(C::PREF_KEY_TRICK_CARDS, ""));
    parseTakenTrickCards(store.getString(C::PREF_KEY_TAKEN_TRICK_CARDS, ""));
    static constexpr const char* HAND_KEYS[4] = {C::PREF_KEY_P1_CARDS, C::PREF_KEY_P2_CARDS,
                                                 C::PREF_KEY_P3_CARDS, C::PREF_KEY_P4_CARDS};
    for (int i = 0; i < SEATS; ++i)
        if (Player* p = seat(i)) p->setCards(store.getString(HAND_KEYS[i], ""));
    if (mIsPassing) {
        const std::string passText = store.getString(C::PREF_KEY_PASS_CARDS, "");  // the pieces view it
        for (std::string_view token : cardListPieces(passText))
            if (Card* card = lookUp(token)) mUserPassCards.push_back(card);
    }

    StoredTable table = storedTableShape();
    table.leadPlayer = store.getInt(C::PREF_KEY_LEAD_PLAYER_INDEX, 0);
    table.isNewTrick = store.getInt(C::PREF_KEY_IS_NEW_TRICK, 0);
    // The step is chosen before a hand is laid out, so rejecting the match takes no more than
    // clearTable() and a new game.
    const RestoreStep step = restoreStepFor(table);
    if (step == RestoreStep::Damaged || step == RestoreStep::NewGame) {
        if (step == RestoreStep::Damaged)
            logWarn("onLoadSavedGame: the stored match is not a whole table (" +
                    std::to_string(table.placedCards()) + " cards, " + std::to_string(table.repeatedCards) +
                    " repeated); a new game starts");
        clearTable();
        onNewGame();
        for (auto& p : mPlayers)
            if (p && seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("0");
        // Written after onNewGame() so that the stored count is the one that stays; a missing or
        // zero count becomes 1.
        mState.mHandsPlayed = store.getInt(C::PREF_KEY_HANDS_PLAYED, 0);
        if (mState.mHandsPlayed == 0) mState.mHandsPlayed = 1;
        return;
    }

    for (int i = 0; i < SEATS; ++i) {
        Player* p = seat(i);
        if (!p) continue;
        moveCardsToTarget(p);
        repositionCards(p);
        repositionCardsToCenter(p->getCards(), i);
    }
    mState.mlastTrickPlayer = table.leadPlayer;
    // The suit is passed on as a card, the ace of that suit. A number outside 0 to 3 is no suit
    // and sets nothing, but a missing key reads as 0 and does set one.
    int suit = store.getInt(C::PREF_KEY_CURRENT_SUIT, 0);
    if (suit >= 0 && suit <= 3)
        if (DeckManager* deck = DeckManager::existing())
            setSuitCardToAllPlayers(deck->GetCard(static_cast<SUIT>(suit), RANK::Ace));
    mState.isFirstTrick = store.getInt(C::PREF_KEY_IS_FIRSTTRICK, 0) == 1;
    mState.mIsHeartsBroken = store.getInt(C::PREF_KEY_IS_HEARTS_BROKEN, 0) == 1;
    mState.mHandsPlayed = store.getInt(C::PREF_KEY_HANDS_PLAYED, 0);
    mirrorFlagsIntoSeats();

    // Damaged and NewGame have returned above, so the default case is left with the steps that go
    // on with a trick or open the next one.
    switch (step) {
        case RestoreStep::PassSelection: {
            for (Card* card : mUserPassCards) {
                GameObject* slot = getEmptySlot();
                if (slot) tween(card->gameObject()).moveTo(slot->worldPosition(), 0.3);
                if (DragDropItemEx* d = dragOf(card)) {
                    d->mIsPassCard = true;
                    d->mCurrentTargetLocation = slot;
                    d->mIsActive = true;
                }
                CardManager::Instance()->TurnUpCard(card);
                card->IsFaceDown = false;
            }
            // Exactly three cards make a full pass: the button state becomes true and the drag
            // state false. With two cards it is the other way round, so a third can still be
            // chosen.
            bool three = mUserPassCards.size() == 3;
            setPassButtonState(three);
            setDragStateForUserCards(!three);
            return;
        }
        case RestoreStep::FullHands:
            startGame();
            return;
        default:
            resumeStoredTable(table);
            return;
    }
}

// Picks up play from the stored cards. The table must already carry leadPlayer, since the leader
// and the next seat are worked out from it.
void GamePlayScript::resumeStoredTable(const StoredTable& table) {
    if (table.trickCards() == 0) {
        // A new trick: the stored seat leads it (the human when none is stored).
        for (auto& p : mPlayers)
            if (p && seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("0");
        onNewTrick(storedNextPlayer(table));
        return;
    }
    // The rest of a trick in progress, in the table's descending turn order.
    const int leader = storedTrickLeader(table);
    mLeadPlayer = seat(leader);
    mState.mlastTrickPlayer = table.leadPlayer;
    // The leader's own card replaces the ace that onLoadSavedGame() took from the stored suit
    // number.
    if (mLeadPlayer && mLeadPlayer->mTrickCard) setSuitCardToAllPlayers(mLeadPlayer->mTrickCard);
    const int next = storedNextPlayer(table);
    // Seat 0 is the human and gets an interactive turn; for another seat the human's drag state is
    // switched off before the routine plays that seat's card.
    if (next == 0) {
        startHumanTurn(false);
        disablePlayerNonThrowableCards(false);
        return;
    }
    if (mTurnIndicator) mTurnIndicator->setText("");
    setDragStateForUserCards(false);
    startRoutine(throwCardAi(next));
}

}  // namespace game
