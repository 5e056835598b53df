#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/protocol/limits.h"
#include "net/protocol/messages.h"

namespace trickfour::net {

// Frame: payload length (4 bytes, big-endian), then the payload: one MessageType byte and the body.
// Integers are big-endian; texts and byte strings carry a 2-byte length, arrays a 2-byte count;
// a value is its ValueType tag byte followed by its content. docs/net.md has the whole layout.

// Appends one whole frame. Throws std::length_error when a text or array is longer than its
// 2-byte length field can say; what the server relays has been decoded under limits, so it never is.
void appendFrame(std::string& out, const ClientMessage& message);
void appendFrame(std::string& out, const ServerMessage& message);

template <class Message>
std::string frameOf(const Message& message) {
    std::string out;
    appendFrame(out, message);
    return out;
}

// Encodes `message` and checks that a receiver with `limits` accepts it (frame size included).
// Nothing is returned when it would be refused; `error` then says why.
std::optional<std::string> checkedFrame(const ClientMessage& message, const Limits& limits,
                                        std::string* error = nullptr);

// Decodes one frame's payload (the bytes after the header). Nothing when the payload is not a
// well-formed message of that direction within `limits`; `error` then says why.
std::optional<ClientMessage> decodeClientMessage(std::string_view payload, const Limits& limits,
                                                 std::string* error = nullptr);
std::optional<ServerMessage> decodeServerMessage(std::string_view payload, const Limits& limits,
                                                 std::string* error = nullptr);

bool isValidUtf8(std::string_view text);

}  // namespace trickfour::net
