#include "tests/net/net_test_support.h"

#include <asio/connect.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

namespace trickfour::net::test {

server::ServerSettings loopbackSettings() {
    server::ServerSettings s;
    s.listenHost = "127.0.0.1";
    // Port 0 lets the system pick a free port, so tests do not collide; they ask the server for
    // the number.
    s.listenPort = 0;
    s.threads = 2;
    s.closeGraceMs = 200;
    return s;
}

std::unique_ptr<server::Server> startServer(server::ServerSettings settings) {
    auto server = std::make_unique<server::Server>(std::move(settings));
    server->start();
    return server;
}

static TcpClientSettings clientSettings(std::uint16_t port, int missed) {
    TcpClientSettings s;
    s.port = port;
    s.maxMissedHeartbeats = missed;
    return s;
}

Peer::Peer(std::uint16_t port, int maxMissedHeartbeats)
    : mClient(clientSettings(port, maxMissedHeartbeats)) {}

// False means the deadline passed with nothing new. True may still mean no event, after a wait of
// up to 50 ms, so callers loop. They must set mDeadline first.
bool Peer::pollOnce() {
    auto fresh = mClient.poll();
    if (fresh.empty()) {
        if (std::chrono::steady_clock::now() > mDeadline) return false;
        mClient.waitForIncoming(std::chrono::milliseconds(50));
        fresh = mClient.poll();
    }
    for (auto& e : fresh) {
        // The two lists grow together: mTaken[i] belongs to mEvents[i].
        mEvents.push_back(std::move(e));
        mTaken.push_back(false);
    }
    return true;
}

void Peer::connect(const std::string& version) {
    mClient.connect(version);
    waitFor<event::JoinedLobby>();
}

void Peer::create(RoomOptions options) {
    mClient.createRoom(options);
    waitFor<event::JoinedRoom>();
}

bool Peer::joinRandom(const Properties& expected, int memberLimit) {
    mClient.joinRandomRoom(expected, memberLimit);
    return awaitJoin() == Reason::None;
}

Reason Peer::joinByName(const std::string& name) {
    mClient.joinRoomByName(name);
    return awaitJoin();
}

Reason Peer::rejoin(const std::string& name, const std::string& token) {
    mClient.rejoinRoom(name, token);
    return awaitJoin();
}

Reason Peer::awaitJoin() {
    mDeadline = std::chrono::steady_clock::now() + DEADLINE;
    for (;;) {
        for (std::size_t i = 0; i < mEvents.size(); ++i) {
            if (mTaken[i]) continue;
            const Event& e = mEvents[i];
            if (std::holds_alternative<event::JoinedRoom>(e) ||
                std::holds_alternative<event::JoinRandomFailed>(e) ||
                std::holds_alternative<event::JoinRoomFailed>(e)) {
                mTaken[i] = true;
                if (auto* failed = std::get_if<event::JoinRoomFailed>(&e)) return failed->reason;
                return std::holds_alternative<event::JoinedRoom>(e) ? Reason::None : Reason::NoSuchRoom;
            }
        }
        if (!pollOnce()) throw std::runtime_error("timed out joining");
    }
}

std::vector<event::CallReceived> Peer::calls(const std::string& method, std::size_t count) {
    std::vector<event::CallReceived> out;
    // The deadline restarts with each call found, so long runs of calls are fine.
    while (out.size() < count)
        out.push_back(waitFor<event::CallReceived>([&](auto& c) { return c.method == method; }));
    return out;
}

RawConnection::RawConnection(std::uint16_t port, const std::string& from) : mSocket(mContext) {
    const auto source = asio::ip::make_address(from);
    mSocket.open(source.is_v4() ? asio::ip::tcp::v4() : asio::ip::tcp::v6());
    mSocket.bind({source, 0});
    mSocket.connect({asio::ip::make_address("127.0.0.1"), port});
}

// Blocks until all is written or the connection fails. Errors are dropped because the server may
// cut a client in mid-write; the reading side shows that.
void RawConnection::sendBytes(std::string_view bytes) {
    asio::error_code ignored;
    asio::write(mSocket, asio::buffer(bytes.data(), bytes.size()), ignored);
}

// Gives nothing both on time-out and on close; mClosed tells which. The timeout starts again with
// each pass, so a frame arriving in pieces, or a run of Pongs, can take longer in total.
std::optional<ServerMessage> RawConnection::read(std::chrono::milliseconds timeout) {
    for (;;) {
        std::string_view payload;
        // Frames already buffered come before the check of mClosed, so a last Bye is still
        // delivered after the socket has closed.
        auto status = mFrames.next(payload);
        if (status == FrameReader::Status::Frame) {
            auto m = decodeServerMessage(payload, Limits{.maxFrameBytes = 1 << 20});
            if (!m) throw std::runtime_error("server sent a bad message");
            if (std::holds_alternative<Pong>(*m)) continue;
            return m;
        }
        if (status != FrameReader::Status::NeedMore) throw std::runtime_error("server sent a bad frame");
        if (mClosed) return std::nullopt;
        auto space = mFrames.prepare(4096);
        bool done = false;
        mSocket.async_read_some(asio::buffer(space.data(), space.size()),
                                [&](const asio::error_code& ec, std::size_t n) {
                                    done = true;
                                    // An aborted read is our own cancel below, not a close by the
                                    // server.
                                    if (ec && ec != asio::error::operation_aborted)
                                        mClosed = true;
                                    else
                                        mFrames.commit(n);
                                });
        // A context that has run out of work stays stopped, and the next run would return at once
        // without this.
        mContext.restart();
        mContext.run_for(timeout);
        // The read is still pending and its handler refers to locals of this pass, so it is
        // cancelled and run to its end before they go. Bytes that slip in meanwhile are committed
        // and wait for the next read.
        if (!done) {
            mSocket.cancel();
            mContext.restart();
            mContext.run();
            if (!mClosed) return std::nullopt;
        }
    }
}

bool RawConnection::waitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!mClosed) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Messages are thrown away: reading is how the close gets noticed.
        read(left);
    }
    return true;
}

void RawConnection::hello(const std::string& version) {
    send(Hello{version});
    if (!readUntil<LobbyJoined>()) throw std::runtime_error("no lobby");
}

RoomOptions roomNamed(const std::string& name, int memberLimit) {
    RoomOptions o;
    o.name = name;
    o.memberLimit = memberLimit;
    return o;
}

}  // namespace trickfour::net::test
