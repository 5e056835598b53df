#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "net/client/basic_room_client.h"

namespace trickfour::net {

struct TcpClientSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7450;
    // Servers tried in turn, after host:port, when the one tried does not welcome us (refused,
    // silent past connectTimeoutMs, or gone before its welcome); ConnectFailed only after the last.
    std::vector<std::pair<std::string, std::uint16_t>> alternatives;
    int connectTimeoutMs = 5000;  // until the service has welcomed us, for each server tried
    int maxMissedHeartbeats = 10;
    int redirectTimeoutMs = 3000;  // for the server a redirect names to welcome us
    Limits limits;
    // Called on the client's own thread each time something is queued for poll() (a message, the
    // link's end): how a main loop that sleeps while idle learns that it has something to poll.
    // Must be quick and safe to call from any thread.
    std::function<void()> onIncoming;
};

class TcpTransport;

// The room service over TCP to trickfour-server. The socket is served by a background thread
// of this object; what it receives waits in a queue for poll() on the main thread.
// A cluster's redirects are followed over TCP to the address they name (BasicRoomClient).
class TcpRoomClient : public BasicRoomClient {
public:
    explicit TcpRoomClient(TcpClientSettings settings = {});
    ~TcpRoomClient() override;

    void disconnect() override;

    // Blocks until something waits for poll() or `timeout` passes. For tools and tests; the game
    // polls once a frame instead.
    bool waitForIncoming(std::chrono::milliseconds timeout);

protected:
    std::unique_ptr<Transport> transportTo(const Redirect& redirect) override;
    bool connectElsewhere() override;

private:
    void backToFirstServer();
    // Every link of this client is a TcpTransport.
    TcpTransport& tcp();

    TcpClientSettings mSettings;
    std::size_t mNextAlternative = 0;  // of settings.alternatives, for the next failed connection
};

}  // namespace trickfour::net
