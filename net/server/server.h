#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "net/server/settings.h"

namespace trickfour::net::server {

struct ServerCore;
struct Metrics;

// The room service: an acceptor, N event loops with their sessions and rooms, the lobby and an
// optional metrics listener. start() binds and returns; the loops run on their own threads.
class Server {
public:
    explicit Server(ServerSettings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the listening (and metrics) port; throws std::system_error when it cannot.
    void start();
    // Closes every connection, then ends the loops. Safe to call twice.
    void stop();

    std::uint16_t port() const { return mPort; }
    std::uint16_t metricsPort() const { return mMetricsPort; }
    std::uint16_t webSocketPort() const { return mWebSocketPort; }
    const Metrics& metrics() const;
    std::size_t roomCount() const;
    // Connections taken at once: maxConnections, at most what the open-file limit leaves (after start()).
    std::size_t connectionCap() const;
    // What rooms keep across the server, as counted against maxStoredBytes.
    std::size_t storedBytes() const;
    std::string metricsText() const;

private:
    struct Listeners;

    std::unique_ptr<ServerCore> mCore;
    std::unique_ptr<Listeners> mListeners;
    std::vector<std::thread> mThreads;
    std::uint16_t mPort = 0;
    std::uint16_t mMetricsPort = 0;
    std::uint16_t mWebSocketPort = 0;
    bool mRunning = false;
};

}  // namespace trickfour::net::server
