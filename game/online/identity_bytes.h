#pragma once
// Identity bytes: a seat identity, or a list of them, as it travels in a remote call. The form is
// self-describing: a marker byte, a kind byte, then the content, so a reader tells a single identity
// from a list and refuses anything else (a wrong marker, an unknown kind, a wrong length).
//
//   single: 0xF4 0x01 ID(4 bytes, big-endian two's complement)
//   list:   0xF4 0x02 COUNT(1 byte, at most MAX_LIST) ID ... (COUNT times)

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "game/rules/serialized_player.h"

namespace game {

using IdentityBytes = std::vector<std::uint8_t>;
using IdentityList = std::vector<SerializedPlayer>;
// What a reader finds in identity bytes: one identity or a list.
using IdentityObject = std::variant<SerializedPlayer, IdentityList>;

inline constexpr std::uint8_t IDENTITY_MARKER = 0xF4;
inline constexpr std::uint8_t IDENTITY_SINGLE = 0x01;
inline constexpr std::uint8_t IDENTITY_LIST = 0x02;
// No list longer than a room's seats is ever sent; a longer one is refused when read.
inline constexpr std::size_t IDENTITY_MAX_LIST = 4;

IdentityBytes ObjectToByteArray(const SerializedPlayer& player);
// A list longer than IDENTITY_MAX_LIST gives no bytes.
IdentityBytes ObjectToByteArray(const IdentityList& players);
// Nothing when the bytes are not exactly one of the two forms.
std::optional<IdentityObject> ByteArrayToObject(const IdentityBytes& bytes);

// The two readers the receivers use: each gives nothing for bytes of the other kind.
std::optional<SerializedPlayer> readSingleIdentity(const IdentityBytes& bytes);
std::optional<IdentityList> readIdentityList(const IdentityBytes& bytes);

}  // namespace game
