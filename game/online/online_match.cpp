#include "game/online/online_match.h"
#include "game/rules/player_name.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/picture_download.h"
#include "engine/platform/url_check.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "game/match/game_play_script.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"
#include "game/online/online_settings.h"

namespace game {

namespace net = trickfour::net;
using engine::logInfo;
using engine::logWarn;

namespace {

// Timer names that all run runDue. Which step is carried out depends on mDue, not on the name, so
// cancelling has to cover the whole list.
constexpr const char* OWNER_STEPS[] = {"invokeTakeTheTrick", "invokeNewTrick", "invokeNewRound",
                                       "invokeNewDeal", "invokeOwnerStep"};

// A card order: the integers 0 to 51, each given a random key from the world's generator (seeded
// anew at each launch), sorted by key.
std::vector<std::int32_t> getCardArray(engine::Random& random) {
    std::vector<std::pair<std::uint64_t, std::int32_t>> keyed;
    for (std::int32_t i = 0; i < 52; ++i) keyed.emplace_back(random.nextU64(), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::int32_t> cards;
    for (auto& [key, i] : keyed) cards.push_back(i);
    return cards;
}

// "TeskRoom" and 16 random hexadecimal digits: no two devices make the same name (each launch seeds
// its world anew).
std::string uniqueRoomName(engine::Random& random) {
    std::ostringstream name;
    name << OnlineMatch::ROOM_PREFIX << std::hex << std::setw(16) << std::setfill('0') << random.nextU64();
    return name.str();
}

// Seat indices run down as play goes round: 0, 3, 2, 1 and back to 0.
int nextSeat(int seat) {
    return seat == 0 ? 3 : seat - 1;
}

}  // namespace

OnlineMatch::OnlineMatch(GamePlayScript& controller, std::unique_ptr<net::RoomClient> client)
    : mController(controller), mClient(std::move(client)) {
    named("startWaitTimer", &OnlineMatch::startWaitTimer);
    named("onConnectTimeOut", [this] {
        if (mStage != Stage::Connecting && mStage != Stage::Idle) return;
        if (isPrivateTable()) return tableFailed("The server does not answer");
        logWarn("Online: no room service answered within " + engine::secondsText(connectSeconds()) +
                "; playing locally");
        initBotsGame();
    });
    named("bidForLeftSeats", [this] {
        mBidCountEnded = true;
        bidForLeftSeats();
    });
    named("bidForSilentSeats", [this] {
        mSilentBidsDue = true;
        bidForLeftSeats();
    });
    named("playForSilentSeat", [this] {
        mSilentTurnDue = true;
        if (turnSeat() == mSilentSeat) playForSeat(mSilentSeat);
    });
    for (const char* name : OWNER_STEPS) named(name, &OnlineMatch::runDue);
    named("actForBotSeats", &OnlineMatch::actForBotSeats);
    named("rematchCountOver", &OnlineMatch::rematchCountOver);
    named("rematchGraceOver", [this] {
        if (!mRematch.open) return;
        logInfo("Online: the next game at the table did not begin; it is against bots here");
        moveToNextGame(TableCarry{});
    });
    mController.setOnlineLink(this);
    mController.addObserver(this);
}

OnlineMatch::~OnlineMatch() = default;

// Undoes the constructor's two registrations, so the controller is not left with a link to an
// object that is going away.
void OnlineMatch::onDestroy() {
    mController.removeObserver(this);
    mController.setOnlineLink(nullptr);
    // A scene that ends leaves its room: the next game scene connects afresh.
    if (mClient) mClient->disconnect();
}

bool OnlineMatch::isConnected() const {
    return mClient && mClient->isConnected();
}

void OnlineMatch::leaveAndDisconnect() {
    if (!mClient) return;
    if (mClient->inRoom()) mClient->leaveRoom();
    mClient->disconnect();
}

void OnlineMatch::update() {
    if (!mClient) return;
    for (net::Event& e : mClient->poll()) mPending.push_back(std::move(e));
    // An event may start a deal or the deal end's step; the ones after it then wait.
    while (!mPending.empty() && !holdingEvents()) {
        net::Event e = std::move(mPending.front());
        mPending.pop_front();
        handle(e);
    }
    if (mOwnerActsWaited && mPending.empty()) {
        mOwnerActsWaited = false;
        actAsOwner();
    }
}

bool OnlineMatch::mayActAsOwner() {
    if (mStage != Stage::Seated || !mRoom.isOwner()) return false;
    // An event received and not yet handled comes before this device's next call in the room's
    // order: the owner acts once it has handled it, so its call is right where it is judged.
    if (!mPending.empty()) {
        mOwnerActsWaited = true;
        return false;
    }
    return true;
}

void OnlineMatch::actAsOwner() {
    if (!mayActAsOwner()) return;
    if (mDueWaited) {
        mDueWaited = false;
        runDue();
    }
    if (mBidCountEnded || mSilentBidsDue) bidForLeftSeats();
    const int turn = turnSeat();
    if (turn > 0 && playedAtTimeOut(turn) && mController.turnTimer() <= 0) playForSeat(turn);
    if (turn > 0 && mSilentTurnDue && turn == mSilentSeat) playForSeat(turn);
    actForBotSeats();  // a private table's bots do not wait for a count to run out
    startRematchIfDue();
}

bool OnlineMatch::holdingEvents() const {
    // Before the seating nothing is held. After it, events wait while cards are being dealt or the
    // deal-end board is awaited, so the calls behind them are checked once that has finished.
    return mStage == Stage::Seated && (mController.isDealing() || mController.awaitsDealEndBoard());
}

void OnlineMatch::onScoreBoardStep(int /*deal*/) {
    // The owner's next deal (or the hand-over) waited for its own board.
    if (mStage != Stage::Seated || !mRoom.isOwner()) return;
    if (mDue.step == Step::Deal || mDue.step == Step::ContinueWithBots) scheduleDue();
}

// --- Matchmaking and the room ---

std::vector<std::int32_t> OnlineMatch::newCardOrder() {
    return getCardArray(world().random());
}

void OnlineMatch::startNetwork() {
    if (!mResume) return initNetwork(true);
    // A private table's next game: the room is this scene's already, and its seating is known.
    TableCarry carry = std::move(*mResume);
    mResume.reset();
    mStage = Stage::Waiting;
    cancelWaitTimer(carry.cards, carry.seating);
}

void OnlineMatch::initNetwork(bool isTesting) {
    if (mClient->isConnected()) return;
    mStage = Stage::Connecting;
    mClient->connect(isTesting ? GAME_VERSION : GAME_VERSION_OLD);
    showProgress("Connecting", "Looking for other players...");
    // Runs until JoinedLobby cancels it, so a connection that opens but does not reach the lobby
    // in time also ends in local play.
    invoke("onConnectTimeOut", connectSeconds());
}

void OnlineMatch::connectToRandomRoom() {
    mStage = Stage::Searching;
    // The same RT value and member limit are set by connectToOrCreateRoom, so a room made by one
    // device can match the search of another.
    mClient->joinRandomRoom({{"RT", std::int32_t{1}}}, MIN_PLAYERS);
}

void OnlineMatch::connectToOrCreateRoom() {
    mStage = Stage::Creating;
    net::RoomOptions options;
    options.name = uniqueRoomName(world().random());
    options.memberLimit = MIN_PLAYERS;
    options.properties = {{"RT", std::int32_t{1}}};
    options.listedKeys = {"RT"};
    options.visible = true;
    options.open = true;
    options.removeCachedCallsOfLeaver = true;
    mClient->createRoom(options);
}

void OnlineMatch::initWaitTimer(std::int32_t value) {
    mWaitTimer = value;
    // A running count is cancelled first; otherwise two chains of startWaitTimer would both lower
    // mWaitTimer, and the wait would end early.
    cancelInvoke("startWaitTimer");
    startWaitTimer();
}

void OnlineMatch::startWaitTimer() {
    // The first unit goes at once and the others a second apart: a count of 3 becomes 2 now, 1
    // after one second and 0 after two, when local play starts.
    mWaitTimer -= 1;
    if (mWaitTimer > 0) {
        invoke("startWaitTimer", 1.0);
        return;
    }
    cancelInvoke("startWaitTimer");
    logInfo("Online: the room did not fill in time; playing locally");
    initBotsGame();
}

void OnlineMatch::initOnlineGame() {
    net::MemberNumbers members{mRoom.members};
    sendAndRun(call::CANCEL_WAIT_TIMER, {newCardOrder(), members});
}

void OnlineMatch::initBotsGame() {
    goLocal();
    mController.initBotsGame();
}

void OnlineMatch::stopRoomSteps() {
    for (const char* name : {"startWaitTimer", "onConnectTimeOut", "bidForLeftSeats", "bidForSilentSeats",
                             "playForSilentSeat", "rematchCountOver", "rematchGraceOver"})
        cancelInvoke(name);
    mRematch.open = false;
    cancelOwnerSteps();
    mStage = Stage::Local;
}

void OnlineMatch::goLocal(bool disconnect) {
    stopRoomSteps();
    if (disconnect && isConnected()) mClient->disconnect();
    hideProgress();
    tell([](OnlineObserver& o) { o.onLocalGame(); });
}

void OnlineMatch::onPlayerDisconnect() {
    if (!isConnected()) return;
    leaveAndDisconnect();
    // No service event reports a disconnect asked for here: the match goes on as after a lost one.
    connectionDropped();
}

void OnlineMatch::showProgress(const std::string& title, const std::string& message) {
    mProgressTitle = title;
    mProgressMsg = message;
    engine::GameObject* dialog = mController.mProgressDlg;
    if (!dialog) return;
    dialog->setActive(true);
    if (engine::GameObject* t = dialog->findChild("title"))
        if (auto* l = t->getComponent<engine::Label>()) l->setText(title);
    if (engine::GameObject* m = dialog->findChild("message"))
        if (auto* l = m->getComponent<engine::Label>()) l->setText(message);
}

void OnlineMatch::hideProgress() {
    if (mController.mProgressDlg) mController.mProgressDlg->setActive(false);
}

void OnlineMatch::handle(const net::Event& event) {
    using namespace net::event;
    if (mStage == Stage::Local) return;  // the match goes on here alone
    trackRoomOrder(event);
    if (std::holds_alternative<Connected>(event)) {
        mClient->setMaxMissedHeartbeats(MAX_RESENDS);
    } else if (auto* failed = std::get_if<ConnectFailed>(&event)) {
        if (isPrivateTable()) return tableFailed("The server does not answer");
        // Nothing listening is the usual way of playing alone; a service that took the connection and
        // then failed it is worth a warning.
        const std::string line = "Online: the connection failed (" + failed->reason + "); playing locally";
        if (failed->nothingListens)
            logInfo(line);
        else
            logWarn(line);
        initBotsGame();
    } else if (auto* lost = std::get_if<ConnectionLost>(&event)) {
        logInfo("Online: the connection was lost (" + lost->reason + ")");
        connectionDropped();
    } else if (std::holds_alternative<JoinedLobby>(event)) {
        if (mStage != Stage::Connecting) return;
        cancelInvoke("onConnectTimeOut");
        if (isPrivateTable()) return onTableLobby();
        showProgress("Connecting", "Joining room, please wait");
        connectToRandomRoom();
    } else if (std::holds_alternative<JoinRandomFailed>(event)) {
        if (mStage == Stage::Searching) connectToOrCreateRoom();
    } else if (isPrivateTable() && std::holds_alternative<JoinRoomFailed>(event)) {
        if (mStage == Stage::Searching)
            tableFailed(tableFailure(std::get<JoinRoomFailed>(event).reason, false));
    } else if (isPrivateTable() && std::holds_alternative<CreateRoomFailed>(event)) {
        const net::Reason why = std::get<CreateRoomFailed>(event).reason;
        // A code another table holds already: the server draws another for the next request.
        if (why == net::Reason::NameTaken && ++mCreateTries < 4) return onTableLobby();
        if (mStage == Stage::Creating) tableFailed(tableFailure(why, true));
    } else if (std::holds_alternative<JoinRoomFailed>(event) ||
               std::holds_alternative<CreateRoomFailed>(event)) {
        logInfo("Online: no room could be joined or created; playing locally");
        initBotsGame();
    } else if (std::holds_alternative<JoinedRoom>(event)) {
        onJoinedRoom();
    } else if (auto* joined = std::get_if<MemberJoined>(&event)) {
        onMemberJoined(joined->member);
    } else if (auto* left = std::get_if<MemberLeft>(&event)) {
        onMemberLeft(left->member);
    } else if (auto* owner = std::get_if<OwnerChanged>(&event)) {
        onOwnerChanged(owner->owner);
    } else if (auto* away = std::get_if<MemberAway>(&event)) {
        onMemberAway(away->member);
    } else if (auto* back = std::get_if<MemberBack>(&event)) {
        onMemberBack(back->member);
    } else if (auto* call = std::get_if<CallReceived>(&event)) {
        onCall(*call);
    } else if (auto* refused = std::get_if<Refused>(&event)) {
        logWarn(std::string("Online: the service refused a request: ") + net::reasonText(refused->reason));
    }
}

void OnlineMatch::trackRoomOrder(const net::Event& event) {
    using namespace net::event;
    if (auto* joined = std::get_if<JoinedRoom>(&event)) {
        mRoom.joined(joined->self, joined->owner, joined->members);
        mOwnCopies.clear();
    } else if (auto* member = std::get_if<MemberJoined>(&event)) {
        mRoom.memberJoined(member->member);
    } else if (auto* left = std::get_if<MemberLeft>(&event)) {
        mRoom.memberLeft(left->member);
    } else if (auto* owner = std::get_if<OwnerChanged>(&event)) {
        mRoom.ownerChanged(owner->owner);
    } else if (auto* away = std::get_if<MemberAway>(&event)) {
        mRoom.memberAway(away->member);
    } else if (auto* back = std::get_if<MemberBack>(&event)) {
        mRoom.memberBack(back->member);
    } else if (std::holds_alternative<LeftRoom>(event) || std::holds_alternative<ConnectionLost>(event)) {
        mRoom.left();
        mOwnCopies.clear();
    }
}

void OnlineMatch::onJoinedRoom() {
    if (isPrivateTable()) return onTableJoined();
    mStage = Stage::Waiting;
    tell([this](OnlineObserver& o) { o.onJoinedRoom(mRoom.self, mRoom.owner); });
    if (const net::RoomInfo* room = mClient->room())
        logInfo("Online: in room " + room->options.name + " as member " + std::to_string(mRoom.self) + " (" +
                std::to_string(mRoom.size()) + " of " + std::to_string(MIN_PLAYERS) + " members)");
    if (mRoom.isOwner()) {
        // The owner's count starts with the room: "initWaitTimer" to itself, run here at once.
        sendToSelf(call::INIT_WAIT_TIMER, {mWaitTimer});
        initWaitTimer(mWaitTimer);
    } else {
        // Every device keeps its own bound; the owner's count replaces it when it comes.
        initWaitTimer(mWaitTimer);
    }
    if (mRoom.size() >= MIN_PLAYERS)
        hideProgress();
    else
        showProgress("Waiting", "Waiting for other players");
}

void OnlineMatch::onMemberJoined(MemberNumber member) {
    if (mStage != Stage::Waiting) return;
    if (isPrivateTable()) return onTableRoomChanged();  // the owner starts it
    const bool full = mRoom.size() >= MIN_PLAYERS;
    if (full) hideProgress();
    if (!mRoom.isOwner()) return;
    mClient->sendTo(member, call::INIT_WAIT_TIMER, {mWaitTimer});
    if (full) {
        mClient->setRoomVisible(false);
        initOnlineGame();
    }
}

void OnlineMatch::onMemberLeft(MemberNumber member) {
    tell([member](OnlineObserver& o) { o.onMemberLeft(member); });
    if (mRematch.open) showRematch();  // a person who was in is not any more
    const int seat = seatOfMember(member);
    if (isPrivateTable() && mStage == Stage::Waiting) return onTableRoomChanged();
    if (mStage != Stage::Seated || seat < 0) return;
    mController.onlineSeat(seat)->mIsConnected = false;
    mAwaySeats[static_cast<std::size_t>(seat)] = false;  // the grace is over: gone for good
    if (isPrivateTable()) onTableMemberLeft(seat, member);
    // The last other member gone during the game: the player is told, and chooses to play on against
    // bots or to leave. Meanwhile the match goes on as with any seat that left.
    if (!isSeatConnected(1) && !isSeatConnected(2) && !isSeatConnected(3) &&
        mController.round() <= GamePlayScript::DEALS)
        mController.onEverybodyLeftGame();
    // On the owner: a seat whose count already ran out is played now; one that has not bid when the
    // bid count is over is bid for now.
    actAsOwner();
}

void OnlineMatch::onOwnerChanged(MemberNumber owner) {
    tell([owner](OnlineObserver& o) { o.onOwnerChanged(owner); });
    if (isPrivateTable() && mStage == Stage::Waiting) return onTableRoomChanged();
    if (owner != mRoom.self) return;
    if (mStage == Stage::Waiting) {
        // The old owner's room: this device now fills it.
        if (mRoom.size() >= MIN_PLAYERS) {
            mClient->setRoomVisible(false);
            initOnlineGame();
        }
        return;
    }
    if (mStage != Stage::Seated) return;
    logInfo("Online: this device is the room owner now");
    scheduleDue();
    actAsOwner();
}

void OnlineMatch::connectionDropped() {
    if (mStage == Stage::Local) return;  // already playing here alone
    if (mStage != Stage::Seated) {
        if (isPrivateTable()) return tableFailed("The connection to the server was lost");
        initBotsGame();
        return;
    }
    // The match goes on here with the seats and scores so far; nothing of the room's pending steps
    // runs any more.
    // From "deal" until "onNewRound" the deal is not scored: it is dealt again here.
    const bool midDeal = mDealUnscored;
    goLocal();
    mController.continueWithBots(midDeal);
}

// --- Remote calls ---

void OnlineMatch::sendAndRun(std::string_view method, net::Args args) {
    if (mClient->sendToAll(method, args)) {
        mOwnCopies.push_back({std::string(method), true});
        tell([&](OnlineObserver& o) { o.onCallSent(std::string(method), args); });
    }
    apply(std::string(method), mRoom.self, args);
}

bool OnlineMatch::sendInOrder(std::string_view method, net::Args args) {
    if (!mClient->sendToAll(method, args)) return false;
    mOwnCopies.push_back({std::string(method), false});
    tell([&](OnlineObserver& o) { o.onCallSent(std::string(method), args); });
    return true;
}

void OnlineMatch::sendToSelf(std::string_view method, net::Args args) {
    if (mClient->sendTo(mRoom.self, method, std::move(args)))
        mOwnCopies.push_back({std::string(method), true});
}

void OnlineMatch::onCall(const net::event::CallReceived& call) {
    if (call.sender == mRoom.self) {
        // The service's copy of a call of this device's: one run here when it was sent is skipped
        // (so is one this device did not send through the match); one sent to run in order is
        // judged now, like any received call.
        if (mOwnCopies.empty() || mOwnCopies.front().method != call.method) return;
        const bool ranHere = mOwnCopies.front().ranHere;
        mOwnCopies.pop_front();
        if (ranHere) return;
        if (int seat = seatNamedBy(call); seat >= 0) mActingFor[static_cast<std::size_t>(seat)] = false;
    } else if (leftOutOfSeating(call)) {
        return;
    } else if (ownCallOvertaken(call)) {
        // The owner's call for this device's human came before the human's own in the room's order:
        // every other device takes the owner's and refuses the human's, which already ran here. This
        // device cannot follow the room any more; it leaves and plays on alone.
        logWarn("Online: the room owner's \"" + call.method +
                "\" for this device's seat came before this "
                "device's own; leaving the room and playing on locally");
        leaveAndDisconnect();
        connectionDropped();
        return;
    }
    std::string why = checkReceivedCall(call, *this);
    if (!why.empty()) {
        logWarn("Online: refused \"" + call.method.substr(0, 64) + "\" from member " +
                std::to_string(call.sender) + ": " + why);
        tell([&](OnlineObserver& o) { o.onCallRefused(call.sender, call.method, why); });
        // The owner's start came after a press (or a leave) that changed who is in: it goes again.
        if (call.sender == mRoom.self && call.method == call::ON_REMATCH_START) {
            mRematch.starting = false;
            startRematchIfDue();
        }
        return;
    }
    // Another member's call for this device's human: the owner's for a seat that stayed silent.
    mHumanActedFor = call.sender != mRoom.self && seatNamedBy(call) == 0;
    apply(call.method, call.sender, call.args);
    mHumanActedFor = false;
}

bool OnlineMatch::ownCallOvertaken(const net::event::CallReceived& call) const {
    // Only the owner may act for this device's human; anybody else's call is judged (and refused).
    if (call.sender != mRoom.owner) return false;
    const bool forTheHuman =
        call.method == call::SET_SUIT ||
        ((call.method == call::ON_PLAYER_BIDDING_COMPLETE || call.method == call::ON_CARD_DROPPED) &&
         seatNamedBy(call) == 0);
    if (!forTheHuman) return false;
    // This device's own call of that kind is still on its way: the owner's came first.
    return std::any_of(mOwnCopies.begin(), mOwnCopies.end(),
                       [&](const OwnCopy& c) { return c.ranHere && c.method == call.method; });
}

int OnlineMatch::seatNamedBy(const net::event::CallReceived& call) const {
    if (call.args.empty() || !std::holds_alternative<net::ByteString>(call.args[0])) return -1;
    return seatOfIdentity(call.args[0]);
}

// Gives -1 both for bytes that cannot be read and for a member without a seat; the handlers return
// early on it.
int OnlineMatch::seatOfIdentity(const net::Value& bytes) const {
    auto id = readSingleIdentity(std::get<net::ByteString>(bytes));
    return id ? seatOfMember(id->ID) : -1;
}

net::ByteString OnlineMatch::identityOf(int seat) const {
    Player* p = mController.onlineSeat(seat);
    return ObjectToByteArray(p ? p->sPlayer : SerializedPlayer{});
}

void OnlineMatch::apply(const std::string& method, MemberNumber sender, const net::Args& a) {
    // Each call's row in the table of remote calls says what it applies.
    if (const CallSignature* row = findCallSignature(method)) row->apply(*this, sender, a);
}

void OnlineMatch::cancelWaitTimer(const std::vector<std::int32_t>& cards,
                                  const std::vector<MemberNumber>& members) {
    cancelInvoke("startWaitTimer");
    hideProgress();
    GamePlayScript::GuestProfile guest = mController.seatOnlineMembers(cards, members, mRoom.self);
    // At a table the seat shows the name and avatar its person showed while waiting.
    if (auto own = mTableMembers.find(mRoom.self); isPrivateTable() && own != mTableMembers.end()) {
        guest.avatar = own->second.avatar;
        guest.name = own->second.name;
    }
    mSeating = members;
    mStage = Stage::Seated;
    mDealRunning = false;
    std::array<MemberNumber, 4> seats{};
    for (int s = 0; s < 4; ++s) seats[static_cast<std::size_t>(s)] = memberOfSeat(s);
    const MemberNumber owner = roomOwner();
    logInfo("Online: seated; members " + std::to_string(seats[0]) + " (you), " + std::to_string(seats[1]) +
            " (left), " + std::to_string(seats[2]) + " (top), " + std::to_string(seats[3]) +
            " (right); the owner is member " + std::to_string(owner));
    tell([&](OnlineObserver& o) { o.onSeated(seats, owner); });
    sendAndRun(call::ON_UPDATE_PLAYER_PROFILE,
               {identityOf(0), guest.avatar, GamePlayScript::IS_GUEST, std::string(), guest.name});
    if (isPrivateTable()) seatTableBots();
    // A member away when the table started: its seat is held, and played as any away seat.
    for (int s = 1; s < 4; ++s)
        if (memberOfSeat(s) > 0 && mRoom.isAway(memberOfSeat(s))) markAway(s, true);
    setDue(Step::Deal);
}

void OnlineMatch::onUpdatePlayerProfile(int seat, std::int32_t avatar, bool isGuest, const std::string& url,
                                        const std::string& name) {
    if (seat < 0) return;
    // The last profile call of a seat is the one shown: an earlier picture still on its way is dropped.
    stopProfilePicture(seat);
    // Another device's name is outside input: one that is no name shows as a guest name.
    mController.applyOnlineProfile(seat, isGuest ? avatar : 0,
                                   shownPlayerName(name, guestName(memberOfSeat(seat) % 100)));
    if (!isGuest && !url.empty())
        mProfilePicRoutines[static_cast<std::size_t>(seat)] = startRoutine(loadUserProfilePic(url, seat));
}

void OnlineMatch::stopProfilePicture(int seat) {
    int& id = mProfilePicRoutines[static_cast<std::size_t>(seat)];
    // An id of 0 stands for no routine running, so clearing it makes a second call harmless.
    if (id != 0) stopRoutine(id);
    id = 0;
}

// The address is taken by value because the coroutine is suspended between frames and can outlive
// the caller's string.
engine::Routine OnlineMatch::loadUserProfilePic(std::string url, int seat) {
    // Only the scheme and host go to the log: the rest of an address may carry a token.
    const std::string origin = engine::urlOrigin(url);
    const MemberNumber member = memberOfSeat(seat);
    engine::PictureRequest request = engine::downloadPicture(url, profilePictureLimits());
    // The transfer runs on the downloader's thread; its result is taken here, on the main loop.
    while (!request.finished()) co_await engine::nextFrame();
    // Cleared as soon as the waiting ends, so a later stopProfilePicture does not try to stop a
    // routine that has finished.
    mProfilePicRoutines[static_cast<std::size_t>(seat)] = 0;
    std::shared_ptr<const engine::Picture> picture = request.picture();
    if (!picture) {
        logWarn("Online: the profile picture of member " + std::to_string(member) + " from " + origin +
                " is not shown (" + request.failure() + "); its avatar stays");
        co_return;
    }
    mController.applyOnlineProfilePicture(seat, std::move(picture));
}

void OnlineMatch::deal(const net::ByteString& players) {
    auto list = readIdentityList(players);
    if (!list || list->size() != 4) return;
    std::array<int, 4> order{};
    for (std::size_t n = 0; n < 4; ++n) order[n] = seatOfMember((*list)[n].ID);
    mDealRunning = true;
    mDealUnscored = true;
    mActingFor = {};
    mBidsThisDeal = 0;
    mBidCountEnded = false;
    mSilentBidsDue = false;
    mAnnouncedSuit = -1;
    setDue(Step::None);
    mController.dealOnline(order);
}

void OnlineMatch::onBidChooserOpened() {
    if (mStage != Stage::Seated) return;
    // Every device keeps the bid count's end, so whichever is the owner then bids for seats that left.
    invoke("bidForLeftSeats", BID_COUNT_SECONDS);
    // A member that stays connected and never bids (a stuck device) is bid for a margin later: one
    // device cannot stop the other three.
    // After a deal's end the others may still be in their interstitial step: its bound is added.
    const double step = mController.round() > 1 ? mController.onlineDealEndStepBound() : 0.0;
    invoke("bidForSilentSeats", BID_COUNT_SECONDS + silentSeatMargin() + step);
    if (isPrivateTable()) invoke("actForBotSeats", BOT_SECONDS);
}

void OnlineMatch::humanBid(std::int32_t bid) {
    if (mStage != Stage::Seated) return;
    sendAndRun(call::ON_PLAYER_BIDDING_COMPLETE, {identityOf(0), bid});
}

void OnlineMatch::bidForLeftSeats() {
    if (!mDealRunning || !mayActAsOwner()) return;
    for (int s = 1; s < 4; ++s)
        if ((mSilentBidsDue || playedAtTimeOut(s)) && !hasBid(s))
            actFor(s, call::ON_PLAYER_BIDDING_COMPLETE,
                   {identityOf(s),
                    isPrivateTable() ? mController.botBidOf(s) : std::int32_t{world().random().range(1, 9)}});
}

void OnlineMatch::actFor(int seat, std::string_view method, net::Args args) {
    // The owner's call for another seat runs here only at its place in the room's order: the seat's
    // own member may have sent its call first, and then every device refuses the owner's.
    bool& acting = mActingFor[static_cast<std::size_t>(seat)];
    if (acting) return;  // the last one is still on its way
    acting = sendInOrder(method, std::move(args));
}

void OnlineMatch::onPlayerBiddingComplete(int seat, std::int32_t bid) {
    if (seat < 0) return;
    mController.applyOnlineBid(seat, bid, seat == 0 && mHumanActedFor);
    mBidsThisDeal += 1;
    if (mBidsThisDeal == MIN_PLAYERS) setDue(Step::StartGame);
}

void OnlineMatch::endSilentTurn() {
    cancelInvoke("playForSilentSeat");
    mSilentSeat = -1;
    mSilentTurnDue = false;
}

void OnlineMatch::setTurn(int seat) {
    if (seat < 0) return;
    endSilentTurn();
    setDue(Step::None);
    mController.applyOnlineTurn(seat);
    if (isBotSeat(seat)) invoke("actForBotSeats", BOT_SECONDS);
}

void OnlineMatch::setSuit(std::int32_t suit) {
    mAnnouncedSuit = suit;
    mController.applyLedSuit(static_cast<SUIT>(suit));
}

void OnlineMatch::humanPlayed(const Card& card, bool leading) {
    if (mStage != Stage::Seated) return;
    const auto suit = static_cast<std::int32_t>(card.suit());
    // The suit goes first because checkContent refuses a lead whose suit has not been announced.
    if (leading) sendAndRun(call::SET_SUIT, {suit});
    // The card is on the table already; the call's own run skips the throw.
    sendAndRun(call::ON_CARD_DROPPED, {identityOf(0), suit, static_cast<std::int32_t>(card.rank())});
}

void OnlineMatch::otherSeatTimedOut(int seat) {
    if (playedAtTimeOut(seat)) {
        playForSeat(seat);
        return;
    }
    // A member still connected has the margin to send its play; then the owner plays for it too.
    mSilentSeat = seat;
    cancelInvoke("playForSilentSeat");
    invoke("playForSilentSeat", silentSeatMargin());
}

void OnlineMatch::playForSeat(int seat) {
    if (seat != turnSeat() || !mayActAsOwner() || mActingFor[static_cast<std::size_t>(seat)]) return;
    // A private table's bots play as bots do; a random room's leavers as a time-up does.
    Card* card = isPrivateTable() ? mController.botCardOf(seat) : mController.timeUpCardOf(seat);
    if (!card) return;
    const auto suit = static_cast<std::int32_t>(card->suit());
    // The led suit goes first, in order too; the play then marks the seat as acted for.
    if (trickSize() == 0) sendInOrder(call::SET_SUIT, {suit});
    actFor(seat, call::ON_CARD_DROPPED, {identityOf(seat), suit, static_cast<std::int32_t>(card->rank())});
}

void OnlineMatch::onCardDropped(int seat, std::int32_t suit, std::int32_t rank) {
    if (seat < 0) return;
    endSilentTurn();
    if (seat == 0 && !mHumanActedFor) {
        mController.endOnlineTurn(0);  // this device's human: thrown when it was played
    } else if (!mController.applyOnlinePlay(seat, static_cast<SUIT>(suit), static_cast<RANK>(rank))) {
        logWarn("Online: seat " + std::to_string(seat) + " does not hold the card it played");
        return;
    }
    if (trickSize() >= 4)
        setDue(Step::TakeTrick, trickWinner(), 0.5);
    else
        setDue(Step::SetTurn, nextSeat(seat));
}

void OnlineMatch::onTakeTheTrick(int seat) {
    if (seat < 0) return;
    mController.applyOnlineTrick(seat);
    // Cleared so that the next leader has to announce a suit; a left-over value could satisfy the
    // lead check by chance.
    mAnnouncedSuit = -1;
    // Empty hands mean this was the last trick, and the deal's end follows after one second.
    // Otherwise the winner is passed on to lead the next trick.
    if (handsEmpty()) {
        mDealRunning = false;
        setDue(Step::NewRound, -1, 1.0);
    } else {
        setDue(Step::NewTrick, seat, 0.5);
    }
}

void OnlineMatch::onNewTrick(int seat) {
    if (seat < 0) return;
    mController.applyOnlineNewTrick(seat);
    setDue(Step::SetTurn, seat);
}

void OnlineMatch::onNewRound(const std::vector<std::int32_t>& cards) {
    mDealUnscored = false;
    mController.applyOnlineNewRound(cards);
    mBidsThisDeal = 0;
    mBidCountEnded = false;
    mSilentBidsDue = false;
    if (mController.round() > GamePlayScript::DEALS) {
        setDue(Step::None);
        openRematch();
        return;
    }
    // A private table goes on while two people are at it; a random room while it is full.
    if (mRoom.size() >= (isPrivateTable() ? MIN_TABLE_PLAYERS : MIN_PLAYERS))
        setDue(Step::Deal, -1, ONLINE_NEXT_DEAL_SECONDS);
    else
        setDue(Step::ContinueWithBots);
}

void OnlineMatch::onContinueWithBots() {
    goLocal(false);
    // The device stays connected to the service; the pause rule still applies.
    mController.continueWithBots(false);
}

// --- The owner's steps ---

void OnlineMatch::setDue(Step step, int seat, double delay) {
    mDue = Due{step, seat, delay};
    mDueWaited = false;
    cancelOwnerSteps();
    if (mRoom.isOwner()) scheduleDue();
}

void OnlineMatch::cancelOwnerSteps() {
    for (const char* name : OWNER_STEPS) cancelInvoke(name);
}

void OnlineMatch::scheduleDue() {
    if (mDue.step == Step::None || mStage != Stage::Seated) return;
    // After a deal's end, the owner's next step waits for its own board (onScoreBoardStep).
    if ((mDue.step == Step::Deal || mDue.step == Step::ContinueWithBots) && mController.awaitsDealEndBoard())
        return;
    // Without a delay the step runs within the current call, so handler, runDue and next handler
    // can nest.
    if (mDue.delay <= 0) {
        runDue();
        return;
    }
    const char* name = mDue.step == Step::TakeTrick  ? "invokeTakeTheTrick"
                       : mDue.step == Step::NewTrick ? "invokeNewTrick"
                       : mDue.step == Step::NewRound ? "invokeNewRound"
                       : mDue.step == Step::Deal     ? "invokeNewDeal"
                                                     : "invokeOwnerStep";
    invoke(name, mDue.delay);
}

void OnlineMatch::runDue() {
    if (mStage != Stage::Seated || !mRoom.isOwner()) return;
    if (!mPending.empty()) {
        // Taken up once the events before it are handled (unless one of them sets another step).
        mDueWaited = true;
        mOwnerActsWaited = true;
        return;
    }
    const Due due = mDue;
    mDue = Due{};
    switch (due.step) {
        case Step::None:
            return;
        case Step::Deal: {
            IdentityList seats;
            for (int s = 0; s < 4; ++s)
                if (Player* p = mController.onlineSeat(s)) seats.push_back(p->sPlayer);
            sendAndRun(call::DEAL, {ObjectToByteArray(seats)});
            return;
        }
        case Step::StartGame:
            mController.startOnlineLead();
            sendAndRun(call::SET_TURN, {identityOf(0)});
            return;
        case Step::SetTurn:
            sendAndRun(call::SET_TURN, {identityOf(due.seat)});
            return;
        case Step::TakeTrick:
            sendAndRun(call::ON_TAKE_THE_TRICK, {identityOf(due.seat)});
            return;
        case Step::NewTrick:
            sendAndRun(call::ON_NEW_TRICK, {identityOf(due.seat)});
            return;
        case Step::NewRound:
            sendAndRun(call::ON_NEW_ROUND, {newCardOrder()});
            return;
        case Step::ContinueWithBots:
            sendAndRun(call::ON_CONTINUE_WITH_BOTS, {});
            return;
    }
}

// --- What the checks read ---

MemberNumber OnlineMatch::roomOwner() const {
    return mRoom.owner;
}

MemberNumber OnlineMatch::localMember() const {
    return mRoom.self;
}

std::vector<MemberNumber> OnlineMatch::roomMembers() const {
    return mRoom.members;
}

// Compares the identity in sPlayer, while memberOfSeat reads mNetworkPlayer; checkSeatSender
// depends on both naming the same member.
int OnlineMatch::seatOfMember(MemberNumber member) const {
    for (int s = 0; s < 4; ++s)
        if (Player* p = mController.onlineSeat(s); p && p->sPlayer.ID == member) return s;
    return -1;
}

MemberNumber OnlineMatch::memberOfSeat(int seat) const {
    Player* p = mController.onlineSeat(seat);
    return p ? p->mNetworkPlayer : -1;
}

bool OnlineMatch::isSeatConnected(int seat) const {
    Player* p = mController.onlineSeat(seat);
    return p && p->mIsConnected;
}

bool OnlineMatch::hasBid(int seat) const {
    Player* p = mController.onlineSeat(seat);
    return p && p->bid(mController.state().mRound) != 0;
}

bool OnlineMatch::isMatchOver() const {
    return mController.state().mRound > GamePlayScript::DEALS;
}

int OnlineMatch::turnSeat() const {
    return mController.onlineTurnSeat();
}

int OnlineMatch::trickSize() const {
    return static_cast<int>(mController.state().mTrickCards.size());
}

bool OnlineMatch::hasPlayedInTrick(int seat) const {
    return mController.onlineHasPlayed(seat);
}

bool OnlineMatch::mayPlay(int seat, int suit, int rank) const {
    // The casts accept any number, so callers check suit and rank first, as checkContent does.
    return mController.onlineMayPlay(seat, static_cast<SUIT>(suit), static_cast<RANK>(rank));
}

int OnlineMatch::trickWinner() const {
    return mController.onlineTrickWinner();
}

bool OnlineMatch::handsEmpty() const {
    return mController.onlineHandsEmpty();
}

}  // namespace game
