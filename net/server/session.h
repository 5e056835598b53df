#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "net/protocol/frame_reader.h"
#include "net/server/outbox.h"
#include "net/server/server_core.h"
#include "net/server/token_bucket.h"

namespace trickfour::net::server {

class Session;

// The part of a session that rooms hold: its outbox and the way to wake its writer. Holding no
// socket, it can be kept and used from any loop; the session itself lives on its own loop.
class SessionLink : public MemberSink {
public:
    SessionLink(std::size_t maxUnsentBytes, asio::io_context::executor_type executor)
        : outbox(maxUnsentBytes), executor(executor) {}
    void deliver(const SharedFrame& frame) override;

    Outbox outbox;
    asio::io_context::executor_type executor;
    std::weak_ptr<Session> session;
};

// One client connection: a reader and a writer coroutine on the socket and a watchdog for
// silence. It runs on one event loop; its room may run on another.
class Session : public std::enable_shared_from_this<Session> {
public:
    using Clock = std::chrono::steady_clock;

    Session(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket);
    ~Session();

    void start();
    // Ends the session; with `sayBye` the client is sent the reason first (within the grace time).
    void close(Reason reason, bool sayBye);

    void wakeWriter();
    void onOutboxOverflow();

private:
    enum class State { AwaitHello, InLobby, InRoom, Leaving };

    asio::awaitable<void> reader();
    asio::awaitable<void> writer();
    asio::awaitable<void> watchdog();

    void onFrame(std::string_view payload);
    void handle(ClientMessage message);
    void send(const ServerMessage& message);
    void cut(Reason reason, bool sayBye);
    void hardClose();

    void joinRandom(const JoinRandom& request);
    void createRoom(CreateRoom request);
    void enterRoom(std::shared_ptr<RoomHost> host);
    void leaveRoom(bool requested);
    void relay(SendCall call);
    void setVisibility(bool isVisible, bool value);
    void onRoomLeft();

    ServerCore& mCore;
    EventLoop& mLoop;
    asio::ip::tcp::socket mSocket;
    std::shared_ptr<SessionLink> mLink;
    asio::steady_timer mWakeTimer;
    asio::steady_timer mWatchTimer;
    FrameReader mFrames;
    TokenBucket mBucket;
    Clock::time_point mLastReceived;
    Clock::time_point mCloseDeadline;

    State mState = State::AwaitHello;
    std::string mVersion;
    std::shared_ptr<RoomHost> mRoom;
    bool mClosing = false;   // no more input is handled
    bool mFlushing = false;  // the writer ends once the outbox is empty
    bool mClosed = false;    // socket closed
};

}  // namespace trickfour::net::server
