/*
 * Serves the metrics page over a minimal HTTP exchange. serveMetrics() accepts in a loop and
 * starts a detached answer() coroutine per connection, so a slow client does not hold up the next
 * accept. answer() reads up to the blank line that ends the headers, takes the page from
 * metricsTextOf(), writes it and closes. Both use `core` by reference, so it must outlive them.
 */
#include "net/server/metrics_http.h"

#include <chrono>
#include <memory>
#include <string>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

namespace trickfour::net::server {
namespace {

constexpr std::size_t MAX_REQUEST_BYTES = 4096;

asio::awaitable<void> answer(ServerCore& core, std::shared_ptr<asio::ip::tcp::socket> socket) {
    asio::steady_timer deadline(socket->get_executor());
    deadline.expires_after(std::chrono::seconds(2));
    // One deadline covers reading and writing. The handler shares ownership of the socket because
    // it can run after the coroutine has returned.
    deadline.async_wait([socket](const asio::error_code& ec) {
        if (!ec) socket->close();
    });
    std::string request;
    char buffer[1024];
    asio::error_code ec;
    // The size is tested before each read, so a request can grow to 4095 + 1024 = 5119 bytes. One
    // that reaches the cap without a blank line is answered from what has arrived.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MAX_REQUEST_BYTES) {
        std::size_t n = co_await socket->async_read_some(asio::buffer(buffer),
                                                         asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return;
        request.append(buffer, n);
    }
    // A prefix test; the space or question mark after the path keeps longer paths from matching.
    const bool wanted = request.rfind("GET /metrics ", 0) == 0 || request.rfind("GET /metrics?", 0) == 0;
    std::string body = wanted ? metricsTextOf(core) : std::string("not found\n");
    std::string response =
        std::string(wanted ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
        "Content-Type: text/plain; version=0.0.4\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    co_await asio::async_write(*socket, asio::buffer(response),
                               asio::redirect_error(asio::use_awaitable, ec));
    deadline.cancel();
    socket->close(ec);
}

}  // namespace

asio::awaitable<void> serveMetrics(ServerCore& core, asio::ip::tcp::acceptor& acceptor) {
    for (;;) {
        auto socket = std::make_shared<asio::ip::tcp::socket>(acceptor.get_executor());
        asio::error_code ec;
        co_await acceptor.async_accept(*socket, asio::redirect_error(asio::use_awaitable, ec));
        // Tested before `ec`: closing the acceptor also ends the accept with an error, which must
        // end the loop, not be retried.
        if (!acceptor.is_open() || core.stopping) co_return;
        if (ec) {
            // Out of descriptors: wait instead of spinning on the error.
            asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        asio::co_spawn(acceptor.get_executor(), answer(core, socket), asio::detached);
    }
}

}  // namespace trickfour::net::server
