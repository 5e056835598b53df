/*
 * Runs a TCP connection to the room service on a background thread and chooses which server a
 * client talks to. A link has its own asio context, on which coroutines connect, read, write, ping
 * and watch for silence; one thread runs them all, so the link's own fields take no lock. The main
 * thread exchanges data with it through an incoming and an outgoing queue, both guarded by mMutex.
 * Frames queued after open() wait there until the socket is connected. The client half builds a
 * fresh transport for an alternative server or a redirect.
 */
#include "net/client/tcp_transport.h"

#include <algorithm>
#include <thread>
#include <tuple>

#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"

namespace trickfour::net {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
// "3 s", "2.5 s", "250 ms": a time-out as a line of the log shows it.
std::string millisecondsText(long long ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    // Whole tenths of a second only: 2500 gives 2 and 500 / 100 = 5, while 2450 falls through and
    // prints as "2450 ms" instead of being rounded.
    if (ms > 1000 && ms % 100 == 0)
        return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
    return std::to_string(ms) + " ms";
}
}  // namespace

struct TcpTransport::Link {
    explicit Link(TcpTransport& owner) : owner(owner) {}

    TcpTransport& owner;
    // Declared before the socket and timers, which are built on it: members are destroyed in
    // reverse order, so the context outlives them.
    asio::io_context context{1};
    tcp::socket socket{context};
    asio::steady_timer wake{context};
    asio::steady_timer heartbeat{context};
    asio::steady_timer watchdog{context};
    Clock::time_point started = Clock::now();
    Clock::time_point lastReceived = Clock::now();
    int heartbeatMs = 0;  // known once welcomed
    bool ended = false;
    std::string byeReason;
    std::thread thread;

    // The first cause wins: closing the socket makes a pending connect, read or write fail, and
    // the coroutine that sees the failure may call this again, which must not push a second
    // LinkEnded. Cancelling the timers lets the sleeping coroutines wake, see `ended` and finish.
    // A reason from an earlier Bye replaces the one passed in.
    void end(std::string reason, bool nothingListens = false) {
        if (ended) return;
        ended = true;
        asio::error_code ignored;
        socket.close(ignored);
        wake.cancel();
        heartbeat.cancel();
        watchdog.cancel();
        owner.push(LinkEnded{byeReason.empty() ? std::move(reason) : "closed by the service: " + byeReason,
                             nothingListens});
    }

