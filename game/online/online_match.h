#pragma once
// Online play on the game scene: the connection to the room service, the search for a room or its
// creation, the wait, the seating of the four members, and the remote calls that keep the four
// devices' tables in step. It sits beside the match controller on the scene's controller object and
// drives it through its operations; the controller reaches it back only through OnlineLink.
//
// Every received call passes checkReceivedCall first; one that fails is logged with its sender and
// ignored. A call this device sends to the room runs here at once, and the service's copy of it is
// skipped when it comes back.
//
// The room owner's decisions (the deal, the turns, the trick winners, the deal ends) are worked out on
// every device as the calls arrive, so when the owner leaves with a step pending, the new owner takes
// that step itself.
//
// The room's events wait while this device deals (a peer's bid never comes before this device's own
// cards are down). With the interstitial step after online deals (mOnlineDealInterstitial), each
// device runs its own step when "onNewRound" arrives. While it runs (the loading screen, the ad), the
// room's later calls and events wait here and are handled in their order when the board shows, so
// nothing reaches the table under an ad; and the owner sends the next "deal" (or
// "onContinueWithBots") only after its own board shows. The others wait on the table (their boards
// count down) and the next deal's play waits for every bid, so the slowest device's ad, bounded by the
// close time-out, sets the pace.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"
#include "game/frontend/table_request.h"
#include "game/match/match_observer.h"
#include "game/match/online_link.h"
#include "game/online/call_check.h"
#include "game/online/room_order.h"
#include "net/client/room_client.h"

