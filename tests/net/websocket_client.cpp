/*
 * Drives a WebSocket connection by hand over loopback and turns what the server sends back into
 * service messages. Bytes from the socket gather in mRaw; upgradeWith cuts the HTTP head off them,
 * and read then passes the rest through mParser to mFrames, which hands out whole messages. The
 * upgrade must come before the first read, or the head would be parsed as frames. Pongs and the
 * close code are noted in passing, so they appear only after a read.
 */
#include "tests/net/websocket_client.h"

#include <stdexcept>

#include <asio/write.hpp>

namespace trickfour::net::test {

using server::websocket::FrameParser;
using server::websocket::Opcode;

// extraHeaders must end in CRLF by itself, since the blank line that closes the head follows it
// directly.
std::string openingRequest(const std::string& extraHeaders) {
    return "GET /play HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: keep-alive, "
           "Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
           extraHeaders + "\r\n";
}

WebSocketConnection::WebSocketConnection(std::uint16_t port) : mSocket(mContext) {
    mSocket.connect({asio::ip::make_address("127.0.0.1"), port});
}

// A write error is dropped: a lost connection shows up when reading.
void WebSocketConnection::sendBytes(std::string_view bytes) {
    asio::error_code ignored;
    asio::write(mSocket, asio::buffer(bytes.data(), bytes.size()), ignored);
}

std::string WebSocketConnection::upgradeWith(const std::string& request) {
    sendBytes(request);
    for (;;) {
        if (auto end = mRaw.find("\r\n\r\n"); end != std::string::npos) {
            std::string head = mRaw.substr(0, end + 4);
            // Frames that arrived together with the head stay in mRaw for read.
            mRaw.erase(0, end + 4);
            return head;
        }
        if (!readSome(DEADLINE)) return mRaw;
    }
}

bool WebSocketConnection::upgrade(const std::string& origin) {
    const std::string head = upgradeWith(openingRequest(origin.empty() ? "" : "Origin: " + origin + "\r\n"));
    return head.starts_with("HTTP/1.1 101 ") &&
           head.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n") != std::string::npos;
}

void WebSocketConnection::sendFrame(Opcode op, std::string_view payload, bool fin) {
    static const std::array<std::uint8_t, 4> MASK = {0x37, 0xFA, 0x21, 0x3D};
    sendBytes(server::websocket::encodeFrame(op, payload, &MASK, fin));
}

bool WebSocketConnection::readSome(std::chrono::milliseconds timeout) {
    if (mClosed) return false;
    char buffer[4096];
    bool done = false;
    mSocket.async_read_some(asio::buffer(buffer), [&](const asio::error_code& ec, std::size_t n) {
        done = true;
        // An abort comes from the cancel below after a timeout and leaves the connection open.
        if (ec && ec != asio::error::operation_aborted)
            mClosed = true;
        else
            mRaw.append(buffer, n);
    });
    mContext.restart();
    mContext.run_for(timeout);
    if (!done) {
        // The handler writes to buffer and done on this stack, so it has to run before the return.
        mSocket.cancel();
        mContext.restart();
        mContext.run();
        return false;
    }
    return !mClosed;
}

// The timeout holds for one wait on the socket, so skipped pongs can stretch the whole call.
std::optional<ServerMessage> WebSocketConnection::read(std::chrono::milliseconds timeout) {
    for (;;) {
        std::string_view payload;
        auto status = mFrames.next(payload);
        if (status == FrameReader::Status::Frame) {
            auto m = decodeServerMessage(payload, Limits{.maxFrameBytes = 1 << 20});
            if (!m) throw std::runtime_error("server sent a bad message");
            if (std::holds_alternative<Pong>(*m)) continue;
            return m;
        }
        if (status != FrameReader::Status::NeedMore) throw std::runtime_error("server sent a bad frame");
        // Frames already received first, then the socket.
        std::span<char> input(mRaw.data(), mRaw.size());
        std::string_view data;
        bool progressed = false;
        for (;;) {
            const auto event = mParser.next(input, data);
            if (event == FrameParser::Event::NeedMore) break;
            progressed = true;
            if (event == FrameParser::Event::Failed)
                throw std::runtime_error("server sent a bad WebSocket frame");
            if (event == FrameParser::Event::Data) mFrames.feed(data);
            if (event == FrameParser::Event::Pong) mPongs += data;
            if (event == FrameParser::Event::Close) mCloseCode = mParser.closeCode();
            // Leave so that messages completed by this data go out before more is fed.
            if (event == FrameParser::Event::Data) break;
        }
        // input has shrunk to the unread tail: with 10 bytes held and 4 left, 6 are dropped.
        mRaw.erase(0, mRaw.size() - input.size());
        if (progressed) continue;
        if (!readSome(timeout)) return std::nullopt;
    }
}

void WebSocketConnection::hello(const std::string& version) {
    send(Hello{version});
    if (!readUntil<LobbyJoined>()) throw std::runtime_error("no lobby");
}

// Messages read on the way are discarded. Empty on a timeout, and also when the connection ended
// without a closing frame.
std::optional<std::uint16_t> WebSocketConnection::waitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!mClosed) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        read(left);
    }
    return mCloseCode;
}

}  // namespace trickfour::net::test
