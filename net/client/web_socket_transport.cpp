/*
 * Carries the room protocol over a browser WebSocket, driven by the browser's callbacks and an
 * interval timer instead of a thread. Its queues have no lock, so callbacks, timer and callers
 * must share one thread. Frames sent before the socket opens wait in mWaiting; decoded messages
 * wait in mIncoming for receive(). Failures found by a callback or the timer go through ended(),
 * which queues one LinkEnded and closes. The room client at the end builds these transports, also
 * for redirects.
 */
#include "net/client/web_socket_transport.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/websocket.h>

#include <algorithm>

#include "net/protocol/codec.h"

namespace trickfour::net {

// The browser's socket and the transport it reports to. The browser may still call back after the
// transport has closed (a close event is always last), so the callbacks reach the transport only
// through `owner`, which close() clears; the last event frees the link.
struct WebSocketTransport::Link {
    WebSocketTransport* owner = nullptr;
    EMSCRIPTEN_WEBSOCKET_T socket = 0;

    static EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* data) {
        auto* link = static_cast<Link*>(data);
        if (link->owner) link->owner->opened();
        return EM_TRUE;
    }
    static EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* e, void* data) {
        auto* link = static_cast<Link*>(data);
        if (link->owner) link->owner->arrived(e->data, e->numBytes, e->isText);
        return EM_TRUE;
    }
    static EM_BOOL onError(int, const EmscriptenWebSocketErrorEvent*, void* data) {
        auto* link = static_cast<Link*>(data);
        // The link is not freed here: ended() detaches it through close(), and the close event
        // still to come deletes it.
        if (link->owner) link->owner->ended("the connection failed");
        return EM_TRUE;
    }
    static EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* e, void* data) {
        auto* link = static_cast<Link*>(data);
        // Both pointers are cleared before ended(), which calls close(): that would otherwise ask
        // the browser to close a socket that is already closed. With no owner left, only the
        // clean-up below remains.
        if (WebSocketTransport* owner = link->owner) {
            owner->mLink = nullptr;  // gone with this event
            link->owner = nullptr;
            owner->ended("closed (" + std::to_string(e->code) + ")");
        }
        emscripten_websocket_delete(link->socket);
        delete link;
        return EM_TRUE;
    }
};

WebSocketTransport::WebSocketTransport(std::string url, int connectTimeoutMs, Limits limits)
    : mUrl(std::move(url)),
      mConnectTimeoutMs(connectTimeoutMs),
      mLimits(limits),
      mFrames(limits.maxFrameBytes) {}

WebSocketTransport::~WebSocketTransport() {
    close();
}

void WebSocketTransport::open() {
    close();
    mEnded = false;
    mOpen = false;
    // State of an earlier link must not leak into this one: an old Bye would be reported as the
    // reason for a new failure, and half a frame left in mFrames would be joined to the new bytes.
    mByeReason.clear();
    mHeartbeatMs = 0;
    mFrames = FrameReader(mLimits.maxFrameBytes);
    mStarted = mLastReceived = mLastPing = emscripten_get_now();
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = mUrl.c_str();
    attributes.protocols = nullptr;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) {
        // mEnded is already false here, so ended() does queue the LinkEnded and the caller learns
        // of the failure from receive().
        ended("cannot open a WebSocket to " + mUrl);
        return;
    }
    mLink = new Link{this, socket};
    emscripten_websocket_set_onopen_callback(socket, mLink, &Link::onOpen);
    emscripten_websocket_set_onmessage_callback(socket, mLink, &Link::onMessage);
    emscripten_websocket_set_onerror_callback(socket, mLink, &Link::onError);
    emscripten_websocket_set_onclose_callback(socket, mLink, &Link::onClose);
    mInterval = emscripten_set_interval(&WebSocketTransport::onInterval, 100, this);
}

void WebSocketTransport::close() {
    // The timer holds a bare `this`, so it must stop before the transport can be destroyed.
    if (mInterval) {
        emscripten_clear_interval(mInterval);
        mInterval = 0;
    }
    if (mLink) {
        mLink->owner = nullptr;  // its close event frees it
        emscripten_websocket_close(mLink->socket, 1000, "");
        mLink = nullptr;
    }
    // Cleared together with mLink: send() uses mLink unchecked whenever mOpen is true.
    mOpen = false;
    mEnded = true;
    mWaiting.clear();
}

void WebSocketTransport::send(const ClientMessage&, std::string frame) {
    if (mEnded) return;
    if (!mOpen) {
        mWaiting.push_back(std::move(frame));
        return;
    }
    emscripten_websocket_send_binary(mLink->socket, frame.data(), static_cast<std::uint32_t>(frame.size()));
}

