#include "net/server/session.h"

#include "net/protocol/table_code.h"
#include "net/server/cluster/cluster_lobby.h"
#include "net/server/held_seats.h"
#include "net/server/websocket/channel.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <utility>

#include <spdlog/spdlog.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

namespace trickfour::net::server {

EventLoop*& currentLoop() {
    thread_local EventLoop* loop = nullptr;
    return loop;
}

void SessionLink::bind(EventLoop& loop, std::weak_ptr<Session> session) {
    std::lock_guard lock(mMutex);
    mExecutor = loop.context.get_executor();
    mSession = std::move(session);
    mLoop = &loop;
}

template <class F>
void SessionLink::postToSession(F f) {
    std::unique_lock lock(mMutex);
    asio::io_context::executor_type executor = mExecutor;
    std::weak_ptr<Session> weak = mSession;
    lock.unlock();
    asio::post(executor, [weak = std::move(weak), f = std::move(f)] {
        if (auto s = weak.lock()) f(*s);
    });
}

void SessionLink::runOnSession(std::function<void(Session&)> f) {
    postToSession(std::move(f));
}

void SessionLink::flushDirty(EventLoop& loop) {
    loop.flushPosted = false;
    loop.flushing.swap(loop.dirty);
    for (auto& link : loop.flushing)
        if (link->outbox.flush() == Outbox::Push::WakeWriter)
            link->postToSession([](Session& s) { s.wakeWriter(); });
    loop.flushing.clear();
}

void SessionLink::deliver(const SharedFrame& frame) {
    EventLoop* here = currentLoop();
    if (here && here == mLoop.load(std::memory_order_relaxed)) {
        switch (outbox.pushDeferred(frame)) {
            case Outbox::Push::Overflow:
                postToSession([](Session& s) { s.onOutboxOverflow(); });
                return;
            case Outbox::Push::Closed:
                return;
            default:
                break;
        }
        here->dirty.push_back(shared_from_this());
        if (!here->flushPosted) {
            here->flushPosted = true;
            asio::post(here->context, [here] { flushDirty(*here); });
        }
        return;
    }
    switch (outbox.push(frame)) {
        case Outbox::Push::WakeWriter:
            postToSession([](Session& s) { s.wakeWriter(); });
            break;
        case Outbox::Push::Overflow:
            postToSession([](Session& s) { s.onOutboxOverflow(); });
            break;
        case Outbox::Push::Sent:
        case Outbox::Push::Deferred:
        case Outbox::Push::Queued:
        case Outbox::Push::Closed:
            break;
    }
}

namespace {

std::string addressOf(const asio::ip::tcp::socket& socket) {
    asio::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    if (ec) return {};
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

}  // namespace

Session::Session(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket,
                 std::unique_ptr<websocket::Channel> webSocket)
    : Session(core, loop, std::move(socket),
              Carried{FrameReader(core.settings.limits.maxFrameBytes),
                      TokenBucket(core.settings.callsPerSecond, core.settings.callBurst, Clock::now()),
                      FailedNames(static_cast<std::size_t>(core.settings.maxFailedNamesPerMinute)),
                      Clock::now(),
                      State::AwaitHello,
                      {},
                      nullptr,
                      std::make_shared<SessionLink>(core.settings.maxUnsentBytes, loop),
                      std::move(webSocket),
                      {},
                      std::nullopt}) {
    mAddress = addressOf(mSocket);
    mConnectionLease = mCore.addressLimits.admitConnection(mAddress);
}

Session::Session(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket, Carried carried)
    : mCore(core),
      mLoop(loop),
      mSocket(std::move(socket)),
      mLink(std::move(carried.link)),
      mWakeTimer(loop.context),
      mWatchTimer(loop.context),
      mFrames(std::move(carried.frames)),
      mBucket(carried.bucket),
      mFailedNames(std::move(carried.failedNames)),
      mLastReceived(carried.lastReceived),
      mHelloDeadline(Clock::now() + std::chrono::milliseconds(core.settings.helloTimeoutMs)),
      mState(carried.state),
      mVersion(std::move(carried.version)),
      mRoom(std::move(carried.room)),
      mWebSocket(std::move(carried.webSocket)),
      mAddress(std::move(carried.address)),
      mConnectionLease(std::move(carried.lease)) {
    mCore.metrics.connectionsOpen.fetch_add(1);
}

Session::~Session() {
    mCore.metrics.connectionsOpen.fetch_sub(1);
}

void Session::start() {
    mLink->bind(mLoop, weak_from_this());
    mLoop.sessions.emplace(this, shared_from_this());
    asio::error_code ignored;
    mSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
    mLink->outbox.attach(mSocket.native_handle(), mWebSocket != nullptr);
    auto self = shared_from_this();
    mRunning = 3;
    asio::co_spawn(
        mLoop.context, [self] { return self->reader(); }, asio::detached);
    asio::co_spawn(
        mLoop.context, [self] { return self->writer(); }, asio::detached);
    asio::co_spawn(
        mLoop.context, [self] { return self->watchdog(); }, asio::detached);
    if (!mConnectionLease) {
        // This address has its connections' worth: it is full for this client, not for others.
        mCore.metrics.refusedAddressConnections.fetch_add(1, std::memory_order_relaxed);
        mCore.metrics.cut(Reason::ServerFull);
        close(Reason::ServerFull, true);
    }
}

bool Session::readyToHandOver() const {
    return mMovingTo && mRunning == 1 && mWatching;
}

void Session::coroutineEnded() {
    --mRunning;
    if (!mMovingTo || mClosed) return;
    if (mRunning == 0)
        finishMove();
    else if (readyToHandOver())
        mWatchTimer.cancel();  // the reader and the writer are done: the watchdog steps aside
}

asio::awaitable<void> Session::reader() {
    asio::error_code ec;
    if (mWebSocket && !mWebSocket->leftover.empty()) {
        const std::string early = std::exchange(mWebSocket->leftover, {});
        std::span<char> space = mFrames.prepare(early.size());
        std::memcpy(space.data(), early.data(), early.size());
        absorbWebSocket(space.first(early.size()));
    }
    // Frames carried over from the loop this session came from come first.
    for (bool fresh = false; !mClosed && !mMovingTo; fresh = true) {
        if (fresh) {
            std::span<char> space = mFrames.prepare(1024);
            std::size_t n = co_await mSocket.async_read_some(asio::buffer(space.data(), space.size()),
                                                             asio::redirect_error(asio::use_awaitable, ec));
            if (ec) break;
            // While saying goodbye, input is read and dropped: closing on unread input would
            // reset the connection and could cost the client the goodbye itself.
            if (mClosing) continue;
            mLastReceived = Clock::now();
            if (!mWebSocket)
                mFrames.commit(n);
            else if (!absorbWebSocket(space.first(n)))
                continue;  // nothing of what was read is kept
        }
        std::string_view payload;
        while (!mClosing && !mMovingTo) {
            auto status = mFrames.next(payload);
            if (status == FrameReader::Status::NeedMore) break;
            if (status == FrameReader::Status::Oversized)
                cut(Reason::FrameTooLarge, true);
            else if (status == FrameReader::Status::Empty)
                cut(Reason::Malformed, true);
            else
                onFrame(payload);
        }
    }
    if (!mMovingTo) {
        if (mClosing)
            hardClose();  // the client has closed its end after the goodbye
        else
            close(Reason::None, false);  // the peer went away
    }
    coroutineEnded();
}

asio::awaitable<void> Session::writer() {
    std::vector<SharedFrame> batch;
    std::vector<asio::const_buffer> buffers;
    std::vector<std::array<char, 10>> headers;  // WebSocket frame headers, one per frame
    asio::error_code ec;
    while (!mClosed && !mMovingTo) {
        // Control frames go between messages, never inside one a direct send began.
        if (mWebSocket && !mWebSocket->pending.empty() && mLink->outbox.holdIfEmpty()) {
            const std::string control = std::exchange(mWebSocket->pending, {});
            co_await asio::async_write(mSocket, asio::buffer(control),
                                       asio::redirect_error(asio::use_awaitable, ec));
            mLink->outbox.written(0);
            if (ec) break;
            continue;
        }
        std::size_t offset = 0;
        if (!mLink->outbox.takeAll(batch, offset)) {
            if (mFlushing && mWebSocket && !mWebSocket->closeSent) {
                // Nothing may follow the closing frame.
                mLink->outbox.close();
                mWebSocket->closeSent = true;
                mWebSocket->pending = websocket::closeFrame(mWebSocket->closing);
                continue;
            }
            if (mFlushing) {
                // All said: end our half; the reader waits for the client to end its own.
                mSocket.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
                break;
            }
            if (mLink->outbox.closed()) break;
            mWakeTimer.expires_at(Clock::time_point::max());
            co_await mWakeTimer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        buffers.clear();
        headers.resize(batch.size());
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            iovec pieces[2];
            const std::size_t n =
                Outbox::wirePieces(*batch[i], mWebSocket != nullptr, offset, headers[i], pieces);
            for (std::size_t p = 0; p < n; ++p) {
                buffers.emplace_back(pieces[p].iov_base, pieces[p].iov_len);
                bytes += pieces[p].iov_len;
            }
            offset = 0;
        }
        co_await asio::async_write(mSocket, buffers, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) break;
        mLink->outbox.written(bytes);
    }
    batch.clear();
    // A move leaves what is queued to the writer on the new loop; a goodbye leaves the closing
    // to the reader (or the watchdog's deadline).
    if ((!mMovingTo && !mFlushing) || mClosed) hardClose();
    coroutineEnded();
}

asio::awaitable<void> Session::watchdog() {
    const auto interval = std::chrono::milliseconds(mCore.settings.heartbeatMs);
    const auto timeout = interval * mCore.settings.missedHeartbeats;
    asio::error_code ec;
    mWatching = true;
    // The watchdog keeps watching while the session moves: a move waits for the writer's
    // current write, and a client that never reads must not sit out its silence that way.
    while (!mClosed && !readyToHandOver()) {
        if (mClosing)
            mWatchTimer.expires_after(std::chrono::milliseconds(mCore.settings.closeGraceMs));
        else if (mState == State::AwaitHello)
            mWatchTimer.expires_at(std::min(Clock::now() + interval, mHelloDeadline));
        else
            mWatchTimer.expires_after(interval);
        co_await mWatchTimer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        if (mClosed || readyToHandOver()) break;
        const auto now = Clock::now();
        if (mClosing) {
            if (now >= mCloseDeadline) hardClose();
        } else if (mState == State::AwaitHello && now >= mHelloDeadline) {
            cut(Reason::Timeout, true);  // bytes trickling in are no Hello
        } else if (now - mLastReceived > timeout) {
            cut(Reason::Timeout, false);  // a silent peer is not reading either
        }
    }
    mWatching = false;
    coroutineEnded();
}

void Session::onFrame(std::string_view payload) {
    if (!mBucket.take(Clock::now())) {
        cut(Reason::RateLimit, true);
        return;
    }
    std::string error;
    auto message = decodeClientMessage(payload, mCore.settings.limits, &error);
    if (!message) {
        spdlog::debug("connection closed: {}", error);
        cut(Reason::Malformed, true);
        return;
    }
    handle(std::move(*message));
}

void Session::send(const ServerMessage& message) {
    mLink->deliver(std::make_shared<const std::string>(frameOf(message)));
}

void Session::handle(ClientMessage message) {
    if (mState == State::AwaitHello && !std::holds_alternative<Hello>(message)) {
        cut(Reason::ProtocolViolation, true);
        return;
    }
    std::visit(
        [this](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Hello>) {
                if (mState != State::AwaitHello) return cut(Reason::ProtocolViolation, true);
                if (!mCore.settings.versions.empty() &&
                    std::find(mCore.settings.versions.begin(), mCore.settings.versions.end(), m.version) ==
                        mCore.settings.versions.end())
                    return cut(Reason::ProtocolViolation, true);  // a version this server does not serve
                mVersion = std::move(m.version);
                mState = State::InLobby;
                send(Welcome{mCore.settings.heartbeatMs});
                send(LobbyJoined{});
            } else if constexpr (std::is_same_v<T, Ping>) {
                send(Pong{});
            } else if constexpr (std::is_same_v<T, JoinRandom>) {
                joinRandom(m);
            } else if constexpr (std::is_same_v<T, CreateRoom>) {
                createRoom(std::move(m));
            } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                if (mState != State::InRoom) return send(Refused{MessageType::LeaveRoom, Reason::NotInRoom});
                leaveRoom(true);
            } else if constexpr (std::is_same_v<T, SetRoomVisible>) {
                setVisibility(true, m.visible);
            } else if constexpr (std::is_same_v<T, SetRoomOpen>) {
                setVisibility(false, m.open);
            } else if constexpr (std::is_same_v<T, SendCall>) {
                relay(std::move(m));
            } else if constexpr (std::is_same_v<T, RedeemTicket>) {
                redeemTicket(m);
            } else if constexpr (std::is_same_v<T, JoinByName>) {
                joinByName(m);
            } else if constexpr (std::is_same_v<T, Rejoin>) {
                rejoin(m);
            }
        },
        message);
}