    asio::awaitable<void> run() {
        asio::error_code ec;
        tcp::resolver resolver(context);
        auto endpoints =
            co_await resolver.async_resolve(owner.mSettings.host, std::to_string(owner.mSettings.port),
                                            asio::redirect_error(asio::use_awaitable, ec));
        if (!ec && !ended)
            co_await asio::async_connect(socket, endpoints, asio::redirect_error(asio::use_awaitable, ec));
        // The guard may have ended the link during either wait above, and has then reported it
        // already.
        if (ended) co_return;
        if (ec) {
            end("cannot connect: " + ec.message(), true);
            co_return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        // Not spawned before the connection is up, so frames sent earlier stay in mOutgoing until
        // now.
        asio::co_spawn(context, writer(), asio::detached);
        co_await reader();
    }

    asio::awaitable<void> reader() {
        FrameReader frames(owner.mSettings.limits.maxFrameBytes);
        asio::error_code ec;
        while (!ended) {
            auto space = frames.prepare(4096);
            std::size_t n = co_await socket.async_read_some(asio::buffer(space.data(), space.size()),
                                                            asio::redirect_error(asio::use_awaitable, ec));
            if (ec) {
                end(ec == asio::error::eof ? "closed by the service" : ec.message());
                co_return;
            }
            frames.commit(n);
            // Bytes of any kind count as a sign of life, not just a Pong.
            lastReceived = Clock::now();
            std::string_view payload;
            // One read may bring several frames or only part of one, so take frames until the
            // reader asks for more bytes.
            for (;;) {
                auto status = frames.next(payload);
                if (status == FrameReader::Status::NeedMore) break;
                if (status != FrameReader::Status::Frame) {
                    end("bad frame from the service");
                    co_return;
                }
                std::string error;
                auto message = decodeServerMessage(payload, owner.mSettings.limits, &error);
                if (!message) {
                    end("bad message from the service: " + error);
                    co_return;
                }
                if (auto* welcome = std::get_if<Welcome>(&*message)) {
                    // At least 1, because 0 means "not welcomed yet": guard() would go on applying
                    // the connect time-out, and beat() would loop without a pause.
                    heartbeatMs = std::max(1, welcome->heartbeatMs);
                    asio::co_spawn(context, beat(), asio::detached);
                } else if (auto* bye = std::get_if<Bye>(&*message)) {
                    // Kept, not pushed: end() reports it once the socket closes, so poll() sees
                    // one end with the service's own reason.
                    byeReason = reasonText(bye->reason);
                    continue;
                } else if (std::holds_alternative<Pong>(*message)) {
                    continue;
                }
                owner.push(std::move(*message));
            }
        }
    }

    asio::awaitable<void> writer() {
        std::string sending;
        asio::error_code ec;
        while (!ended) {
            {
                // The flag is set under the same lock as the emptiness check, so a frame queued
                // just afterwards is sure to see it. `sending` is empty here, so the swap leaves
                // mOutgoing empty and the write runs without the lock.
                std::lock_guard lock(owner.mMutex);
                if (owner.mOutgoing.empty())
                    owner.mWriterWaiting = true;
                else
                    sending.swap(owner.mOutgoing);
            }
            if (sending.empty()) {
                // This wait does not run out by itself; queueFrame() or end() cancels it, and the
                // loop then looks at the queue and `ended` again.
                wake.expires_at(Clock::time_point::max());
                co_await wake.async_wait(asio::redirect_error(asio::use_awaitable, ec));
                continue;
            }
            co_await asio::async_write(socket, asio::buffer(sending),
                                       asio::redirect_error(asio::use_awaitable, ec));
            if (ec) {
                end(ec.message());
                co_return;
            }
            sending.clear();
        }
    }

    asio::awaitable<void> beat() {
        const std::string ping = frameOf(ClientMessage{Ping{}});
        asio::error_code ec;
        while (!ended) {
            heartbeat.expires_after(std::chrono::milliseconds(heartbeatMs));
            co_await heartbeat.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            if (ended) break;
            // Goes through the shared queue, so a ping cannot land in the middle of another frame
            // being written.
            owner.queueFrame(ping);
        }
    }

    // Gives up on a connection that does not come up in time, or goes silent once up.
    asio::awaitable<void> guard() {
        asio::error_code ec;
        while (!ended) {
            // Looks twice per heartbeat, within 5 to 500 ms: a heartbeat of 600 gives 300, one of
            // 10000 gives 500. Before the welcome it looks every 50 ms.
            const int tick = heartbeatMs > 0 ? std::clamp(heartbeatMs / 2, 5, 500) : 50;
            watchdog.expires_after(std::chrono::milliseconds(tick));
            co_await watchdog.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            if (ended) break;
            const auto now = Clock::now();
            if (heartbeatMs == 0) {
                if (now - started > std::chrono::milliseconds(owner.mSettings.connectTimeoutMs))
                    end("no answer from the service within " +
                        millisecondsText(owner.mSettings.connectTimeoutMs));
            } else if (now - lastReceived >
                       std::chrono::milliseconds(heartbeatMs) * owner.mMaxMissed.load()) {
                end("no heartbeat from the service");
            }
        }
    }
};

// mMaxMissed reads the member, as the parameter has been moved from; mSettings must therefore be
// declared before it.
TcpTransport::TcpTransport(TcpClientSettings settings)
    : mSettings(std::move(settings)), mMaxMissed(mSettings.maxMissedHeartbeats) {}

TcpTransport::~TcpTransport() {
    close();
}

void TcpTransport::open() {
    close();
    {
        std::lock_guard lock(mMutex);
        mEnded = false;
    }
    mLink = std::make_unique<Link>(*this);
    Link& link = *mLink;
    // Both coroutines are spawned before the thread starts, since context.run() returns at once
    // when it has no work.
    asio::co_spawn(link.context, link.run(), asio::detached);
    asio::co_spawn(link.context, link.guard(), asio::detached);
    link.thread = std::thread([&link] { link.context.run(); });
}

void TcpTransport::close() {
    if (mLink) {
        // Stopping abandons the coroutines where they are, so a close from this side queues no
        // LinkEnded. The join comes before the lock below: the link's thread may be waiting for
        // mMutex in push() or queueFrame(), and holding it here would deadlock.
        mLink->context.stop();
        mLink->thread.join();
        mLink.reset();
    }
    std::lock_guard lock(mMutex);
    mIncoming.clear();
    mOutgoing.clear();
    mWriterWaiting = false;
    mEnded = true;
}

void TcpTransport::send(const ClientMessage&, std::string frame) {
    queueFrame(std::move(frame));
}

void TcpTransport::queueFrame(std::string frame) {
    bool wake = false;
    {
        std::lock_guard lock(mMutex);
        if (mEnded && !mLink) return;
        mOutgoing += frame;
        // Only the first frame after the writer went idle has to wake it; later ones just join the
        // buffer.
        wake = std::exchange(mWriterWaiting, false);
    }
    // Posted, not called directly: timers belong to the link's thread, and there the cancel runs
    // after the writer has begun its wait. A cancel ahead of the wait would be lost.
    if (wake && mLink) asio::post(mLink->context, [link = mLink.get()] { link->wake.cancel(); });
}

void TcpTransport::push(Incoming item) {
    {
        std::lock_guard lock(mMutex);
        mIncoming.push_back(std::move(item));
    }
    mArrived.notify_all();
    // Called with mMutex released, so the callback does not hold up the main thread's access to
    // the queues.
    if (mSettings.onIncoming) mSettings.onIncoming();
}

void TcpTransport::receive(std::vector<Incoming>& out) {
    std::lock_guard lock(mMutex);
    for (auto& item : mIncoming) out.push_back(std::move(item));
    mIncoming.clear();
}

bool TcpTransport::waitForIncoming(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    // Returns at once if something is queued already; the item stays for receive().
    return mArrived.wait_for(lock, timeout, [this] { return !mIncoming.empty(); });
}

TcpRoomClient::TcpRoomClient(TcpClientSettings settings)
    : BasicRoomClient(std::make_unique<TcpTransport>(settings), settings.limits),
      mSettings(std::move(settings)) {}

TcpRoomClient::~TcpRoomClient() = default;

TcpTransport& TcpRoomClient::tcp() {
    return static_cast<TcpTransport&>(transport());
}

bool TcpRoomClient::waitForIncoming(std::chrono::milliseconds timeout) {
    // During a redirect the time-out is spent on the new link; the present one is then checked
    // without waiting.
    if (auto* redirect = static_cast<TcpTransport*>(redirectLink()))
        return redirect->waitForIncoming(timeout) || tcp().waitForIncoming(std::chrono::milliseconds(0));
    return tcp().waitForIncoming(timeout);
}

void TcpRoomClient::disconnect() {
    BasicRoomClient::disconnect();
    backToFirstServer();
}

void TcpRoomClient::backToFirstServer() {
    // Zero means no alternative is in use, so the transport need not be replaced.
    if (mNextAlternative == 0) return;
    mNextAlternative = 0;
    replaceTransport(std::make_unique<TcpTransport>(mSettings));
}

// Moves on to the next alternative and returns false when none is left. With two alternatives, the
// first two calls try indexes 0 and 1; the third finds 2 >= 2, returns to the first server and
// gives up.
bool TcpRoomClient::connectElsewhere() {
    if (mNextAlternative >= mSettings.alternatives.size()) {
        backToFirstServer();  // a later connect() starts from the first server again
        return false;
    }
    auto hello = checkedFrame(Hello{gameVersion()}, mSettings.limits);
    if (!hello) return false;
    TcpClientSettings next = mSettings;
    std::tie(next.host, next.port) = mSettings.alternatives[mNextAlternative++];
    replaceTransport(std::make_unique<TcpTransport>(std::move(next)));
    // open() empties the outgoing queue, so the hello must be sent after it.
    transport().open();
    transport().send(Hello{gameVersion()}, std::move(*hello));
    return true;
}

std::unique_ptr<Transport> TcpRoomClient::transportTo(const Redirect& redirect) {
    // Limits and onIncoming carry over, so the new link wakes the same main loop; just the address
    // and the time allowed for the welcome differ.
    TcpClientSettings there = mSettings;
    there.host = redirect.host;
    there.port = static_cast<std::uint16_t>(redirect.port);
    there.connectTimeoutMs = mSettings.redirectTimeoutMs;
    return std::make_unique<TcpTransport>(std::move(there));
}

}  // namespace trickfour::net
