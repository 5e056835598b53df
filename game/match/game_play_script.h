#pragma once
// The match controller: runs a match from the scene start through the deal, the bidding, the thirteen
// tricks of each deal, the deal's end and scoreboard, five deals, and the game's end. Its operations
// are spread over files by subject (deal, bidding, trick loop, turn timer, deal end, hand motion,
// drag state, passing, restore); this header holds the fields they share.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/resources/resources.h"
#include "game/cards/card.h"
#include "game/cards/player_to_card.h"
#include "game/match/bot_seats.h"
#include "game/match/statistics_recorder.h"
#include "game/rules/match_state.h"
#include "game/rules/player.h"

namespace engine {
class AudioSource;
class GameObject;
class Label;
}  // namespace engine

namespace game {

class AdRequests;
class BidSlider;
class Dialog;
class MatchObserver;
class OnlineLink;
class ScoreBoard;
struct StoredTable;
namespace testing {
struct ControllerState;
}

class GamePlayScript : public engine::Component {
public:
    static constexpr std::int32_t GAME_ONLINE = 1;
    static constexpr std::int32_t GAME_BOTS = 2;
    static constexpr bool IS_GUEST = true;
    static constexpr int SEATS = 4;
    static constexpr int DEALS = 5;

    GamePlayScript();
    ~GamePlayScript() override;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onEnable() override;
    void onDisable() override;

    // Match start and deal.
    void initNetwork();
    void initBotsGame();
    void initBots();
    engine::Routine dealCards();
    void turnUpPlayerCards();
    void sortOtherPlayerCards();
    void onNewGame();
    void playSound(int slot);

    // Bidding.
    void onSeeCards();
    void onBid();
    // Sets the open bid chooser to this bid (1 to 8) without confirming it; nothing while it is closed.
    void chooseBid(int bid);
    void onBidNill();
    void setBidForOthers();
    void startBidTimer();
    void showBidPrompt();

    // Trick loop.
    void startGame();
    engine::Routine LeadTrickAi(Player* firstPlayer);
    engine::Routine throwCardAi(int startPlayerIndex);
    // A card of the human's hand let go on the table: the local or the online play of it.
    void onCardDropped(Card* card);
    void onCardDroppedByPlayer(Card* card);
    void throwCard_2(Player* player, Card* card);
    void throwCard(Player* player, Card* card, bool isOnlinePlayer);
    void setSuitCardToAllPlayers(Card* suitCard);
    bool isTrickComplete() const;
    engine::Routine onTrickComplete();
    void onNewTrick(int trickLeader);
    void resetForNewRound(int trickLeader);

    // Turn timer.
    void startTurnTimer();
    void onPlayerTurnTimeOver(Player* player);

    // Deal and game end.
    void showInterstitialAd(bool exit);
    void onInterstitialClosed();
    // No close came for the interstitial shown after a deal: the deal's scoreboard follows anyway.
    void onInterstitialCloseTimedOut();
    void showScoreBoardOnTrickComplete();
    void onScoreBoardHide();
    void onHideScoreboard();
    void dealCardsForNewRound();
    void showScoreboard();
    void onContinueGame();
    void onGameOver();
    void onRematch() {}
    void onShowRestartDialog();
    void onRestartGameYES();
    void onRestartNO();
    void onHideRestartDlg();

    // Dialogs, the back key and the theme selector.
    void onBack();
    void onBackButtonClicked();
    void onPauseGame();
    // The pause page's Resume (and the back key while it shows).
    void onResumeGame();
    // A local match stands still while the pause page or the rules page shows: the objects of
    // mHeldWhilePaused are held (their calls, routine waits and tweens stop on the engine clock and go
    // on where they were). An online table is not held: the room does not wait for one device.
    bool isMatchHeld() const { return mMatchHeld; }
    void updateMatchHold();
    // After the pause button's own steps: the pause page in a local game, a short notice online.
    void pauseMatch();
    // The back key closes the rules page or the pause page first, when one shows; true if it did.
    bool closeTopPage();
    void onQuitAppYES();
    void onQuitAppNO();
    void showRateUsDlg();
    void onRateUsYES();
    void onRateUsNO();
    void onShowThemeSelector();
    void onHideThemeDialog();
    // A theme tile passes itself.
    void onCardThemeChange(engine::GameObject* tile);
    void onBGThemeChange(engine::GameObject* tile);
    void updateBG();

    // Hand layout and card motion.
    void repositionCards(Player* player);
    void repositionCardsToCenter(int removedCardIndex, CardList& inList, Player* player);
    void repositionCardsToCenter(CardList& inList, int playerIndex);
    void moveTrickCardsToPlayer(Player* player, CardList& cards);
    void moveCardsToDeckPos();
    engine::GameObject* getEmptySlot();