Reason Session::busyOrNotInLobby() const {
    return mState == State::Leaving || mState == State::Matching ? Reason::Busy : Reason::NotInLobby;
}

bool Session::joinAllowed() {
    if (mCore.addressLimits.takeJoin(mAddress, Clock::now())) return true;
    mCore.metrics.refusedAddressJoins.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void Session::joinRandom(const JoinRandom& request) {
    if (mState != State::InLobby) return send(JoinFailed{busyOrNotInLobby()});
    if (!joinAllowed()) return send(JoinFailed{Reason::RateLimit});
    if (mCore.cluster) return clusterJoin(request);
    auto room = mCore.lobby.joinRandom(mVersion, request.expected, request.memberLimit);
    if (!room) return send(JoinRandomFailed{});
    enterRoom(std::static_pointer_cast<RoomHost>(room));
}

std::size_t roomStoreBytes(const RoomOptions& options) {
    constexpr std::size_t FIXED = 1024;  // members, listing and index entries, the generated name
    return 2 * frameOf(ClientMessage{CreateRoom{options}}).size() + FIXED;
}

// Whether every joiner's RoomJoined fits in a frame: the options, a generated name if none was
// given, and a full member list.
static bool answerFits(const RoomOptions& options, const ServerSettings& settings) {
    RoomJoined answer{options, 0, 0, {}};
    if (answer.room.name.empty()) answer.room.name.assign(LONGEST_GENERATED_NAME, 'x');
    answer.members.resize(
        static_cast<std::size_t>(std::clamp(options.memberLimit, 0, settings.maxMembersPerRoom)));
    return frameOf(ServerMessage{answer}).size() - FRAME_HEADER_BYTES <= settings.limits.maxFrameBytes;
}

// A fresh table code from the kernel's random source: codes must not follow from one another.
static std::string randomTableCode() {
    static thread_local std::random_device source;
    return tableCodeFrom((std::uint64_t{source()} << 32) | source());
}

void Session::createRoom(CreateRoom request) {
    if (mState != State::InLobby) return send(CreateFailed{busyOrNotInLobby()});
    RoomOptions& options = request.options;
    const bool coded = options.privateRoom && options.name.empty();
    if (options.privateRoom) options.visible = false;
    if (coded) options.name = randomTableCode();
    if (!answerFits(options, mCore.settings)) return send(CreateFailed{Reason::BadOptions});
    if (!joinAllowed()) return send(CreateFailed{Reason::RateLimit});
    // In a cluster a code another server holds already ends in NameTaken; the client asks again.
    if (mCore.cluster) return clusterCreate(std::move(request));
    Reason r = openRoom(options);
    for (int tries = 1; coded && r == Reason::NameTaken && tries < 8; ++tries) {
        options.name = randomTableCode();
        r = openRoom(options);
    }
    if (r != Reason::None) send(CreateFailed{r});
}

Reason Session::openRoom(RoomOptions options) {
    auto heldBy = mCore.addressLimits.holdRoom(mAddress);
    if (!heldBy) {
        mCore.metrics.refusedAddressRooms.fetch_add(1, std::memory_order_relaxed);
        return Reason::TooManyRooms;
    }
    BudgetShare stored(&mCore.storeBudget);
    if (!stored.grow(roomStoreBytes(options))) return Reason::TooManyRooms;
    // The room runs on its creator's loop: one hop fewer for the creator's own traffic.
    auto host = std::make_shared<RoomHost>(mLoop.context.get_executor(), RoomOptions{}, mCore.cacheLimits(),
                                           &mCore.metrics);
    host->stored = std::move(stored);
    host->heldBy = std::move(*heldBy);
    Reason r = mCore.lobby.create(mVersion, options, host);
    if (r != Reason::None) return r;
    // The lobby may have named the room. Nothing else reaches it before this: joins to it are
    // posted to this same loop, which is busy here.
    host->room = Room(std::move(options), mCore.cacheLimits(), &mCore.metrics);
    enterRoom(std::move(host));
    return Reason::None;
}

void Session::enterRoom(std::shared_ptr<RoomHost> host) {
    mState = State::InRoom;
    mRoom = host;
    send(LobbyLeft{});
    onRoomLoop(host, [host, link = mLink, &core = mCore] {
        host->room.join(link, holdsSeats(core, *host) ? freshRejoinToken() : std::string());
    });
    // The join was posted before the move, so the room knows this member when it arrives there.
    moveToLoopOf(*host);
}

void Session::moveToLoopOf(const RoomHost& host) {
    if (host.executor == mLoop.context.get_executor()) return;
    for (auto& loop : mCore.loops)
        if (loop->context.get_executor() == host.executor) moveTo(*loop);
}

void Session::leaveRoom(bool requested) {
    if (!mRoom) return;
    mState = requested ? State::Leaving : State::InLobby;
    auto host = std::move(mRoom);
    // A drop from a private room keeps the seat, away, and with it the connection's count.
    std::optional<AddressLimits::Lease> connection;
    if (!requested) connection = std::move(mConnectionLease);
    onRoomLoop(host, [host, link = mLink, requested, &core = mCore, version = mVersion,
                      connection = std::move(connection)]() mutable {
        if (!requested && holdsSeats(core, *host)) {
            if (MemberNumber away = host->room.hold(link.get()))
                return holdSeat(core, host, away, std::move(connection), version);
        }
        // Not a member: a rejoin the room refused took no seat, so there is none to give back.
        if (host->room.leave(link.get())) {
            const bool last = core.lobby.release(host.get());  // one seat was taken for this session's entry
            if (core.cluster) core.cluster->seatFreed(version, host->room.options().name, last);
        }
        if (requested) {
            link->deliver(makeFrame(RoomLeft{}));
            link->deliver(makeFrame(LobbyJoined{}));
            link->postToSession([](Session& s) { s.onRoomLeft(); });
        }
    });
}

void Session::onRoomLeft() {
    if (mState == State::Leaving) mState = State::InLobby;
}

void Session::relay(SendCall call) {
    if (mState != State::InRoom) {
        mCore.metrics.callsRefused.fetch_add(1);
        return send(Refused{MessageType::SendCall, Reason::NotInRoom});
    }
    onRoomLoop(mRoom, [host = mRoom, link = mLink, call = std::move(call)]() mutable {
        host->room.relay(link.get(), std::move(call));
    });
}

void Session::setVisibility(bool isVisible, bool value) {
    const MessageType request = isVisible ? MessageType::SetRoomVisible : MessageType::SetRoomOpen;
    if (mState != State::InRoom) return send(Refused{request, Reason::NotInRoom});
    onRoomLoop(mRoom, [host = mRoom, link = mLink, isVisible, value, &core = mCore, version = mVersion] {
        if (isVisible) {
            if (host->room.setVisible(link.get(), value) != Reason::None) return;
            core.lobby.setVisible(host.get(), value);
        } else {
            if (host->room.setOpen(link.get(), value) != Reason::None) return;
            core.lobby.setOpen(host.get(), value);
        }
        const RoomOptions& o = host->room.options();
        if (core.cluster) core.cluster->stateChanged(version, o.name, o.visible, o.open);
    });
}

void Session::moveTo(EventLoop& target) {
    // The reader stops after the frames it holds; the writer after its current write; the
    // watchdog once both have, so a write that never finishes meets the silence time-out (and
    // the outbox its cap) as it would without the move. The last to end hands the socket over.
    mMovingTo = &target;
    mWakeTimer.cancel();
}

namespace {

// A descriptor on its way to another loop; closed if it never gets there.
struct HandedSocket {
    explicit HandedSocket(int fd) : fd(fd) {}
    HandedSocket(HandedSocket&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    HandedSocket& operator=(HandedSocket&&) = delete;
    ~HandedSocket() {
        if (fd >= 0) ::close(fd);
    }
    int take() { return std::exchange(fd, -1); }
    int fd;
};

}  // namespace

void Session::finishMove() {
    EventLoop& target = *std::exchange(mMovingTo, nullptr);
    asio::error_code ec;
    const auto protocol = mSocket.local_endpoint(ec).protocol();
    if (ec) return close(Reason::None, false);
    // Nothing may be sent to the descriptor by number while it changes hands; what comes
    // meanwhile queues for the successor's writer.
    mLink->outbox.attach(-1);
    HandedSocket handed(mSocket.release(ec));
    if (ec) return close(Reason::None, false);
    mClosed = true;  // this object is done; the connection lives on in its successor
    Carried carried{std::move(mFrames),
                    mBucket,
                    std::move(mFailedNames),
                    mLastReceived,
                    mState,
                    std::move(mVersion),
                    std::move(mRoom),
                    mLink,
                    std::move(mWebSocket),
                    std::move(mAddress),
                    std::move(mConnectionLease)};
    mLoop.sessions.erase(this);
    asio::post(target.context, [&core = mCore, &target, protocol, handed = std::move(handed),
                                carried = std::move(carried)]() mutable {
        asio::ip::tcp::socket socket(target.context);
        asio::error_code error;
        socket.assign(protocol, handed.take(), error);
        auto successor = std::make_shared<Session>(core, target, std::move(socket), std::move(carried));
        if (error) return successor->close(Reason::None, false);
        successor->start();
    });
}

void Session::cut(Reason reason, bool sayBye) {
    mCore.metrics.cut(reason);
    spdlog::debug("connection cut: {}", reasonText(reason));  // counted; the periodic summary tells them
    close(reason, sayBye);
}

void Session::onOutboxOverflow() {
    cut(Reason::SlowReader, false);
}

void Session::close(Reason reason, bool sayBye) {
    if (mClosing || mClosed) return;
    if (mMovingTo) {
        // Halfway through a move the writer may be gone already: no goodbye, just close.
        mMovingTo = nullptr;
        sayBye = false;
    }
    mClosing = true;
    if (mState == State::InRoom) leaveRoom(false);
    mRoom.reset();
    if (mWebSocket) mWebSocket->closing = websocket::closeCodeFor(reason, mWebSocket->parser.error());
    if (sayBye && !mLink->outbox.closed()) {
        send(Bye{reason});
        flushThenClose();
    } else {
        hardClose();
    }
}

void Session::flushThenClose() {
    mFlushing = true;
    mCloseDeadline = Clock::now() + std::chrono::milliseconds(mCore.settings.closeGraceMs);
    mWakeTimer.cancel();
    mWatchTimer.cancel();  // the watchdog now keeps the grace deadline
}

bool Session::absorbWebSocket(std::span<char> bytes) {
    websocket::Channel& ws = *mWebSocket;
    // Pings and further fragments count against the rate limit as messages do.
    std::size_t kept = 0;
    const auto outcome = ws.absorb(bytes, kept, [this] { return mBucket.take(Clock::now()); });
    if (!ws.pending.empty()) wakeWriter();
    // The messages' bytes now lie at the front of what was read, where the frames are cut from.
    if (outcome == websocket::Channel::Outcome::Open) mFrames.commit(kept);
    switch (outcome) {
        case websocket::Channel::Outcome::Open:
            return true;
        case websocket::Channel::Outcome::RateLimited:
            cut(Reason::RateLimit, true);
            return false;
        case websocket::Channel::Outcome::PeerClosed:
            closeByPeer();
            return false;
        case websocket::Channel::Outcome::Failed:
            // A framing fault is told (Bye, then the closing frame); pongs piling up are not read anyway.
            cut(ws.failure(), ws.parser.error() != websocket::FrameParser::Error::None);
            return false;
    }
    return true;
}

void Session::closeByPeer() {
    if (mClosing || mClosed) return;
    mClosing = true;
    if (mState == State::InRoom) leaveRoom(false);
    mRoom.reset();
    mWebSocket->closing = websocket::CloseCode::Normal;
    flushThenClose();
}

void Session::wakeWriter() {
    mWakeTimer.cancel();
}

void Session::hardClose() {
    if (mClosed) return;
    mClosing = true;
    mClosed = true;
    if (mState == State::InRoom) leaveRoom(false);
    mLink->outbox.close();
    asio::error_code ignored;
    mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    mWakeTimer.cancel();
    mWatchTimer.cancel();
    mLoop.sessions.erase(this);  // the coroutines still hold the session until they end
}

}  // namespace trickfour::net::server
