/*
 * Converts seat identities to the bytes of a remote call and back. The writers put the marker and
 * kind first and add each number through putId; ByteArrayToObject checks marker, kind and exact
 * length before getId reads, and the two readers after it filter its result by kind.
 */
#include "game/online/identity_bytes.h"

namespace game {

namespace {

// Works on the unsigned form, which shifts a negative number's bits without sign extension: 258
// gives 00 00 01 02 and -1 gives FF FF FF FF.
void putId(IdentityBytes& out, std::int32_t id) {
    auto u = static_cast<std::uint32_t>(id);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFF));
}

// The caller must make sure that four bytes exist from `at` on; the index is not checked.
std::int32_t getId(const IdentityBytes& in, std::size_t at) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) u = (u << 8) | in[at + i];
    return static_cast<std::int32_t>(u);
}

}  // namespace

IdentityBytes ObjectToByteArray(const SerializedPlayer& player) {
    IdentityBytes out{IDENTITY_MARKER, IDENTITY_SINGLE};
    putId(out, player.ID);
    return out;
}

IdentityBytes ObjectToByteArray(const IdentityList& players) {
    // An empty list still gives three bytes, with count 0, so it differs from the empty result for
    // a list that is too long.
    if (players.size() > IDENTITY_MAX_LIST) return {};
    IdentityBytes out{IDENTITY_MARKER, IDENTITY_LIST, static_cast<std::uint8_t>(players.size())};
    for (const SerializedPlayer& p : players) putId(out, p.ID);
    return out;
}

std::optional<IdentityObject> ByteArrayToObject(const IdentityBytes& bytes) {
    if (bytes.size() < 2 || bytes[0] != IDENTITY_MARKER) return std::nullopt;
    if (bytes[1] == IDENTITY_SINGLE) {
        if (bytes.size() != 6) return std::nullopt;
        return std::optional<IdentityObject>{std::in_place, SerializedPlayer{getId(bytes, 2)}};
    }
    if (bytes[1] == IDENTITY_LIST) {
        if (bytes.size() < 3) return std::nullopt;
        std::size_t count = bytes[2];
        // Four identities need exactly 3 + 16 = 19 bytes; shorter input and trailing bytes are
        // both refused.
        if (count > IDENTITY_MAX_LIST || bytes.size() != 3 + 4 * count) return std::nullopt;
        // Built in place: gcc 12 at -O2 misreads a list moved through the variant into the optional.
        std::optional<IdentityObject> object{std::in_place, std::in_place_type<IdentityList>};
        auto& list = std::get<IdentityList>(*object);
        for (std::size_t i = 0; i < count; ++i) list.push_back(SerializedPlayer{getId(bytes, 3 + 4 * i)});
        return object;
    }
    return std::nullopt;
}

std::optional<SerializedPlayer> readSingleIdentity(const IdentityBytes& bytes) {
    auto object = ByteArrayToObject(bytes);
    if (!object) return std::nullopt;
    if (const auto* single = std::get_if<SerializedPlayer>(&*object)) return *single;
    return std::nullopt;
}

std::optional<IdentityList> readIdentityList(const IdentityBytes& bytes) {
    auto object = ByteArrayToObject(bytes);
    if (!object) return std::nullopt;
    if (auto* list = std::get_if<IdentityList>(&*object)) return std::move(*list);
    return std::nullopt;
}

}  // namespace game
