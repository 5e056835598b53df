/*
 * Reads a fresh socket until judgeUpgrade reaches a verdict, writes the HTTP response that came
 * with it, then either half-closes a refused connection or moves the socket into a new Session.
 * One deadline spans the reads and the response write; when it fires it marks the connection late
 * and cancels the socket, which wakes the coroutine with an error. Bytes received past the request
 * head travel on in the channel's leftover.
 */
#include "net/server/websocket/accept.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "net/server/file_limit.h"
#include "net/server/server_core.h"
#include "net/server/session.h"
#include "net/server/websocket/channel.h"
#include "net/server/websocket/upgrade.h"

namespace trickfour::net::server::websocket {

namespace {

// Counts a connection as open for as long as it is being upgraded.
struct Upgrading {
    explicit Upgrading(Metrics& m) : metrics(m) { metrics.connectionsOpen.fetch_add(1); }
    ~Upgrading() { metrics.connectionsOpen.fetch_sub(1); }
    Metrics& metrics;
};

struct Connection {
    explicit Connection(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    asio::ip::tcp::socket socket;
    bool late = false;
};

}  // namespace

asio::awaitable<void> upgradeThenServe(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket) {
    // Optional so that it can end before the session is made; on the early returns its destructor
    // lowers the count.
    std::optional<Upgrading> upgrading(std::in_place, core.metrics);
    // The time-out's handler may run after this routine has ended: it holds the socket weakly.
    auto conn = std::make_shared<Connection>(std::move(socket));
    asio::steady_timer deadline(loop.context);
    deadline.expires_after(std::chrono::milliseconds(core.settings.helloTimeoutMs));
    deadline.async_wait([weak = std::weak_ptr<Connection>(conn)](const asio::error_code& ec) {
        auto c = weak.lock();
        if (ec || !c) return;
        // Set before the cancel, so the resumed read can tell a time-out from a peer that left.
        c->late = true;
        asio::error_code ignored;
        c->socket.cancel(ignored);
    });

    std::string received;
    char chunk[1024];
    asio::error_code ec;
    Upgrade upgrade;
    while (upgrade.status == Upgrade::Status::NeedMore) {
        std::size_t n = co_await conn->socket.async_read_some(asio::buffer(chunk),
                                                              asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            deadline.cancel();
            if (conn->late) core.metrics.cut(Reason::Timeout);
            co_return;  // gone, or too slow to ask
        }
        received.append(chunk, n);
        // Judged from the first byte each time, so a header split between reads needs no saved
        // state; the size cap in judgeUpgrade ends an overlong request.
        upgrade = judgeUpgrade(received, core.settings.allowedOrigins);
    }
    co_await asio::async_write(conn->socket, asio::buffer(upgrade.response),
                               asio::redirect_error(asio::use_awaitable, ec));
    deadline.cancel();
    if (upgrade.status == Upgrade::Status::Refused) {
        core.metrics.upgradesRefused.fetch_add(1);
        spdlog::info("websocket upgrade refused: {}", upgrade.why);
        if (!ec) {
            conn->socket.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
            // release() gives up the handle, so destroying conn does not close it as well.
            dropInputAndClose(conn->socket.release(ec));
        }
        co_return;
    }
    // The deadline can expire just as the write succeeds, so late is tested even without an error.
    if (ec || conn->late || core.stopping) co_return;
    auto channel = std::make_unique<Channel>(core.settings.limits.maxFrameBytes);
    channel->leftover = received.substr(upgrade.headBytes);
    upgrading.reset();
    auto session = std::make_shared<Session>(core, loop, std::move(conn->socket), std::move(channel));
    session->start();
}

}  // namespace trickfour::net::server::websocket
