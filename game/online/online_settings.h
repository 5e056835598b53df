#pragma once
// Where the game meets other players: the room server's address and how long a connection attempt
// may take before the local game starts instead. Read from the front end's settings file
// (settings.json), e.g.
//
//     { "SERVER_ADDRESS": "127.0.0.1:7450", "CONNECT_TIMEOUT_SECONDS": 3,
//       "SILENT_SEAT_MARGIN_SECONDS": 5, "ALLOW_LOCAL_PICTURE_ADDRESSES": false }
//
// and overridden by the game's --server HOST:PORT flag. Either may list several servers,
// "A:7450,B:7450,C:7450": the game tries them in turn (the timeout shared among them) before it
// plays against bots. A missing or bad value keeps the default and
// is logged. The room service itself is chosen by the program: the game installs a TCP client, tests
// and the simulator their own; with none installed every game scene plays locally at once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/picture_download.h"
#include "net/client/room_client.h"

namespace game {

inline constexpr double DEFAULT_SILENT_SEAT_MARGIN_SECONDS = 5.0;

struct OnlineSettings {
    static constexpr const char* DEFAULT_HOST = "127.0.0.1";
    static constexpr std::uint16_t DEFAULT_PORT = 7450;
    static constexpr double DEFAULT_CONNECT_SECONDS = 3.0;

    std::string host = DEFAULT_HOST;
    std::uint16_t port = DEFAULT_PORT;
    struct Address {
        std::string host;
        std::uint16_t port = 0;
        bool operator==(const Address&) const = default;
    };
    std::vector<Address> alternatives;  // tried in turn after host:port when it does not answer
    // The attempt is given up after this long (engine time) without reaching the lobby.
    double connectSeconds = DEFAULT_CONNECT_SECONDS;
    double silentSeatMarginSeconds = DEFAULT_SILENT_SEAT_MARGIN_SECONDS;  // see silentSeatMargin()
    // Other players' profile pictures may come from loopback, private, link-local or unspecified
    // addresses (for local tests only; refused by default).
    bool allowLocalPictureAddresses = false;
    // The settings file named the server (SERVER_ADDRESS): the operator's choice, over the player's.
    bool serverGiven = false;
};

struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;
};
// "HOST:PORT" with a port 1 to 65535 and a host of letters, digits, '.', '-' or a bracketed IPv6
// address; nothing otherwise.
std::optional<ServerAddress> parseServerAddress(std::string_view text);
// "ITEM[,ITEM...]", each item read by `parseItem` (std::optional<T> of a std::string_view); empty
// when any item is not one (an empty item included).
template <class T, class ParseItem>
std::vector<T> parseCommaList(std::string_view text, ParseItem parseItem) {
    std::vector<T> out;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(',', at);
        if (end == std::string_view::npos) end = text.size();
        std::optional<T> item = parseItem(text.substr(at, end - at));
        if (!item) return {};
        out.push_back(std::move(*item));
        at = end + 1;
    }
    return out;
}
// "HOST:PORT[,HOST:PORT...]", each as parseServerAddress reads it; empty when any is not.
std::vector<ServerAddress> parseServerList(std::string_view text);
// The first of `servers` becomes the settings' server, the rest its alternatives.
void useServers(OnlineSettings& settings, const std::vector<ServerAddress>& servers);

// The player's own server list (the settings panel), a preference text "HOST:PORT[,HOST:PORT...]";
// unset or empty: the settings' server. A stored text that is no server list is logged once and
// left out.
inline constexpr const char* PREF_KEY_SERVER_ADDRESS = "serverAddress";
std::vector<ServerAddress> storedServers();
// What a player reads when a typed server list is not one.
inline constexpr const char* SERVER_ADDRESS_PROBLEM =
    "Not a server address: write HOST:PORT, e.g. 127.0.0.1:7450";

OnlineSettings parseOnlineSettings(std::string_view json, const std::string& source);
OnlineSettings loadOnlineSettings(const std::filesystem::path& path);

using RoomClientFactory = std::function<std::unique_ptr<trickfour::net::RoomClient>()>;
// Clients of the settings' server, or of the player's stored one (storedServers, read at each
// client made, so a change counts from the next game) unless the settings name the server.
RoomClientFactory tcpRoomClientFactoryWithStoredServer(const OnlineSettings& settings);
// The process-wide factory each game scene asks for its client; empty: no online play.
void setRoomClientFactory(RoomClientFactory factory);
const RoomClientFactory& roomClientFactory();
// The connection bound every game scene uses.
void setConnectSeconds(double seconds);
double connectSeconds();
// How long after a connected member's bid or turn count has run out the room owner bids or plays
// for it ("SILENT_SEAT_MARGIN_SECONDS", default 5): a stuck or hostile device cannot stop the room.
void setSilentSeatMargin(double seconds);
double silentSeatMargin();
// The limits on another player's profile picture (its size in bytes and pixels, the time-outs, the
// redirects). The defaults are engine::PictureLimits'.
void setProfilePictureLimits(const engine::PictureLimits& limits);
const engine::PictureLimits& profilePictureLimits();
// A factory of TCP clients to the settings' server.
RoomClientFactory tcpRoomClientFactory(const OnlineSettings& settings);

}  // namespace game