    // Which of the human's cards may be dragged.
    void setDragStateForUserCards(bool isEnable);
    void disableAllCardsOfUser();
    void disablePlayerNonThrowableCards(bool isLeading);

    // Card passing.
    void setPassButtonArrowDirection();
    void setPassButtonState(bool isEnable);
    void onPassCardChangeNeeded(Card* card);

    // Saved-game restore (no flow starts it).
    void onLoadSavedGame();
    void onSaveGame() {}
    void parseTrickCards(const std::string& text);
    void parseTakenTrickCards(const std::string& text);
    void moveCardsToTarget(Player* player);

    // Online: this device's human plays a card (the drop, or the time-up card).
    void onCardDroppedByLocalPlayer(Card* card);
    // Online: shows the notice that every other member has left the room (mAllLeftDlg).
    void onEverybodyLeftGame();
    // Online: leaves the room and disconnects, when connected; the match then goes on here against
    // bots, as after a lost connection.
    void onPlayerDisconnect();
    // The notice's answers: "Play on" hides it and disconnects (onPlayerDisconnect); "Leave" hides it
    // and leaves the game as the quit dialog's Yes does.
    void onAllLeftPlayOn();
    void onAllLeftLeave();

    // --- Online match: the table side of the room's remote calls. game/online receives each call,
    // checks it and calls these with this device's seat indices (0 its human, 1 left, 2 top, 3 right).
    void setOnlineLink(OnlineLink* link) { mOnline = link; }
    struct GuestProfile {
        int avatar = 1;
        std::string name;
    };
    // "cancelWaitTimer": the deal list in the given order of build positions and the four online
    // seats from the owner's member list, this device's member at seat 0; draws the human's guest
    // identity and shows it.
    GuestProfile seatOnlineMembers(const std::vector<std::int32_t>& cards,
                                   const std::vector<std::int32_t>& members, std::int32_t self);
    void applyOnlineProfile(int seat, std::int32_t avatar, const std::string& name);
    // A downloaded profile picture on the seat's profile (in place of its avatar).
    void applyOnlineProfilePicture(int seat, std::shared_ptr<const engine::Picture> picture);
    // "deal": lap by lap, the n-th card of a lap to seat seatOrder[n].
    void dealOnline(const std::array<int, 4>& seatOrder);
    // `forTheHuman`: the room owner's bid for this device's human, who did not bid in time.
    void applyOnlineBid(int seat, std::int32_t bid, bool forTheHuman = false);
    // The longest an online deal's end may keep a device from the table (its interstitial step).
    double onlineDealEndStepBound() const {
        return mOnlineDealInterstitial ? INTERSTITIAL_LOADING_SECONDS + mInterstitialCloseTimeout : 0.0;
    }
    static constexpr double INTERSTITIAL_LOADING_SECONDS = 1.2;
    void closeBidChooser();
    // The room owner's human leads the first trick of a deal.
    void startOnlineLead();
    void applyOnlineTurn(int seat);
    void applyLedSuit(SUIT suit);
    // A play of another device's seat; false when the seat does not hold the card.
    bool applyOnlinePlay(int seat, SUIT suit, RANK rank);
    // The turn of the seat ends (its count cancelled, its ring stopped).
    void endOnlineTurn(int seat);
    void applyOnlineTrick(int seat);
    void applyOnlineNewTrick(int seat);
    void applyOnlineNewRound(const std::vector<std::int32_t>& cards);
    // A deal's interstitial step runs: the deal is scored, its board not shown yet (online, the
    // table is already set for the next deal).
    bool awaitsDealEndBoard() const { return mScoreBoardAwaitedGame == mGameSerial; }
    // "onContinueWithBots" (or the connection lost during the match): the online seats become local
    // seats with the scores so far and the match goes on against bots. `midDeal`: the deal under way
    // is dealt again.
    void continueWithBots(bool midDeal);
    Player* onlineSeat(int seat) const;
    int seatIndexOf(const Player* p) const;
    bool onlineMayPlay(int seat, SUIT suit, RANK rank) const;
    bool onlineHasPlayed(int seat) const;
    bool onlineHandsEmpty() const;
    int onlineTrickWinner() const;
    int onlineTurnSeat() const;
    Card* timeUpCardOf(int seat) const;
    // A private table's bot seats, played by the owner at its own bot level (bots()).
    Card* botCardOf(int seat);
    std::int32_t botBidOf(int seat) const;
    // The seat is a bot's now: its name label says so (every device).
    void markBotSeat(int seat, const std::string& name);
    // The seat's name label shows `shown` (its record's name stays): "Ann (away)" while held.
    void showSeatName(int seat, const std::string& shown);

