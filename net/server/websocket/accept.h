#pragma once

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

namespace trickfour::net::server {
struct ServerCore;
struct EventLoop;
}  // namespace trickfour::net::server

namespace trickfour::net::server::websocket {

// Reads a new connection's opening request on `loop` (within the hello time-out); a sound
// upgrade from an allowed origin becomes a session on a WebSocket, anything else is answered
// with an HTTP error and closed. The connection counts as open meanwhile.
asio::awaitable<void> upgradeThenServe(ServerCore& core, EventLoop& loop, asio::ip::tcp::socket socket);

}  // namespace trickfour::net::server::websocket
