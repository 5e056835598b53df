#pragma once

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

#include "net/server/server_core.h"

namespace trickfour::net::server {

// Answers "GET /metrics" with the counters in the Prometheus text format, one request per
// connection; anything else gets 404. Requests are read up to a small cap and a short time-out.
asio::awaitable<void> serveMetrics(ServerCore& core, asio::ip::tcp::acceptor& acceptor);

}  // namespace trickfour::net::server