    // The scene's parts at a seat record's table place (0 the bottom, 1 left, 2 top, 3 right; the
    // place is the record's mPlace); a record with no place has none (every pointer null).
    struct SeatView {
        std::array<engine::GameObject*, 13> cardTargets{};
        engine::GameObject* trickTarget = nullptr;
        engine::GameObject* leadTarget = nullptr;
        engine::Label* scoreLabel = nullptr;
        engine::GameObject* profile = nullptr;
        engine::Label* biddingLabel = nullptr;
        engine::GameObject* turnTimer = nullptr;
        engine::GameObject* resProfilePic = nullptr;
        engine::GameObject* resProfileAnim = nullptr;
    };
    const SeatView& seatView(const Player& seat) const;
    // The seat's score label shows tricks "/" bid of the running deal (3/4); its bid label shows or
    // hides. A seat without the label is skipped.
    void showScoreLabel(const Player& seat) const;
    void showBiddingLabel(const Player& seat, bool shown) const;
    // The winner animation at each listed seat's place (null for a missing seat), for the board.
    std::vector<engine::GameObject*> winAnims(const std::vector<Player*>& seats) const {
        std::vector<engine::GameObject*> anims;
        for (const Player* p : seats) anims.push_back(p ? seatView(*p).resProfileAnim : nullptr);
        return anims;
    }

    // The seat whose hand is the human's: seat 0 of the online list in a room, else mPlayers[0].
    Player* humanSeat();
    Player* seat(int index) {
        return index >= 0 && index < SEATS ? mPlayers[static_cast<std::size_t>(index)].get() : nullptr;
    }
    const CardList& cards() const { return *mCards; }
    // Observers are told of the match's events in the order they were added.
    void addObserver(MatchObserver* observer) { mObservers.push_back(observer); }
    void removeObserver(MatchObserver* observer) { std::erase(mObservers, observer); }
    bool isHumanTurn() const { return mIsHumanTurn; }
    // The cards of the human's hand it may play now, in hand order; empty when it is not its turn.
    CardList humanPlayableCards() const;
    // One of the scene's dialogs (quit, theme selector, rate, restart) or the score board is open.
    bool isDialogOpen() const;

    // The match as it stands, for the observers' owners, the tests and the trace; only the
    // operations above change it.
    const MatchState& state() const { return mState; }
    std::int32_t gameType() const { return mGameType; }
    std::int32_t round() const { return mState.mRound; }
    std::int32_t handsPlayed() const { return mState.mHandsPlayed; }
    std::int32_t turnTimer() const { return mTurnTimer; }  // seconds left of the running turn
    std::int32_t lastTrickPlayer() const { return mState.mlastTrickPlayer; }
    const Player* leadPlayer() const { return mLeadPlayer; }
    const CardList& trickCards() const { return mState.mTrickCards; }
    const CardList& takenTrickCards() const { return mState.mTakenTrickCards; }
    const std::vector<PlayerToCard>& playerToCardMap() const { return mState.mPlayerToCardMap; }
    const CardList& passSelection() const { return mUserPassCards; }
    const std::vector<engine::GameObject*>& freePassSlots() const { return mPassTargets; }
    bool isDealing() const { return mIsDealing; }
    bool isShowingBidPrompt() const { return mIsShowingBidPrompt; }
    bool isScoreBoardShowing() const { return mIsScoreBoardShowing; }
    bool isGameOver() const { return mState.mIsGameOver; }
    bool isRestart() const { return mIsRetart; }
    bool isPassing() const { return mIsPassing; }
    ScoreBoard* scoreBoard() const { return mScoreBoard; }
    // The level of each bot seat and the table record the bots decide from.
    BotSeats& bots() { return mBots; }
    StatisticsRecorder& statistics() { return mStatistics; }

