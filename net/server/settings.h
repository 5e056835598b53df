#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/limits.h"

namespace trickfour::net::server {

// Everything an operator can set. Every limit is on by default.
struct ServerSettings {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 7450;  // 0: any free port
    int threads = 0;                  // event loops; 0: the number of cores, at most 8
    std::string metricsHost = "127.0.0.1";
    int metricsPort = -1;  // below 0: no metrics listener; 0: any free port
    // A second listener for browsers: the same service over WebSocket (binary messages, one
    // frame each). Below 0: none; 0: any free port.
    std::string webSocketHost = "127.0.0.1";
    int webSocketPort = -1;
    // Browser origins ("https://example.org") whose pages may open a WebSocket here; empty (the
    // default): any origin, and connections that send none.
    std::vector<std::string> allowedOrigins;

    Limits limits;  // frame size, argument count, name/text/array lengths
    // Connections at once, at most what the open-file limit leaves once raised to its hard limit
    // (Server::connectionCap; the start-up log says the cap).
    std::size_t maxConnections = 65536;
    std::size_t maxRooms = 10000;         // rooms at once
    std::int32_t maxMembersPerRoom = 16;  // highest member limit a room may be created with
    std::size_t maxCachedCallsPerRoom = 64;
    // Bytes of cached calls a room may hold. A joiner is sent them all at once after RoomJoined,
    // so this and a frame must fit in half of maxUnsentBytes (the other half is for the room's
    // live traffic while the joiner catches up); check() refuses settings where they do not.
    std::size_t maxCachedBytesPerRoom = 96 * 1024;
    // What rooms may keep across the server: cached calls, room options and lobby listings.
    // Past it a cached call is refused (CacheFull) and so is a new room (TooManyRooms).
    std::size_t maxStoredBytes = 256u << 20;
    double callsPerSecond = 20;               // token bucket refill, per connection, every message counted
    double callBurst = 40;                    // token bucket size
    std::size_t maxUnsentBytes = 256 * 1024;  // output queued for one connection; past it the reader is cut
    int heartbeatMs = 1000;                   // the clients' ping interval, told to them on connecting
    int missedHeartbeats = 10;                // a connection silent for this many intervals is closed
    int closeGraceMs = 1000;                  // time a closing connection has to take its last message
    int helloTimeoutMs = 5000;                // a new connection that has not said Hello by then is closed
    int maxFailedNamesPerMinute = 10;         // joins by name finding no seat; one more cuts the connection
    // A loop that runs out of work polls for up to this long before it sleeps in the kernel, so
    // input arriving meanwhile is taken without a thread wake-up (the main cost in a relay's
    // latency on a busy machine). Only while its recent idle gaps average less than this: a busy
    // loop spends up to a core on it, a quiet one sleeps at once. 0 (the default): always sleep,
    // since many connected but quiet clients (heartbeats alone) would keep every loop polling.
    int spinMicros = 0;

    // What one client address may take, so that one host cannot lock out the rest: connections
    // at once, rooms it created that are still open, and joins and creates (a token bucket).
    // Over the first a connection is told ServerFull; over the others a join or create is
    // refused (Busy) and the connection stays. Every address counts alike, loopback included,
    // except those listed in `unlimitedAddresses` (say, a proxy or a load generator's host).
    std::size_t maxConnectionsPerAddress = 256;
    std::size_t maxRoomsPerAddress = 64;
    double joinsPerSecondPerAddress = 20;
    double joinBurstPerAddress = 60;
    std::vector<std::string> unlimitedAddresses;
    // The version texts this server serves; a Hello with another is refused (ProtocolViolation).
    // Empty (the default): any.
    std::vector<std::string> versions;
    // A line at info level this often saying what the server carries and what it refused (0: none).
    int summaryIntervalMs = 60000;
    // A member of a private room whose connection drops keeps its seat this long, away, and may
    // take it back with its rejoin token (0: no seat is held, a drop is a leave).
    int rejoinGraceMs = 60000;

    // Many servers sharing one lobby in Redis ("redis://HOST:PORT"); empty (the default): this
    // server alone, exactly as without it. docs/net.md says how a cluster works.
    std::string cluster;
    std::string advertise;         // host:port where clients reach this server; empty: the listening address
    int clusterRoomTtlMs = 10000;  // a room whose server stops refreshing it leaves the lobby after this
    int clusterTicketMs = 5000;    // a redirected client's seat is held this long
    int clusterTimeoutMs = 1000;   // a Redis command unanswered this long counts the store as away
    // host:port where browsers reach this server's WebSocket listener (redirects of WebSocket
    // clients name it); empty: the WebSocket listening address. Unused without a listener.
    std::string advertiseWebSocket;

    int resolvedThreads() const;
    // Throws std::runtime_error naming what is out of range or does not fit together.
    void check() const;
};

// "host:port", the host possibly in brackets for IPv6. False when it is not that.
bool splitHostPort(const std::string& text, std::string& host, std::uint16_t& port);

// Reads a settings file: a JSON object whose keys are the field names above, limits under
// "limits". Unknown keys and wrong types are errors (std::runtime_error says which).
ServerSettings settingsFromJson(std::string_view text, ServerSettings base = {});

}  // namespace trickfour::net::server
