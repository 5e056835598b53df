#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "net/protocol/frame_reader.h"
#include "net/server/failed_names.h"
#include "net/server/outbox.h"
#include "net/server/server_core.h"
#include "net/server/token_bucket.h"
#include "net/server/websocket/channel.h"

namespace trickfour::net::server {

class Session;

// The part of a session that rooms hold: its outbox and the way to wake its writer. Holding no
// socket, it can be kept and used from any loop; it stays the same when its session moves.
class SessionLink : public MemberSink, public std::enable_shared_from_this<SessionLink> {
public:
    SessionLink(std::size_t maxUnsentBytes, EventLoop& loop)
        : outbox(maxUnsentBytes), mExecutor(loop.context.get_executor()), mLoop(&loop) {}
    // From the member's own loop a frame waits for the end of the loop's turn, when every member
    // given frames in that turn is flushed with one send each; from another loop it is sent at once.
    void deliver(const SharedFrame& frame) override;

    // Where the session now runs; runs `f` there with the session, if it still exists.
    template <class F>
    void postToSession(F f);
    // The same, for code outside session.cpp.
    void runOnSession(std::function<void(Session&)> f);
    void bind(EventLoop& loop, std::weak_ptr<Session> session);

    Outbox outbox;

private:
    static void flushDirty(EventLoop& loop);

    std::mutex mMutex;
    asio::io_context::executor_type mExecutor;
    std::weak_ptr<Session> mSession;
    std::atomic<EventLoop*> mLoop;
};

// One client connection: a reader and a writer coroutine on the socket and a watchdog for
// silence, all on one event loop. On entering a room that runs on another loop, the session moves
// there (the same socket, buffers and state), so a room and its members share a thread and a
// relay crosses no thread at all.
class Session : public std::enable_shared_from_this<Session> {
public:
    using Clock = std::chrono::steady_clock;

    // With `webSocket` the connection has been upgraded: frames come and go as binary messages.
    Session(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket,
            std::unique_ptr<websocket::Channel> webSocket = nullptr);
    ~Session();

    void start();
    // Ends the session; with `sayBye` the client is sent the reason first (within the grace time).
    void close(Reason reason, bool sayBye);

    void wakeWriter();
    void onOutboxOverflow();
    void onRoomLeft();

private:
    // Matching: waiting for a cluster's shared lobby to answer a join or create.
    enum class State { AwaitHello, InLobby, InRoom, Leaving, Matching };

    // What a session takes along when it moves to another loop.
    struct Carried {
        FrameReader frames;
        TokenBucket bucket;
        FailedNames failedNames;
        Clock::time_point lastReceived;
        State state;
        std::string version;
        std::shared_ptr<RoomHost> room;
        std::shared_ptr<SessionLink> link;
        std::unique_ptr<websocket::Channel> webSocket;
        std::string address;                        // the client's, as its limits are kept
        std::optional<AddressLimits::Lease> lease;  // none: the address had its connections' worth
    };

public:
    Session(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket, Carried carried);

private:
    asio::awaitable<void> reader();
    asio::awaitable<void> writer();
    asio::awaitable<void> watchdog();
    void coroutineEnded();
    // Moving, with only the watchdog left to end.
    bool readyToHandOver() const;

    void onFrame(std::string_view payload);
    void handle(ClientMessage message);
    void send(const ServerMessage& message);
    void cut(Reason reason, bool sayBye);
    void hardClose();
    // The writer sends what is queued, then ends the connection (the watchdog keeps the grace time).
    void flushThenClose();
    // Parses bytes read from a WebSocket; false when the connection is closing after them.
    bool absorbWebSocket(std::span<char> bytes);
    // The peer's closing frame: leave as it does, answering with ours.
    void closeByPeer();

    void joinRandom(const JoinRandom& request);
    void createRoom(CreateRoom request);
    Reason openRoom(RoomOptions options);
    Reason busyOrNotInLobby() const;
    // One join or create against the address's rate; false (counted) when it has used it.
    bool joinAllowed();
    // With a cluster (cluster/cluster_session.cpp): the shared lobby decides, then the seat is
    // taken here or the client is sent to the server that holds the room.
    void clusterJoin(const JoinRandom& request);
    void clusterCreate(CreateRoom request);
    void redeemTicket(const RedeemTicket& request);
    // A join by a room's name (join_by_name.cpp): here, or through the cluster's shared lobby.
    void joinByName(const JoinByName& request);
    void clusterJoinByName(const JoinByName& request);
    // A join by name that found no seat: told why, and counted (too many cut the connection).
    void nameRefused(Reason why);
    // Takes back a seat held in a private room (rejoin.cpp); refused ones count as failed names.
    void rejoin(const Rejoin& request);
    void clusterRejoin(const Rejoin& request);
    void rejoinRefused(const RoomHost* host);
    friend struct ClusterAnswers;  // cluster/cluster_session.cpp
    // The shared lobby's answer to a join (cluster/cluster_session.cpp), on the session's loop.
    template <class Claim, class Seat>
    void settleClaim(Claim claim, Seat seat, bool byName);
    void enterRoom(std::shared_ptr<RoomHost> host);
    void leaveRoom(bool requested);
    void relay(SendCall call);
    void setVisibility(bool isVisible, bool value);
    // Runs `f` on the room's loop: at once when that is this loop, else posted (in order).
    template <class F>
    void onRoomLoop(const std::shared_ptr<RoomHost>& host, F f);
    void moveTo(EventLoop& target);
    void moveToLoopOf(const RoomHost& host);
    void finishMove();

    ServerCore& mCore;
    EventLoop& mLoop;
    asio::ip::tcp::socket mSocket;
    std::shared_ptr<SessionLink> mLink;
    asio::steady_timer mWakeTimer;
    asio::steady_timer mWatchTimer;
    FrameReader mFrames;
    TokenBucket mBucket;
    FailedNames mFailedNames;
    Clock::time_point mLastReceived;
    Clock::time_point mCloseDeadline;
    Clock::time_point mHelloDeadline;

    State mState = State::AwaitHello;
    std::string mVersion;
    std::shared_ptr<RoomHost> mRoom;
    std::unique_ptr<websocket::Channel> mWebSocket;  // none for a plain TCP connection
    std::string mAddress;
    std::optional<AddressLimits::Lease> mConnectionLease;
    EventLoop* mMovingTo = nullptr;  // set while the coroutines wind down for a move
    int mRunning = 0;                // coroutines not yet ended
    bool mClosing = false;           // no more input is handled
    bool mFlushing = false;          // the writer ends once the outbox is empty
    bool mClosed = false;            // socket closed
    bool mWatching = false;          // the watchdog runs
};

template <class F>
void Session::onRoomLoop(const std::shared_ptr<RoomHost>& host, F f) {
    if (host->executor == mLoop.context.get_executor())
        f();
    else
        asio::post(host->executor, std::move(f));
}

}  // namespace trickfour::net::server