    // --- Scene references (assigned when the scene is built) ---
    std::array<engine::GameObject*, 13> mCardTargetFront{}, mCardTargetLeft{}, mCardTargetTop{},
        mCardTargetRight{};
    std::array<engine::GameObject*, 4> mTrickTargets{}, mLeadTargets{};
    std::array<engine::GameObject*, 52> mPlayerTargets{};
    std::array<engine::Label*, 4> mPlayerScoreLabels{};
    std::array<engine::GameObject*, 4> mProfilePics{}, mTurnTimers{}, mResProfilePics{}, mResProfileAnim{};
    // Each seat's "bot" mark, shown while a bot plays it (a game against the bots, or a member gone).
    std::array<engine::GameObject*, 4> mBotMarks{};
    std::array<engine::Label*, 4> mBiddingIndicators{};
    engine::GameObject* mDeckInitialPos = nullptr;
    engine::GameObject* mBidPromptDlg = nullptr;
    engine::GameObject* mCurrentSuitObj = nullptr;
    engine::Label* mTurnIndicator = nullptr;
    engine::Label* mRoundLabel = nullptr;
    engine::GameObject* mLeftPlayerObj = nullptr;
    engine::GameObject* mLeftPlayerTarget = nullptr;
    std::array<engine::AudioClip, 6> mAudioClips{};
    engine::GameObject* mProgressDlg = nullptr;
    engine::Label* mProgressMsg = nullptr;
    engine::GameObject* mLoadingScreen = nullptr;
    engine::GameObject* mAllLeftDlg = nullptr;
    engine::GameObject* mSpadeSymbol = nullptr;
    engine::GameObject* mSpadeSymbolTargetBegin = nullptr;
    engine::GameObject* mSpadeSymbolTargetEnd = nullptr;
    engine::GameObject* mPassButton = nullptr;
    engine::GameObject* mPassComponents = nullptr;
    engine::GameObject* mPassTarget1 = nullptr;
    engine::GameObject* mPassTarget2 = nullptr;
    engine::GameObject* mPassTarget3 = nullptr;
    std::array<engine::GameObject*, 3> mArrows{};
    engine::GameObject* mHeartAnimators = nullptr;
    engine::GameObject* mLeadCardHolder = nullptr;
    BidSlider* mBidSlider = nullptr;
    Dialog* mRulesPanel = nullptr;  // the "How to play" page (F1)
    Dialog* mPausePanel = nullptr;  // "Paused", shown by the pause button in a local game
    // Shown for a moment when the pause button is pressed at an online table.
    engine::GameObject* mOnlinePauseNotice = nullptr;
    // What a pause holds: the controller's object (the match's counts, waits and the bots) and the
    // objects the match moves (the cards' parent, the seats with their turn rings).
    std::vector<engine::GameObject*> mHeldWhilePaused;
    Dialog* mQuitDialog = nullptr;
    Dialog* mThemeDialog = nullptr;
    Dialog* mRateDlg = nullptr;
    Dialog* mRestartDlg = nullptr;
    // The ad manager, handed over by the scene builder (none in a run without ads), and how long a
    // shown interstitial may take to report its close before the scoreboard follows without it.
    AdRequests* mAdHelper = nullptr;
    double mInterstitialCloseTimeout = 45.0;
    // An online deal's end runs the interstitial step before its scoreboard, as a local one does.
    bool mOnlineDealInterstitial = false;

    // The progress dialog's texts.
    static constexpr const char* PROGRESS_TITLE = "Looking for other players...";
    static constexpr const char* PROGRESS_MSG = "Waiting";
    // The loading screen's text between deals, and the led-suit marker's picture before any lead.
    static constexpr const char* PLEASE_WAIT = "Please wait...";
    static constexpr const char* FIRST_LED_SUIT = "Cards/spade";

    // A new local game on this scene exactly as a scene built afresh would play it (the simulator's
    // next game): whatever runs ends, the clock goes back to 0, the table, the seats' furniture, the
    // board and this controller go back to how the scene built them, and on the next frame the deck
    // lays the same 52 cards out in their build order and shuffles them and the match starts, as at
    // a scene's first frame. The world's generator and the preferences are the caller's to set first.
    void restartOnFreshTable();

private:
    // Tests set a state no flow of theirs reaches (a pass selection, the game-over flag) through it.
    friend struct testing::ControllerState;

    // --- Run-time state ---
    std::array<std::unique_ptr<Player>, 4> mPlayers{};
    std::vector<std::unique_ptr<Player>> mOnlinePlayers;
    // The deal's rule-level record: its number, the trick, the taken cards and the trick's flags.
    MatchState mState;
    CardList mUserPassCards;
    // The pass slots still free, handed out from the back (the builder's three at the start).
    std::vector<engine::GameObject*> mPassTargets;
    std::map<int, int> mAvatarIDs;
    static constexpr std::array<int, 12> AVATAR_IDs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::int32_t MIN_PLAYERS = 4;
    std::int32_t TRICK_COUNT = 0;
    std::int32_t mTurnTimer = 10;
    std::int32_t mBidTimer = 15;
    std::int32_t mWaitTimer = 10;
    std::int32_t mGameType = 0;
    bool mIsSoundEnabled = true;
    bool mIsDealing = false;
    bool mMatchHeld = false;
    bool mIsShowingBidPrompt = false;
    bool mIsRetart = false;
    bool mIsScoreBoardShowing = false;
    bool mIsPassing = false;
    Player* mLeadPlayer = nullptr;
    Player* mCurrentPlayer = nullptr;
    std::chrono::system_clock::time_point mSessionStartTime{};
    ScoreBoard* mScoreBoard = nullptr;  // the board on the controller's object, found at start

