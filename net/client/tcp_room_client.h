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
//
// A server of a cluster may answer a join with a redirect to the server that holds the room.
// The client follows it by itself: it connects there, redeems the ticket, and once that server
// has it in its lobby, drops the first connection. The game sees the same events in the same
// order as from one server; a server that does not answer ends the join with JoinRoomFailed
// (Reason::Unreachable) and the client stays where it was.
class TcpRoomClient : public BasicRoomClient {
public:
    explicit TcpRoomClient(TcpClientSettings settings = {});
    ~TcpRoomClient() override;

    void disconnect() override;
    std::vector<Event> poll() override;

    // Blocks until something waits for poll() or `timeout` passes. For tools and tests; the game
    // polls once a frame instead.
    bool waitForIncoming(std::chrono::milliseconds timeout);

protected:
    void followRedirect(Redirect redirect, std::vector<Event>& out) override;
    bool connectElsewhere() override;

private:
    void stepRedirect(std::vector<Event>& out);
    void backToFirstServer();

    TcpClientSettings mSettings;
    TcpTransport* mTcp;
    std::unique_ptr<TcpTransport> mRedirect;  // the server a redirect named, until it has us in its lobby
    std::size_t mNextAlternative = 0;         // of settings.alternatives, for the next failed connection
};

}  // namespace trickfour::net
