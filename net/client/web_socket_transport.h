#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/client/basic_room_client.h"
#include "net/client/transport.h"
#include "net/protocol/frame_reader.h"
#include "net/protocol/limits.h"

namespace trickfour::net {

// The link to the service from a browser page: a WebSocket to the server's WebSocket listener,
// carrying the same frames, one per binary message. Everything happens on the page's one thread:
// the browser calls back as messages arrive (they wait here for receive()), and an interval timer
// sends the heartbeats and notices a service gone silent, also while the tab is in the background
// and the frame callback stands still. Built only for the browser.
class WebSocketTransport : public Transport {
public:
    // `url`: ws://host:port/ or wss://host:port/.
    WebSocketTransport(std::string url, int connectTimeoutMs, Limits limits = {});
    ~WebSocketTransport() override;

    void open() override;
    void close() override;
    void send(const ClientMessage& message, std::string frame) override;
    void setMaxMissedHeartbeats(int count) override { mMaxMissed = count; }
    void receive(std::vector<Incoming>& out) override;

    struct Link;

private:
    friend struct Link;
    void opened();
    void arrived(const std::uint8_t* data, std::size_t size, bool isText);
    void ended(std::string reason);
    void tick();
    static void onInterval(void* self);

    std::string mUrl;
    int mConnectTimeoutMs;
    Limits mLimits;
    int mMaxMissed = 10;
    Link* mLink = nullptr;  // the socket and its callbacks; it outlives this object until the socket closes
    FrameReader mFrames;
    std::vector<Incoming> mIncoming;
    std::vector<std::string> mWaiting;  // frames sent before the socket opened
    bool mOpen = false;
    bool mEnded = false;
    std::string mByeReason;
    long mInterval = 0;
    double mStarted = 0;
    double mLastReceived = 0;
    double mLastPing = 0;
    int mHeartbeatMs = 0;  // known once welcomed
};

// The room service from a browser page. A cluster's redirects to another server are followed to
// that server's WebSocket listener (the address a WebSocket client's redirect names), over the
// scheme of the first link (ws:// or wss://).
class WebSocketRoomClient : public BasicRoomClient {
public:
    WebSocketRoomClient(std::string url, int connectTimeoutMs, Limits limits = {});

protected:
    std::unique_ptr<Transport> transportTo(const Redirect& redirect) override;

private:
    std::string mScheme;  // "ws://" or "wss://"
    int mConnectTimeoutMs;
    Limits mLimits;
};

}  // namespace trickfour::net
