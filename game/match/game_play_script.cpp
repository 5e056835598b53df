/*
 * Brings the match controller to life: it wires named messages to methods, prepares the table,
 * seats the players and hands over to the deal. Control runs from start() through initNetwork(),
 * which goes either to the room service or to initBotsGame(); the latter seats the bots, points
 * mCards at the deck's list and sends DEAL_CARDS. From then on update() polls keys and refreshes
 * the seats' bot marks. The remaining helpers choose between local and online seat records, copy
 * rule flags into seats and replace the deal list on a reshuffle.
 */
#include "game/match/game_play_script.h"
#include "game/rules/player_name.h"

#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/constants.h"
#include "game/cards/deck_manager.h"
#include "game/cards/names.h"
#include "game/frontend/ad_requests.h"
#include "game/frontend/dialog.h"
#include "game/match/bid_slider.h"
#include "game/match/online_link.h"
#include "game/match/score_board.h"

namespace game {

using namespace engine;

namespace {
// Default stream formatting drops trailing zeros, so {-75, 20.5, 0} becomes "(-75, 20.5, 0)".
std::string positionText(Vec3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}
}  // namespace

// mCards starts at the empty mNoCards, so cards() can dereference it before a deck has been found.
// DEAL_CARDS goes through a lambda because dealCards() returns a routine that has to be started.
GamePlayScript::GamePlayScript() : mCards(&mNoCards) {
    named(messages::DEAL_CARDS, [this] { startRoutine(dealCards()); });
    named(messages::ON_SEE_CARDS, &GamePlayScript::onSeeCards);
    named(messages::START_TURN_TIMER, &GamePlayScript::startTurnTimer);
    named(messages::START_BID_TIMER, &GamePlayScript::startBidTimer);
    named(messages::DEAL_CARDS_FOR_NEW_ROUND, &GamePlayScript::dealCardsForNewRound);
    named(messages::ON_HIDE_RESTART_DLG, &GamePlayScript::onHideRestartDlg);
    named(messages::ON_HIDE_THEME_DIALOG, &GamePlayScript::onHideThemeDialog);
    named(messages::ON_BACK, &GamePlayScript::onBack);
    named(messages::ON_INTERSTITIAL_CLOSED, &GamePlayScript::onInterstitialClosed);
    named(messages::ON_INTERSTITIAL_CLOSE_TIMED_OUT, &GamePlayScript::onInterstitialCloseTimedOut);
    named(messages::SHOW_SCORE_BOARD_ON_TRICK_COMPLETE, &GamePlayScript::showScoreBoardOnTrickComplete);
    addObserver(&mBots);  // first, so the bots' record is up to date before anyone else hears of a play
    addObserver(&mStatistics);
}

GamePlayScript::~GamePlayScript() = default;

void GamePlayScript::onEnable() {
    scoreBoardHideSubscription = ScoreBoard::subscribeScoreBoardHide([this] { onScoreBoardHide(); });
    subscribeAds();
}

// Clearing both handles matters for a later onEnable(): subscribeAds() subscribes again only when
// its handle is empty.
void GamePlayScript::onDisable() {
    ScoreBoard::unsubscribeScoreBoardHide(scoreBoardHideSubscription);
    scoreBoardHideSubscription = 0;
    mInterstitialClosedSubscription.reset();
}

// Runs from both onEnable() and start(); the check on the held subscription keeps the second call
// from subscribing twice.
void GamePlayScript::subscribeAds() {
    // The manager is handed over after the controller is added, so the first chance is start().
    if (mAdHelper && !mInterstitialClosedSubscription)
        mInterstitialClosedSubscription =
            mAdHelper->subscribeInterstitialClosed([this] { onInterstitialClosed(); });
}

void GamePlayScript::start() {
    freeAllPassSlots();
    // Screen fitting of the left seat: pulled inwards on screens without a cut-out.
    if (mLeftPlayerObj && !mSeatsFitted) {
        // The shifts below are relative to the current position, so a repeated start() would move
        // the seat another 75 units without this flag.
        mSeatsFitted = true;
        logInfo("plr Position: " + positionText(mLeftPlayerObj->localPosition()));
        const Platform& pf = platform();
        float h = static_cast<float>(pf.safeArea().height), H = static_cast<float>(pf.screenHeight());
        // The floats avoid integer division, and H > 0 guards against dividing by zero. A safe
        // area of 1080 on a 1080 screen gives 1 and shifts the seat; 1000 on 1080 gives about 0.93
        // and leaves it alone.
        if (H > 0 && !(h / H < 1.0f)) {
            Vec3 p = mLeftPlayerObj->localPosition();
            mLeftPlayerObj->setLocalPosition({p.x - 75, p.y, p.z});
            if (mLeftPlayerTarget) {
                Vec3 t = mLeftPlayerTarget->localPosition();
                mLeftPlayerTarget->setLocalPosition({t.x - 150, t.y, t.z});
            }
        }
        logInfo("plr Position AFTER: " + positionText(mLeftPlayerObj->localPosition()));
    }
    TRICK_COUNT = MIN_PLAYERS;
    mSessionStartTime = std::chrono::system_clock::now();
    mScoreBoard = gameObject().getComponent<ScoreBoard>();
    mAudio = gameObject().getComponent<AudioSource>();
    subscribeAds();
    // A slider assigned by the scene wins; the lookup on this object is the fallback.
    if (!mBidSlider) mBidSlider = gameObject().getComponent<BidSlider>();
    mIsSoundEnabled =
        prefs().getInt(Constants::PREF_KEY_IS_SOUND_ENABLED, Constants::PREF_DEFAULT_IS_SOUND_ENABLED) == 1;
    // Comes last because a local game begins its deal from here, and the board, audio source and
    // sound setting have to be in place first.
    initNetwork();
}

void GamePlayScript::update() {
    if (world().input().backKeyDown()) {
        playSound(1);
        // The back key reaches onBack() only when no rules or pause page was there to close, so
        // one press does one thing.
        if (!closeTopPage()) onBack();
    }
    updateMatchHold();
    // Starts at 1 because seat 0 is the human's. An empty seat counts as no bot, which hides its
    // mark.
    for (int s = 1; s < SEATS; ++s) {
        engine::GameObject* mark = mBotMarks[static_cast<std::size_t>(s)];
        const Player* p = seat(s);
        const bool bot = p && (mGameType == GAME_BOTS || !p->mIsConnected);
        if (mark && mark->activeSelf() != bot) mark->setActive(bot);
    }
    // The desktop's shortcuts, each through its dialog: Ctrl+N asks to start again, Ctrl+Q to leave.
    const engine::Input& in = world().input();
    if (in.keyDown(engine::Key::CtrlN) && !mIsDealing && !mMatchHeld) onShowRestartDialog();
    if (in.keyDown(engine::Key::CtrlQ) && mQuitDialog && !mQuitDialog->isShowing()) {
        playSound(1);
        mQuitDialog->show();
    }
}

void GamePlayScript::onApplicationPause(bool paused) {
    // A local game simply waits while the application is paused; a device connected to the room
    // service leaves its room, disconnects and returns to the title.
    if (!paused || !mOnline || !mOnline->isConnected()) return;
    mOnline->leaveAndDisconnect();
    world().scenes().loadScene(TITLE_SCENE);
}

void GamePlayScript::initNetwork() {
    // Without a room service (tests, the simulator's local games) the local game starts at once.
    if (mOnline) {
        mOnline->startNetwork();
        return;
    }
    initBotsGame();
}

// The order counts: seats and mCards must both be set before DEAL_CARDS goes out. mCards points at
// the deck's own list, not a copy; without a deck the message is still sent, with the empty list
// in place.
void GamePlayScript::initBotsGame() {
    mGameType = GAME_BOTS;
    if (mProgressDlg) mProgressDlg->setActive(false);
    initBots();
    DeckManager* deck = DeckManager::existing();
    if (deck) {
        mCards = &deck->CardDeck();
    } else {
        logError("initBotsGame: the scene has no deck");
        mCards = &mNoCards;
    }
    callNamed(messages::DEAL_CARDS);
}

// Returns a reference to the scene's own row, so changes made through it stick. Any index other
// than 0, 1 or 2 gives the right-hand row.
std::array<engine::GameObject*, 13>& GamePlayScript::rowOf(int seatIndex) {
    switch (seatIndex) {
        case 0:
            return mCardTargetFront;
        case 1:
            return mCardTargetLeft;
        case 2:
            return mCardTargetTop;
        default:
            return mCardTargetRight;
    }
}

// Replacing the records destroys the previous ones, so Player pointers taken before this call are
// no longer valid. All four seats exist before the second loop names them.
void GamePlayScript::initBots() {
    for (int i = 0; i < SEATS; ++i) {
        auto p = std::make_unique<Player>(i);
        assignSeatPlaces(*p, i);
        mPlayers[static_cast<std::size_t>(i)] = std::move(p);
    }
    std::vector<std::string> names;  // given so far at this table
    for (int i = 0; i < SEATS; ++i) {
        Player& p = *mPlayers[static_cast<std::size_t>(i)];
        // The avatar draw precedes the guest check, so seat 0 uses up a random number either way;
        // moving it would change the later draws for a given seed.
        int k = world().random().range(0, static_cast<int>(AVATAR_IDs.size()) - 1);
        int a = AVATAR_IDs[static_cast<std::size_t>(k)];
        if (i == 0 && !IS_GUEST) continue;
        if (seatView(p).profile)
            if (auto* s = seatView(p).profile->getComponent<Sprite>())
                s->setPicture("Avatars/" + std::to_string(a));
        // The names given so far are passed in so that this seat's name can differ from them.
        p.mName = distinctGuestName(world().random().range(0, 99), names);
        names.push_back(p.mName);
        mAvatarIDs.emplace(i, a);  // a seat already present keeps its avatar
        if (seatView(p).profile)
            if (GameObject* name = seatView(p).profile->findChild("name"))
                if (auto* l = name->getComponent<Label>()) l->setText(p.mName);
    }
}

// Does nothing when sound is off, the slot is outside 0 to 5, the clip is empty or there is no
// audio source, so callers need no checks of their own.
void GamePlayScript::playSound(int slot) {
    if (!mIsSoundEnabled) return;
    if (slot < 0 || slot >= static_cast<int>(mAudioClips.size())) return;
    const AudioClip& clip = mAudioClips[static_cast<std::size_t>(slot)];
    if (clip.empty() || !mAudio) return;
    mAudio->playOneShot(clip);
}

// Falls back to the local seat while the online list is still empty; the result is null before
// initBots() has filled mPlayers.
Player* GamePlayScript::humanSeat() {
    if (mGameType == GAME_ONLINE && !mOnlinePlayers.empty()) return mOnlinePlayers[0].get();
    return mPlayers[0].get();
}

// Entries may be null when local seats have not been created yet, so callers must check them.
std::vector<Player*> GamePlayScript::currentMatchSeats() const {
    std::vector<Player*> seats;
    if (mGameType == GAME_ONLINE && !mOnlinePlayers.empty())
        for (const auto& p : mOnlinePlayers) seats.push_back(p.get());
    else
        for (const auto& p : mPlayers) seats.push_back(p.get());
    return seats;
}

// A one-way copy from mState to the local seats; it has to run again after either flag changes, or
// the seats keep old values.
void GamePlayScript::mirrorFlagsIntoSeats() {
    for (auto& p : mPlayers)
        if (p) {
            p->mBlackLady.isFirstTrick = mState.isFirstTrick;
            p->mBlackLady.mIsHeartsBroken = mState.mIsHeartsBroken;
        }
}

void GamePlayScript::reshuffleCards() {
    // The draw-shuffle gives a new list and empties the old one; from the first reshuffle on the
    // controller owns the list the deals use.
    CardList shuffled = DeckManager::ShuffleDeck(*mCards, world().random());
    // The result passes through a local because, from the second reshuffle on, mCards already
    // points at mShuffledCards, making the list being shuffled and the one being assigned the same
    // object.
    mShuffledCards = std::move(shuffled);
    mCards = &mShuffledCards;
}

}  // namespace game
