#pragma once

#include <cstddef>
#include <cstdint>

namespace trickfour::net {

// Bounds every decoded message must keep. Both sides decode with them; the server's come from
// its settings, so an operator can tighten or loosen each one.
struct Limits {
    std::uint32_t maxFrameBytes = 16 * 1024;  // length of one frame's payload (type byte + body)
    std::size_t maxArgs = 16;                 // arguments of one remote call
    std::size_t maxNameBytes = 64;            // method names, room names, version texts, property keys
    std::size_t maxTextBytes = 1024;          // text arguments and text property values
    std::size_t maxBytesLength = 1024;        // byte-string arguments (identity bytes)
    std::size_t maxArrayLength = 256;         // int32 and member arrays, member lists
    std::size_t maxProperties = 16;           // custom properties of a room, listed keys, join filters
};

// Frame header: payload length as 4 bytes, big-endian.
inline constexpr std::size_t FRAME_HEADER_BYTES = 4;

}  // namespace trickfour::net