    // Every pass slot free again: mPassTarget1 .. 3, handed out from the back.
    void freeAllPassSlots();
    std::array<engine::GameObject*, 13>& rowOf(int seatIndex);
    // The seat record takes table place s, whose places, labels and ring are the scene's.
    void assignSeatPlaces(Player& p, int s);
    std::array<SeatView, SEATS> mSeatViews{};
    // How a deal lays the cards down: the human's face up at one scale, the others face down at
    // another, with or without the deal sound per card.
    struct DealLook {
        float humanScale;
        float otherScale;
        bool sound;
    };
    static constexpr DealLook LOCAL_DEAL{0.7f, 0.4f, true};
    // The room's deal: the human's hand a little smaller, the other hands larger, no sound.
    static constexpr DealLook ONLINE_DEAL{0.65f, 0.6f, false};
    // The deal to the four seats in lap order; the human's seat is turned up.
    engine::Routine dealCardsTo(std::array<Player*, 4> order, DealLook look);
    // The seats of the match being played: the online ones in a room, else the local ones.
    std::vector<Player*> currentMatchSeats() const;
    OnlineLink* mOnline = nullptr;
    // The board on the table was opened by an online deal end: its count-down deals nothing.
    bool mOnlineBoardShown = false;
    // The online deal whose board the running interstitial step leads to; 0 when none.
    int mOnlineBoardDeal = 0;
    // The scored online deal's board over the online seats, with its count-down (game over after the
    // fifth).
    void showOnlineDealBoard(int deal);
    void reshuffleCards();
    // Every card of the deal list face down at the deck anchor: a `seconds` move, scale `scale`,
    // depths 0, 5, 10 ... in list order.
    void gatherCardsAtDeck(double seconds, float scale);
    void mirrorFlagsIntoSeats();
    void startHumanTurn(bool isLeading);
    // Ends whatever the running match is doing: its routines, timers, the human's turn, the bid
    // chooser and the board's count-down. What is already on the table stays where it is.
    void stopMatchFlow();
    // Empties the hands, the trick, the taken pile and the pass selection, and frees the pass slots.
    void clearTable();
    // Starts the turn a restored table is waiting for (a new trick or the rest of one).
    void resumeStoredTable(const StoredTable& table);
    // The stored match as read into the seats and lists, with every repeated mention counted.
    StoredTable storedTableShape() const;
    // Counts games started in this scene; a delayed step of an earlier game does nothing.
    int mGameSerial = 0;
    // The left seat has been fitted to the screen (once per scene, whatever restarts it).
    bool mSeatsFitted = false;
    // The run-time state of a match back to a new controller's.
    void restoreFirstMatchState();
    int scoreBoardHideSubscription = 0;
    void subscribeAds();
    std::shared_ptr<void> mInterstitialClosedSubscription;
    // The game (by serial) whose scored deal waits for its scoreboard; -1 when none does. The step
    // runs once per deal, whatever calls it again.
    int mScoreBoardAwaitedGame = -1;
    // A shown interstitial's close is awaited (the time-out "onInterstitialCloseTimedOut" runs).
    bool mAwaitingInterstitialClose = false;

    // mCards is the deck's own list until the first reshuffle of the scene, then the controller's.
    CardList* mCards;
    CardList mShuffledCards;
    CardList mNoCards;
    engine::AudioSource* mAudio = nullptr;
    // Every observer added before the call hears of the event, even one that removes itself or
    // another; the snapshot sits on the stack for the few observers a table has.
    template <class Fn>
    void notify(Fn fn) {
        constexpr std::size_t ON_STACK = 8;
        if (mObservers.size() > ON_STACK) {
            const std::vector<MatchObserver*> observers = mObservers;
            for (MatchObserver* o : observers) fn(*o);
            return;
        }
        std::array<MatchObserver*, ON_STACK> observers;
        const std::size_t n = mObservers.size();
        std::copy(mObservers.begin(), mObservers.end(), observers.begin());
        for (std::size_t i = 0; i < n; ++i) fn(*observers[i]);
    }
    std::vector<MatchObserver*> mObservers;
    bool mIsHumanTurn = false;
    BotSeats mBots;
    StatisticsRecorder mStatistics;
};

}  // namespace game
