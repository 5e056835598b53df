#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "net/client/tcp_room_client.h"
#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"
#include "net/server/server.h"

namespace trickfour::net::test {

// Generous: only a hang guard. Waits end as soon as what they wait for has happened.
inline constexpr std::chrono::seconds DEADLINE{10};

// Settings for a server on loopback, any free port, two event loops.
server::ServerSettings loopbackSettings();
std::unique_ptr<server::Server> startServer(server::ServerSettings settings = loopbackSettings());

// A TcpRoomClient that keeps every event it has polled, so tests can wait for one and then
// look at the order of all of them.
class Peer {
public:
    explicit Peer(std::uint16_t port, int maxMissedHeartbeats = 10);

    RoomClient& client() { return mClient; }
    RoomClient* operator->() { return &mClient; }

    // Polls until an event of type E matching `match` arrives that no earlier wait has taken;
    // takes it. Events a wait passes over stay for later waits.
    template <class E>
    E waitFor(std::function<bool(const E&)> match = nullptr) {
        if (auto e = tryWaitFor<E>(DEADLINE, std::move(match))) return *e;
        throw std::runtime_error("timed out waiting for an event");
    }
    // As waitFor, but gives up after `timeout` with nothing.
    template <class E>
    std::optional<E> tryWaitFor(std::chrono::milliseconds timeout,
                                std::function<bool(const E&)> match = nullptr) {
        mDeadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (std::size_t i = 0; i < mEvents.size(); ++i) {
                if (mTaken[i]) continue;
                if (auto* e = std::get_if<E>(&mEvents[i]); e && (!match || match(*e))) {
                    mTaken[i] = true;
                    return *e;
                }
            }
            if (!pollOnce()) return std::nullopt;
        }
    }
    // Connects with `version` and waits until in the lobby.
    void connect(const std::string& version = "v1.6");
    // Creates a room and waits until in it.
    void create(RoomOptions options);
    // Joins a random room and waits for the outcome; true when joined.
    bool joinRandom(const Properties& expected, int memberLimit);
    // Joins by a room's name and waits for the outcome: Reason::None when joined.
    Reason joinByName(const std::string& name);
    // Takes back a held seat with a rejoin token and waits for the outcome: Reason::None when in.
    Reason rejoin(const std::string& name, const std::string& token);
    // Waits for `count` calls of `method` and returns them.
    std::vector<event::CallReceived> calls(const std::string& method, std::size_t count);

    const std::vector<Event>& events() const { return mEvents; }

private:
    bool pollOnce();
    // Waits for the outcome of a join: Reason::None when joined, NoSuchRoom when no room matched.
    Reason awaitJoin();

    TcpRoomClient mClient;
    std::vector<Event> mEvents;
    std::vector<bool> mTaken;
    std::chrono::steady_clock::time_point mDeadline;
};

// A hand-driven connection for sending what a well-behaved client never would.
class RawConnection {
public:
    // `from`: the source address (any of 127.0.0.0/8 reaches the server on loopback), so a test
    // can play several client hosts.
    explicit RawConnection(std::uint16_t port, const std::string& from = "127.0.0.1");
    void sendBytes(std::string_view bytes);
    void send(const ClientMessage& message) { sendBytes(frameOf(message)); }
    // The next message, skipping pongs; none when the connection closed or the deadline passed.
    std::optional<ServerMessage> read(std::chrono::milliseconds timeout = DEADLINE);
    template <class M>
    std::optional<M> readUntil(std::chrono::milliseconds timeout = DEADLINE) {
        while (auto m = read(timeout))
            if (auto* hit = std::get_if<M>(&*m)) return *hit;
        return std::nullopt;
    }
    // Reads until the server closes the connection; true when it did within the deadline.
    bool waitClosed(std::chrono::milliseconds timeout = DEADLINE);
    // Says hello and reads up to the lobby.
    void hello(const std::string& version = "v1.6");
    asio::ip::tcp::socket& socket() { return mSocket; }

private:
    asio::io_context mContext;
    asio::ip::tcp::socket mSocket;
    FrameReader mFrames{1 << 20};
    bool mClosed = false;
};

RoomOptions roomNamed(const std::string& name, int memberLimit = 4);

}  // namespace trickfour::net::test
