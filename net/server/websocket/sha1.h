#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trickfour::net::server::websocket {

// SHA-1 of `bytes` (the WebSocket handshake's accept key is built on it; nothing else here is).
std::array<std::uint8_t, 20> sha1(std::string_view bytes);

// Standard base64 with padding.
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace trickfour::net::server::websocket
