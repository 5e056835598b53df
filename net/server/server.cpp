#include "net/server/server.h"

#include "net/server/held_seats.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include <spdlog/spdlog.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "net/server/cluster/cluster_lobby.h"
#include "net/server/file_limit.h"
#include "net/server/metrics_http.h"
#include "net/server/server_core.h"
#include "net/server/session.h"
#include "net/server/websocket/accept.h"
#include "net/server/websocket/upgrade.h"

namespace trickfour::net::server {

using asio::ip::tcp;

struct Server::Listeners {
    explicit Listeners(asio::io_context& context) : acceptor(context), metrics(context), webSocket(context) {}
    tcp::acceptor acceptor;
    tcp::acceptor metrics;
    tcp::acceptor webSocket;
    SpareDescriptor spare;  // opened with the listeners, before descriptors can run short
    SpareDescriptor webSocketSpare;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
};

namespace {

tcp::endpoint endpointOf(const std::string& host, std::uint16_t port) {
    return {asio::ip::make_address(host), port};
}

void bindListening(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
}

// Says why to a connection over the cap without waiting on it, then drops it.
void refuseFull(tcp::socket& socket, const std::string& bye) {
    asio::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(bye), ignored);
    dropInputAndClose(socket.release(ignored));
}

bool outOfDescriptors(const asio::error_code& ec) {
    return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
           ec == asio::error::no_memory || ec.value() == ENFILE;
}

// With `webSocket` each connection is upgraded first, and a full server answers in HTTP.
asio::awaitable<void> acceptLoop(ServerCore& core, tcp::acceptor& acceptor, SpareDescriptor& spare,
                                 bool webSocket) {
    using Clock = std::chrono::steady_clock;
    constexpr auto FIRST_BACKOFF = std::chrono::milliseconds(10);
    constexpr auto LAST_BACKOFF = std::chrono::milliseconds(1000);
    std::size_t next = 0;
    asio::steady_timer backoff(acceptor.get_executor());
    auto wait = FIRST_BACKOFF;
    const std::string full =
        webSocket ? websocket::serverFullResponse() : frameOf(ServerMessage{Bye{Reason::ServerFull}});
    asio::error_code ec;
    acceptor.native_non_blocking(true, ec);  // the spare's accept must never block the loop
    Clock::time_point lastWarning{};
    std::size_t failures = 0;
    for (;;) {
        EventLoop& loop = *core.loops[next];
        next = (next + 1) % core.loops.size();
        tcp::socket socket =
            co_await acceptor.async_accept(loop.context, asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted || !acceptor.is_open() || core.stopping) co_return;
        if (ec) {
            // Out of descriptors: the waiting connections are told ServerFull through the spare
            // descriptor, and the acceptor waits longer each time rather than spin on the error.
            ++failures;
            std::size_t refused = 0;
            if (outOfDescriptors(ec))
                while (refused < 4096 && spare.refuseOne(acceptor.native_handle(), full)) ++refused;
            for (std::size_t i = 0; i < refused; ++i) core.metrics.cut(Reason::ServerFull);
            core.metrics.acceptsFailed.fetch_add(1, std::memory_order_relaxed);
            if (Clock::now() - lastWarning >= std::chrono::seconds(1)) {
                spdlog::warn(
                    "accept failed: {} ({} times since the last warning; waiting connections "
                    "refused with server full)",
                    ec.message(), failures);
                lastWarning = Clock::now();
                failures = 0;
            }
            backoff.expires_after(wait);
            wait = std::min(wait * 2, LAST_BACKOFF);
            co_await backoff.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        if (wait != FIRST_BACKOFF) {
            spare.settle();  // descriptors are back: close the last one turned away, keep a spare again
            wait = FIRST_BACKOFF;
        }
        core.metrics.connectionsAccepted.fetch_add(1, std::memory_order_relaxed);
        // A seat held for a dropped member's rejoin counts as the connection it will come back on.
        if (static_cast<std::size_t>(core.metrics.connectionsOpen.load() + core.metrics.heldSeats.load()) >=
            core.connectionCap) {
            core.metrics.cut(Reason::ServerFull);
            refuseFull(socket, full);
            continue;
        }
        if (webSocket) {
            asio::co_spawn(loop.context, websocket::upgradeThenServe(core, loop, std::move(socket)),
                           asio::detached);
            continue;
        }
        auto session = std::make_shared<Session>(core, loop, std::move(socket));
        asio::post(loop.context, [session] { session->start(); });
    }
}

// Runs one event loop until it is stopped. With a spin time, a loop that runs out of work polls
// (a non-blocking epoll pass plus whatever is ready) for up to that long before it blocks, so a
// frame arriving within it is relayed without the scheduler first having to wake the thread. It
// spins only while its recent idle gaps (a moving average) are shorter than the spin time: on a
// lightly loaded loop the next frame would rarely come in time, and the spinning would only take
// CPU from the rest of the machine. Handlers run in the same order as with run(); only where the
// waiting happens changes.
void runLoop(asio::io_context& context, std::chrono::microseconds spin) {
    if (spin.count() <= 0) {
        context.run();
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration averageGap{0};
    auto noteGap = [&averageGap](Clock::duration gap) { averageGap += (gap - averageGap) / 8; };
    bool idle = false;
    auto idleSince = Clock::now();
    while (!context.stopped()) {
        if (context.poll() > 0) {
            if (idle) noteGap(Clock::now() - idleSince);
            idle = false;
            continue;
        }
        const auto now = Clock::now();
        if (!idle) {
            idle = true;
            idleSince = now;
        }
        if (averageGap < spin && now - idleSince < spin) continue;  // keep polling
        if (context.run_one() == 0) break;                          // slept until there was work, or stopped
        noteGap(Clock::now() - idleSince);
        idle = false;
    }
}

// One line at info every interval: operators see the load and what was refused without a line
// per event.
asio::awaitable<void> summaryLoop(ServerCore& core) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(core.settings.summaryIntervalMs);
    asio::steady_timer timer(co_await asio::this_coro::executor);
    Metrics::Totals before = core.metrics.totals();
    auto since = Clock::now();
    asio::error_code ec;
    while (!core.stopping) {
        timer.expires_after(interval);
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        if (ec || core.stopping) co_return;
        const Metrics::Totals now = core.metrics.totals();
        const auto at = Clock::now();
        spdlog::info(summaryLine(before, now, core.metrics.connectionsOpen.load(), core.lobby.roomCount(),
                                 std::chrono::duration<double>(at - since).count()));
        before = now;
        since = at;
    }
}

template <class Predicate>
void waitUntil(Predicate done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

Server::Server(ServerSettings settings) : mCore(std::make_unique<ServerCore>(std::move(settings))) {
    mCore->settings.check();
    const int threads = mCore->settings.resolvedThreads();
    for (int i = 0; i < threads; ++i) mCore->loops.push_back(std::make_unique<EventLoop>());
    mListeners = std::make_unique<Listeners>(mCore->loops[0]->context);
}

Server::~Server() {
    stop();
    mCore->cluster.reset();  // its timers and socket belong to the first loop
    // Rooms still listed hold session links; drop them while the loops' contexts exist.
    mListeners.reset();
    for (auto& loop : mCore->loops) loop->sessions.clear();
}

void Server::start() {
    if (mRunning) return;
    const ServerSettings& s = mCore->settings;
    // Every connection is a descriptor: take all the kernel allows, and no more connections than fit.
    const std::size_t files = raiseOpenFileLimit();
    mCore->connectionCap =
        server::connectionCap(s.maxConnections, files, static_cast<int>(mCore->loops.size()));
    if (mCore->connectionCap < s.maxConnections)
        spdlog::info("connection cap {} (open-file limit {}, {} kept for the server; maxConnections {})",
                     mCore->connectionCap, files, reservedDescriptors(static_cast<int>(mCore->loops.size())),
                     s.maxConnections);
    else
        spdlog::info("connection cap {} (open-file limit {})", mCore->connectionCap, files);
    cluster::ClusterSettings shared;
    if (!s.cluster.empty() && !cluster::parseClusterAddress(s.cluster, shared))
        throw std::invalid_argument(
            "--cluster wants redis://HOST:PORT or redis-sentinel://HOST:PORT,HOST:PORT,.../NAME, got \"" +
            s.cluster + "\"");
    bindListening(mListeners->acceptor, endpointOf(s.listenHost, s.listenPort));
    mPort = mListeners->acceptor.local_endpoint().port();
    if (s.webSocketPort >= 0) {
        bindListening(mListeners->webSocket,
                      endpointOf(s.webSocketHost, static_cast<std::uint16_t>(s.webSocketPort)));
        mWebSocketPort = mListeners->webSocket.local_endpoint().port();
    }
    if (!s.cluster.empty()) {
        shared.advertise = s.advertise.empty() ? s.listenHost + ":" + std::to_string(mPort) : s.advertise;
        std::string host;
        std::uint16_t port = 0;
        if (!splitHostPort(shared.advertise, host, port) || port == 0)
            throw std::invalid_argument("--advertise wants HOST:PORT, got \"" + shared.advertise + "\"");
        if (s.webSocketPort >= 0) {
            shared.advertiseWebSocket = s.advertiseWebSocket.empty()
                                            ? s.webSocketHost + ":" + std::to_string(mWebSocketPort)
                                            : s.advertiseWebSocket;
            if (!splitHostPort(shared.advertiseWebSocket, host, port) || port == 0)
                throw std::invalid_argument("--advertise-ws wants HOST:PORT, got \"" +
                                            shared.advertiseWebSocket + "\"");
        }
        shared.roomTtlMs = s.clusterRoomTtlMs;
        shared.ticketMs = s.clusterTicketMs;
        shared.redisTimeoutMs = s.clusterTimeoutMs;
        mCore->cluster = std::make_shared<cluster::ClusterLobby>(mCore->loops[0]->context, shared);
        mCore->cluster->start();
        spdlog::info(
            "sharing the lobby through {} as {}{}", s.cluster, shared.advertise,
            shared.advertiseWebSocket.empty() ? "" : " (WebSocket " + shared.advertiseWebSocket + ")");
    }
    if (s.metricsPort >= 0) {
        bindListening(mListeners->metrics,
                      endpointOf(s.metricsHost, static_cast<std::uint16_t>(s.metricsPort)));
        mMetricsPort = mListeners->metrics.local_endpoint().port();
        asio::co_spawn(mCore->loops[0]->context, serveMetrics(*mCore, mListeners->metrics), asio::detached);
    }
    asio::co_spawn(mCore->loops[0]->context,
                   acceptLoop(*mCore, mListeners->acceptor, mListeners->spare, false), asio::detached);
    if (s.webSocketPort >= 0) {
        asio::co_spawn(mCore->loops[0]->context,
                       acceptLoop(*mCore, mListeners->webSocket, mListeners->webSocketSpare, true),
                       asio::detached);
        spdlog::info("WebSocket listener on {}:{}", s.webSocketHost, mWebSocketPort);
    }
    if (s.summaryIntervalMs > 0)
        asio::co_spawn(mCore->loops[0]->context, summaryLoop(*mCore), asio::detached);
    for (auto& loop : mCore->loops) {
        mListeners->guards.push_back(asio::make_work_guard(loop->context));
        mThreads.emplace_back([loop = loop.get(), spin = std::chrono::microseconds(s.spinMicros)] {
            currentLoop() = loop;
            runLoop(loop->context, spin);
        });
    }
    mRunning = true;
    // A server that has just started answers its first joins from the shared lobby: give the store
    // a moment to answer first (it logs if it does not, and the server goes on without it).
    if (mCore->cluster) mCore->cluster->waitUntilUp(std::chrono::milliseconds(s.clusterTimeoutMs));
    spdlog::info("listening on {}:{} with {} event loops", s.listenHost, mPort, mCore->loops.size());
}

void Server::stop() {
    if (!mRunning) return;
    mRunning = false;
    mCore->stopping = true;
    asio::post(mCore->loops[0]->context, [this] {
        asio::error_code ignored;
        mListeners->acceptor.close(ignored);
        mListeners->metrics.close(ignored);
        mListeners->webSocket.close(ignored);
    });
    for (auto& loop : mCore->loops) {
        asio::post(loop->context, [&loop, &core = *mCore] {
            auto sessions = loop->sessions;  // closing erases from the map
            for (auto& [raw, session] : sessions) session->close(Reason::ServerStopping, true);
            dropAllHeld(core, *loop);
        });
    }
    // Sessions take their last message within the grace time; then their rooms empty out.
    const auto bound = std::chrono::milliseconds(mCore->settings.closeGraceMs + 2000);
    waitUntil([this] { return mCore->metrics.connectionsOpen.load() == 0 && mCore->lobby.roomCount() == 0; },
              bound);
    if (mCore->cluster) mCore->cluster->stop();
    mListeners->guards.clear();
    for (auto& loop : mCore->loops) loop->context.stop();
    for (auto& t : mThreads) t.join();
    mThreads.clear();
    spdlog::info("stopped");
}

const Metrics& Server::metrics() const {
    return mCore->metrics;
}
std::size_t Server::roomCount() const {
    return mCore->lobby.roomCount();
}
std::size_t Server::connectionCap() const {
    return mCore->connectionCap;
}
std::size_t Server::storedBytes() const {
    return mCore->storeBudget.used();
}
std::string Server::metricsText() const {
    return metricsTextOf(*mCore);
}

std::string metricsTextOf(const ServerCore& core) {
    std::string text = core.metrics.prometheusText(core.lobby.roomCount());
    if (core.cluster) text += core.cluster->metricsText();
    return text;
}

}  // namespace trickfour::net::server