void WebSocketTransport::opened() {
    mOpen = true;
    // Sent in the order they were queued, one binary message per frame, and ahead of anything sent
    // later.
    for (auto& frame : mWaiting)
        emscripten_websocket_send_binary(mLink->socket, frame.data(),
                                         static_cast<std::uint32_t>(frame.size()));
    mWaiting.clear();
}

void WebSocketTransport::arrived(const std::uint8_t* data, std::size_t size, bool isText) {
    if (mEnded) return;
    if (isText) return ended("text message from the service");
    mLastReceived = emscripten_get_now();
    mFrames.feed(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string_view payload;
    // Frames need not line up with WebSocket messages: mFrames keeps an unfinished one until more
    // bytes arrive. After ended() the loop must return, as the link is closed.
    for (;;) {
        const auto status = mFrames.next(payload);
        if (status == FrameReader::Status::NeedMore) return;
        if (status != FrameReader::Status::Frame) return ended("bad frame from the service");
        std::string error;
        auto message = decodeServerMessage(payload, mLimits, &error);
        if (!message) return ended("bad message from the service: " + error);
        if (auto* welcome = std::get_if<Welcome>(&*message)) {
            // At least 1, since tick() takes 0 to mean that no welcome has come yet.
            mHeartbeatMs = std::max(1, welcome->heartbeatMs);
        } else if (auto* bye = std::get_if<Bye>(&*message)) {
            // Held back until the link ends, when ended() gives it as the reason.
            mByeReason = reasonText(bye->reason);
            continue;
        } else if (std::holds_alternative<Pong>(*message)) {
            continue;
        }
        mIncoming.emplace_back(std::move(*message));
    }
}

// Only the first reason counts. The LinkEnded goes in behind the messages already received, and
// close() leaves mIncoming alone, so receive() still hands out both.
void WebSocketTransport::ended(std::string reason) {
    if (mEnded) return;
    mIncoming.emplace_back(
        LinkEnded{mByeReason.empty() ? std::move(reason) : "closed by the service: " + mByeReason});
    close();
}

void WebSocketTransport::onInterval(void* self) {
    static_cast<WebSocketTransport*>(self)->tick();
}

// Heartbeats once welcomed; a connection that does not come up in time, or goes silent, ends.
void WebSocketTransport::tick() {
    if (mEnded) return;
    const double now = emscripten_get_now();
    if (mHeartbeatMs == 0) {
        // Checked every 100 ms or so, so the end comes at the first tick past the time-out.
        if (now - mStarted > mConnectTimeoutMs) ended("no answer from the service");
        return;
    }
    // With a heartbeat of 2000 and 10 allowed misses, the link ends after more than 20000 ms of
    // silence. The cast comes before the multiplication, which an int could overflow.
    if (now - mLastReceived > static_cast<double>(mHeartbeatMs) * mMaxMissed)
        return ended("no heartbeat from the service");
    if (now - mLastPing >= mHeartbeatMs) {
        // Set to now, not advanced by one interval, so a browser that delays timers causes one
        // late ping and no burst to catch up.
        mLastPing = now;
        send(ClientMessage{Ping{}}, frameOf(ClientMessage{Ping{}}));
    }
}

void WebSocketTransport::receive(std::vector<Incoming>& out) {
    for (auto& item : mIncoming) out.push_back(std::move(item));
    mIncoming.clear();
}

WebSocketRoomClient::WebSocketRoomClient(std::string url, int connectTimeoutMs, Limits limits)
    : BasicRoomClient(std::make_unique<WebSocketTransport>(url, connectTimeoutMs, limits), limits),
      mScheme(url.rfind("wss://", 0) == 0 ? "wss://" : "ws://"),
      mConnectTimeoutMs(connectTimeoutMs),
      mLimits(limits) {}

std::unique_ptr<Transport> WebSocketRoomClient::transportTo(const Redirect& redirect) {
    // A colon in the host means an IPv6 address, which a URL needs in brackets to tell it from the
    // port: "::1" with port 7450 becomes "[::1]:7450". The redirect must name the host without
    // brackets.
    const bool v6 = redirect.host.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + redirect.host + "]" : redirect.host;
    return std::make_unique<WebSocketTransport>(mScheme + host + ":" + std::to_string(redirect.port) + "/",
                                                mConnectTimeoutMs, mLimits);
}

}  // namespace trickfour::net
