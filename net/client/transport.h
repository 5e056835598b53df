#pragma once

#include <string>
#include <variant>
#include <vector>

#include "net/protocol/messages.h"

namespace trickfour::net {

// The link to the service ended (or never came up).
struct LinkEnded {
    std::string reason;
    bool nothingListens = false;  // the connection was never taken (see event::ConnectFailed)
};

using Incoming = std::variant<ServerMessage, LinkEnded>;

// How a client reaches the service: a TCP connection, or the in-process hub.
class Transport {
public:
    virtual ~Transport() = default;
    // Starts a link; messages sent before it is up wait for it.
    virtual void open() = 0;
    // Ends the link at once; nothing more is received from it.
    virtual void close() = 0;
    // `frame` is `message` already encoded and checked against the limits.
    virtual void send(const ClientMessage& message, std::string frame) = 0;
    virtual void setMaxMissedHeartbeats(int count) = 0;
    // Everything received since the last call, in order; a LinkEnded is last.
    virtual void receive(std::vector<Incoming>& out) = 0;
};

}  // namespace trickfour::net
