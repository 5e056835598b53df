#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "net/client/basic_room_client.h"

namespace trickfour::net {

struct TcpClientSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7450;
    int connectTimeoutMs = 5000;  // until the service has welcomed us
    int maxMissedHeartbeats = 10;
    Limits limits;
};

class TcpTransport;

// The room service over TCP to trickfour-server. The socket is served by a background thread
// of this object; what it receives waits in a queue for poll() on the main thread.
class TcpRoomClient : public BasicRoomClient {
public:
    explicit TcpRoomClient(TcpClientSettings settings = {});

    // Blocks until something waits for poll() or `timeout` passes. For tools and tests; the game
    // polls once a frame instead.
    bool waitForIncoming(std::chrono::milliseconds timeout);

private:
    TcpTransport* mTcp;
};

}  // namespace trickfour::net
