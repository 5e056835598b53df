#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"
#include "net/server/websocket/frames.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {

// A hand-driven WebSocket client: the opening request, masked frames, and the server's
// messages read back as frames and control frames.
class WebSocketConnection {
public:
    explicit WebSocketConnection(std::uint16_t port);
    // Sends `request` (a whole opening request) and reads the answer's head.
    std::string upgradeWith(const std::string& request);
    // A sound opening request; true when the server switched protocols.
    bool upgrade(const std::string& origin = {});

    // Masked frames.
    void sendFrame(server::websocket::Opcode op, std::string_view payload, bool fin = true);
    void send(const ClientMessage& message) {
        sendFrame(server::websocket::Opcode::Binary, frameOf(message));
    }
    void sendBytes(std::string_view bytes);

    // The next service message (pongs of the service skipped); none once the server closed.
    std::optional<ServerMessage> read(std::chrono::milliseconds timeout = DEADLINE);
    template <class M>
    std::optional<M> readUntil(std::chrono::milliseconds timeout = DEADLINE) {
        while (auto m = read(timeout))
            if (auto* hit = std::get_if<M>(&*m)) return *hit;
        return std::nullopt;
    }
    void hello(const std::string& version = "v1.6");
    // Reads until the server's closing frame and the end of the connection; its close code.
    std::optional<std::uint16_t> waitClosed(std::chrono::milliseconds timeout = DEADLINE);
    // Pongs the server sent, with their payloads joined.
    std::string pongs() const { return mPongs; }
    asio::ip::tcp::socket& socket() { return mSocket; }

private:
    bool readSome(std::chrono::milliseconds timeout);

    asio::io_context mContext;
    asio::ip::tcp::socket mSocket;
    std::string mRaw;
    server::websocket::FrameParser mParser{std::size_t{1} << 24, 1 << 20, false};
    FrameReader mFrames{1 << 20};
    std::string mPongs;
    std::optional<std::uint16_t> mCloseCode;
    bool mClosed = false;
};

std::string openingRequest(const std::string& extraHeaders = {});

}  // namespace trickfour::net::test