namespace game {

class GamePlayScript;
class TablePanel;

// What the online match reports beside the match's own events (for traces and tests).
class OnlineObserver {
public:
    virtual ~OnlineObserver() = default;
    // This device is in a room now (`self` its member number there), waiting for it to fill.
    virtual void onJoinedRoom(MemberNumber /*self*/, MemberNumber /*owner*/) {}
    // The member number at each of this device's seats, once per game before its first deal.
    virtual void onSeated(const std::array<MemberNumber, 4>& /*members*/, MemberNumber /*owner*/) {}
    virtual void onMemberLeft(MemberNumber /*member*/) {}
    virtual void onOwnerChanged(MemberNumber /*owner*/) {}
    virtual void onCallRefused(MemberNumber /*sender*/, const std::string& /*method*/,
                               const std::string& /*why*/) {}
    // This device sent a call to the room.
    virtual void onCallSent(const std::string& /*method*/, const trickfour::net::Args& /*args*/) {}
    // This device plays locally from now on (the wait ran out, the connection failed or dropped).
    virtual void onLocalGame() {}
    // A private table: this device is at the table of `code` (its creator or a joiner).
    virtual void onTableCode(const std::string& /*code*/) {}
    // A private table: the seat of `member`, who left, is played by the owner as a bot from now on.
    virtual void onBotSeat(MemberNumber /*member*/) {}
    // A private table: the connection of `member` dropped and the service holds its seat (the owner
    // plays it at its time-outs meanwhile), or it is back in it.
    virtual void onMemberAway(MemberNumber /*member*/) {}
    virtual void onMemberBack(MemberNumber /*member*/) {}
    // A private table could not be reached or made; `message` says why.
    virtual void onTableFailed(const std::string& /*message*/) {}
    // A private table after its game: `member` pressed "Play again" (in the room's order).
    virtual void onRematch(MemberNumber /*member*/) {}
    // The next game at the table begins with these people (this device among them or not).
    virtual void onRematchStart(const std::vector<MemberNumber>& /*members*/) {}
};

class OnlineMatch : public engine::Component,
                    public OnlineLink,
                    public OnlineTableView,
                    public MatchObserver {
public:
    static constexpr const char* GAME_VERSION = "v1.6";
    static constexpr const char* GAME_VERSION_OLD = "v1.1";
    static constexpr const char* ROOM_PREFIX = "TeskRoom";
    static constexpr int BID_COUNT_SECONDS = 15;
    static constexpr int MAX_RESENDS = 15;
    static constexpr int MIN_PLAYERS =
        4;  // seats of a room, its member limit, and the count that ends the wait

    enum class Stage { Idle, Connecting, Searching, Creating, Waiting, Seated, Local };
    // A private table's bots (its empty seats and its leavers') act this long after their turn comes.
    static constexpr double BOT_SECONDS = 1.0;
    static constexpr int MIN_TABLE_PLAYERS = 2;  // people a private table starts with, at least
    // After a private table's game, "Play again" counts this long; a device in it whose next game has
    // not begun this much later goes on alone.
    static constexpr double REMATCH_SECONDS = 30.0;
    static constexpr double REMATCH_GRACE_SECONDS = 10.0;

    OnlineMatch(GamePlayScript& controller, std::unique_ptr<trickfour::net::RoomClient> client);
    ~OnlineMatch() override;

    void update() override;
    void onDestroy() override;

    // OnlineLink.
    void startNetwork() override;
    bool isConnected() const override;
    void leaveAndDisconnect() override;
    void onPlayerDisconnect() override;
    void humanBid(std::int32_t bid) override;
    void humanPlayed(const Card& card, bool leading) override;
    void otherSeatTimedOut(int seat) override;

    // MatchObserver.
    void onBidChooserOpened() override;
    void onScoreBoardStep(int deal) override;

    // Matchmaking and the room.
    void initNetwork(bool isTesting);
    void connectToRandomRoom();
    void connectToOrCreateRoom();
    void initWaitTimer(std::int32_t value);
    void startWaitTimer();
    void initOnlineGame();
    void initBotsGame();

    // A private table (game/online/private_table.cpp): set before the scene starts; Random keeps the
    // random matchmaking exactly as it is.
    void setTable(const TableRequest& request) { mTable = request; }
    const TableRequest& table() const { return mTable; }
    bool isPrivateTable() const override { return mTable.isPrivate(); }
    bool atPrivateTable() const override { return isPrivateTable(); }
    // The owner's "Start": two or more people in, the room closes and the match begins, the empty seats
    // played by the owner as bots.
    bool startTable();
    // "Leave" while waiting: out of the room, back to the title screen.
    void leaveTable();
    // The table's code, once in its room ("" before).
    std::string tableCode() const;
    // The names of the people at the table as the waiting panel shows them, in joining order.
    std::vector<std::string> tableNames() const;
    void setTablePanel(TablePanel* panel);
    // "Play again" on a private table's result board (game/online/table_rematch.cpp): while the next
    // game is open, this device is in; false when the table takes no press (the board's usual way).
    bool playAgainAtTable() override;
    bool isRematchOpen() const override { return mRematch.open; }
    std::vector<MemberNumber> rematchMembers() const override;
    // The people of this device's "Play again" count, as the board says.
    std::string rematchText() const;

    // What a private table's next game takes from the scene of the last one to the fresh scene: the
    // connection, the room as it stands, the events not handled yet, and the next game's seating.
    struct OwnCopy {
        std::string method;
        bool ranHere = true;  // run when sent (its copy is skipped), or run when its copy comes
    };
    struct TableMember {
        std::string name;
        std::int32_t avatar = 1;
    };
    struct TableCarry {
        std::unique_ptr<trickfour::net::RoomClient> client;  // none: this device goes on alone
        TableRequest table;
        RoomOrder room;
        std::deque<trickfour::net::Event> pending;
        std::deque<OwnCopy> ownCopies;
        std::map<MemberNumber, TableMember> members;
        std::vector<std::int32_t> cards;
        std::vector<MemberNumber> seating;
    };
    // A fresh scene's match takes up the table; its start seats the next game.
    void resumeTable(TableCarry carry);

    // What a lost connection does: the match goes on here against bots. Also how the simulator drops
    // a real connection.
    void connectionDropped();

    Stage stage() const { return mStage; }
    std::int32_t waitCount() const { return mWaitTimer; }
    // The progress dialog's stage texts, as last shown.
    const std::string& progressTitle() const { return mProgressTitle; }
    const std::string& progressMessage() const { return mProgressMsg; }
    trickfour::net::RoomClient& client() { return *mClient; }
    void addOnlineObserver(OnlineObserver* o) { mObservers.push_back(o); }
    void removeOnlineObserver(OnlineObserver* o) { std::erase(mObservers, o); }

    // OnlineTableView.
    MemberNumber roomOwner() const override;
    MemberNumber localMember() const override;
    std::vector<MemberNumber> roomMembers() const override;
    bool isSeated() const override { return mStage == Stage::Seated; }
    int seatOfMember(MemberNumber member) const override;
    MemberNumber memberOfSeat(int seat) const override;
    bool isSeatConnected(int seat) const override;
    bool isDealRunning() const override { return mDealRunning; }
    bool isDealUnscored() const override { return mDealUnscored; }
    bool isMatchOver() const override;
    bool hasBid(int seat) const override;
    int turnSeat() const override;
    int trickSize() const override;
    bool hasPlayedInTrick(int seat) const override;
    int announcedSuit() const override { return mAnnouncedSuit; }
    bool mayPlay(int seat, int suit, int rank) const override;
    int trickWinner() const override;
    bool handsEmpty() const override;

private:
    // A private table's steps (private_table.cpp).
    void onTableLobby();
    void onTableJoined();
    void onTableRoomChanged();
    // The table could not be reached or made: the title screen says why.
    void tableFailed(const std::string& message);
    // The owner's seating without this device (its join came in the instant before the table
    // closed): it leaves and the title screen says the table is playing. False for any other call.
    bool leftOutOfSeating(const trickfour::net::event::CallReceived& call);
    std::string tableFailure(trickfour::net::Reason reason, bool creating) const;
    void onTableMember(MemberNumber member, const std::string& name, std::int32_t avatar);
    void showTableSeats();
    // After the seating: the empty seats get bots' names; on the owner, the bots act.
    void seatTableBots();
    void onTableMemberLeft(int seat, MemberNumber member);
    // A held seat (private_table.cpp): its name says "away" while the owner plays it at its time-outs.
    void onMemberAway(MemberNumber member);
    void onMemberBack(MemberNumber member);
    void markAway(int seat, bool away);
    void showSeatName(int seat);
    bool isSeatAway(int seat) const;
    // On the owner: the seat is played (or bid for) when its count runs out, without the margin a
    // connected member gets: its member left, or is away.
    bool playedAtTimeOut(int seat) const;
    // The rematch (table_rematch.cpp): the count opens with the game's end, and the owner starts the
    // next game once everybody is in or the count is over.
    void openRematch();
    void rematchCountOver();
    void onRematchPress(MemberNumber member);
    void onRematchStart(const std::vector<std::int32_t>& cards, const std::vector<MemberNumber>& members);
    void startRematchIfDue();
    void showRematch();
    // Out of the room, the match of this scene over; the board says why.
    void leaveRematch(const std::string& message);
    // The next game on a fresh scene: with the room (`carry.client`) or alone against bots.
    void moveToNextGame(TableCarry carry);
    // On the owner: every bot seat that has to bid or play does.
    void actForBotSeats();
    bool isBotSeat(int seat) const;

    // The room owner's next step, as every device works it out from the calls it has applied.
    enum class Step { None, Deal, StartGame, SetTurn, TakeTrick, NewTrick, NewRound, ContinueWithBots };
    struct Due {
        Step step = Step::None;
        int seat = -1;
        double delay = 0;
    };

    void handle(const trickfour::net::Event& event);
    // Moves the room's owner and members on by a member event, in the room's order.
    void trackRoomOrder(const trickfour::net::Event& event);
    // This device is the owner where it stands in the room's order, and has handled every event it
    // has received (otherwise the owner's acts wait for that, and actAsOwner takes them up).
    bool mayActAsOwner();
    // What the owner does for seats that left (the bid count or a turn ran out) and a step that
    // waited for events to be handled.
    void actAsOwner();
    // The room's events wait while this device deals, and while its own interstitial step after an
    // online deal runs: what they do to the table follows on the table's own pace, in their order.
    bool holdingEvents() const;
    void onJoinedRoom();
    void onMemberJoined(MemberNumber member);
    void onMemberLeft(MemberNumber member);
    void onOwnerChanged(MemberNumber owner);
    void onCall(const trickfour::net::event::CallReceived& call);
    // Applies a call that passed its checks (or that this device sent itself).
    // The call's row in the table of remote calls (online_calls.h) applies it through these handlers.
    friend struct RemoteCallHandlers;
    void apply(const std::string& method, MemberNumber sender, const trickfour::net::Args& args);
    // Sends to every member and applies it here at once.
    void sendAndRun(std::string_view method, trickfour::net::Args args);
    // Sends to every member; applied here when the service's copy comes back, judged at its place in
    // the room's order like a received call. False when not sent.
    bool sendInOrder(std::string_view method, trickfour::net::Args args);
    void sendToSelf(std::string_view method, trickfour::net::Args args);
    // The owner's call for another seat (a bid or a play for a seat that left), in order; one at a
    // time per seat.
    void actFor(int seat, std::string_view method, trickfour::net::Args args);
    int seatNamedBy(const trickfour::net::event::CallReceived& call) const;
    // Another member's call for this device's human arrived while the human's own call of that kind,
    // run here already, is still on its way to the room.
    bool ownCallOvertaken(const trickfour::net::event::CallReceived& call) const;

    // The owner's card order for a game or a deal: 0 to 51 drawn from the world's generator.
    std::vector<std::int32_t> newCardOrder();
    void cancelWaitTimer(const std::vector<std::int32_t>& cards, const std::vector<MemberNumber>& members);
    void deal(const trickfour::net::ByteString& players);
    void onPlayerBiddingComplete(int seat, std::int32_t bid);
    void setTurn(int seat);
    void setSuit(std::int32_t suit);
    void onCardDropped(int seat, std::int32_t suit, std::int32_t rank);
    void onTakeTheTrick(int seat);
    void onNewTrick(int seat);
    void onNewRound(const std::vector<std::int32_t>& cards);
    void onContinueWithBots();
    void onUpdatePlayerProfile(int seat, std::int32_t avatar, bool isGuest, const std::string& url,
                               const std::string& name);
    // Fetches the picture at `url` (through the installed picture downloader, off the main thread) and
    // puts it on the seat's profile picture; any failure leaves the avatar shown and logs one line. A
    // newer profile call for the seat stops it, and so does the end of this component.
    engine::Routine loadUserProfilePic(std::string url, int seat);
    void stopProfilePicture(int seat);

    void setDue(Step step, int seat = -1, double delay = 0);
    // On the owner: the due step now, or after its delay.
    void scheduleDue();
    void runDue();
    void bidForLeftSeats();
    // On the owner: the seat whose turn ran out and whose member is gone is played now.
    void playForSeat(int seat);
    void endSilentTurn();
    void cancelOwnerSteps();
    // Every timer and owner step of the room's match ends, and no more room events are handled.
    void stopRoomSteps();
    // No more room calls are handled here; `disconnect` leaves the service too.
    void goLocal(bool disconnect = true);
    void showProgress(const std::string& title, const std::string& message);
    void hideProgress();
    trickfour::net::ByteString identityOf(int seat) const;
    int seatOfIdentity(const trickfour::net::Value& bytes) const;
    template <class Fn>
    void tell(Fn fn) {
        auto observers = mObservers;
        for (OnlineObserver* o : observers) fn(*o);
    }

    GamePlayScript& mController;
    std::unique_ptr<trickfour::net::RoomClient> mClient;
    Stage mStage = Stage::Idle;
    std::int32_t mWaitTimer = 10;
    bool mDealRunning = false;
    bool mDealUnscored = false;  // from "deal" until its "onNewRound"
    bool mBidCountEnded = false;
    bool mSilentBidsDue = false;  // the bid count and its margin are over: every seat is bid for
    int mSilentSeat = -1;         // the connected seat whose turn ran out, played for after the margin
    bool mSilentTurnDue = false;  // and its margin is over
    bool mHumanActedFor = false;  // the call being applied is the owner's for this device's human
    int mBidsThisDeal = 0;
    int mAnnouncedSuit = -1;
    Due mDue;
    std::array<int, 4> mProfilePicRoutines{};  // the running loadUserProfilePic of each seat, 0 for none
    std::string mProgressTitle, mProgressMsg;
    std::vector<OnlineObserver*> mObservers;
    // The service's events in arrival order, handled as soon as nothing holds them back.
    std::deque<trickfour::net::Event> mPending;
    // The room's owner and members at the last event handled here.
    RoomOrder mRoom;
    // This device's calls whose copies the service has still to send back, oldest first.
    std::deque<OwnCopy> mOwnCopies;
    // A call of the owner's for the seat is on its way (it runs here when its copy comes back).
    std::array<bool, 4> mActingFor{};
    bool mOwnerActsWaited = false;  // an owner's act waited for received events to be handled
    bool mDueWaited = false;        // and the due step was one of them

    TableRequest mTable;
    TablePanel* mTablePanel = nullptr;
    std::map<MemberNumber, TableMember> mTableMembers;  // as their "onTableMember" calls said
    std::array<bool, 4> mAwaySeats{};  // seats whose member's connection is down, the seat held
    int mCreateTries = 0;
    // The members of the last seating in its order (the rematch keeps it).
    std::vector<MemberNumber> mSeating;
    // A carried table's seating, run at the scene's start.
    std::optional<TableCarry> mResume;
    struct Rematch {
        bool open = false;                    // the game is over and the next one not settled
        bool countOver = false;               // this device's 30 s are over
        bool pressed = false;                 // this device's "Play again" went to the room
        bool starting = false;                // the owner's start is on its way
        std::vector<MemberNumber> pressedBy;  // in the room's order
    } mRematch;
};

}  // namespace game
