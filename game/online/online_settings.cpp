/*
 * Turns settings text and the player's stored server list into OnlineSettings, and keeps the
 * process-wide values that game scenes read. Text passes through parseServerList into
 * parseOnlineSettings, where a key replaces its default after its value has been checked. The TCP
 * factories capture a copy of the settings, so later edits to the caller's object do not reach
 * them. The setters overwrite plain globals, and a reader gets whatever was set last.
 */
#include "game/online/online_settings.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "net/client/tcp_room_client.h"

namespace game {

namespace {
RoomClientFactory gFactory;
double gConnectSeconds = OnlineSettings::DEFAULT_CONNECT_SECONDS;

// Plain ranges keep the answer independent of the locale, and a negative char simply fails them.
bool hostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}
}  // namespace

// Splitting at the last colon leaves the inner colons of an IPv6 host alone: "[::1]:7450" gives
// host "::1" and port 7450. Without brackets, "::1:7450" is refused because the host part still
// holds colons.
std::optional<ServerAddress> parseServerAddress(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    // Refuses "host", ":7450" and "host:". The host.front() below relies on the host not being
    // empty.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
        for (char c : host)
            if (!(hostCharacter(c) || c == ':')) return std::nullopt;
    } else {
        for (char c : host)
            if (!hostCharacter(c)) return std::nullopt;
    }
    unsigned value = 0;
    // from_chars skips no spaces and takes no sign, and it stops at the first non-digit, so
    // "7450x" is caught by comparing end. The range test must come before the narrowing cast, or
    // 65536 would turn into port 0.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
        return std::nullopt;
    return ServerAddress{std::string(host), static_cast<std::uint16_t>(value)};
}

// One bad item empties the whole list: "a:1,,b:2" and "a:1," both give nothing, as does empty
// text. An empty result therefore means there is no list to use.
std::vector<ServerAddress> parseServerList(std::string_view text) {
    return parseCommaList<ServerAddress>(text, parseServerAddress);
}

void useServers(OnlineSettings& settings, const std::vector<ServerAddress>& servers) {
    // An empty list leaves the settings as they were; tcpRoomClientFactoryWithStoredServer counts
    // on this when nothing is stored.
    if (servers.empty()) return;
    settings.host = servers.front().host;
    settings.port = servers.front().port;
    // Without the clear, alternatives of the former server would stay in the list. From A, B, C
    // the host becomes A and the alternatives B and C.
    settings.alternatives.clear();
    for (std::size_t i = 1; i < servers.size(); ++i)
        settings.alternatives.push_back({servers[i].host, servers[i].port});
}

OnlineSettings parseOnlineSettings(std::string_view json, const std::string& source) {
    OnlineSettings s;
    // With exceptions off, broken JSON comes back as a discarded value, which the next test turns
    // into the defaults. After that each key is judged alone, so one bad value does not cost the
    // others.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::logWarn(source + " is not a JSON object; the room server stays at the default address");
        return s;
    }
    if (auto it = doc.find("SERVER_ADDRESS"); it != doc.end()) {
        auto servers = it->is_string() ? parseServerList(it->get_ref<const std::string&>())
                                       : std::vector<ServerAddress>{};
        if (!servers.empty()) {
            useServers(s, servers);
            // Set only for a list that parsed. After a bad SERVER_ADDRESS the player's stored list
            // can still take effect.
            s.serverGiven = true;
        } else
            engine::logWarn(source + ": \"SERVER_ADDRESS\" is not HOST:PORT[,HOST:PORT...]; using " + s.host +
                            ":" + std::to_string(s.port));
    }
    if (auto it = doc.find("CONNECT_TIMEOUT_SECONDS"); it != doc.end()) {
        // is_number comes first because get<double> throws on a string or an object. Zero is
        // refused here, while the seat margin below accepts it.
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 60)
            s.connectSeconds = it->get<double>();
        else
            engine::logWarn(source +
                            ": \"CONNECT_TIMEOUT_SECONDS\" is not a number of seconds from 0 to 60; using " +
                            engine::secondsText(s.connectSeconds));
    }
    if (auto it = doc.find("SILENT_SEAT_MARGIN_SECONDS"); it != doc.end()) {
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 600)
            s.silentSeatMarginSeconds = it->get<double>();
        else
            engine::logWarn(
                source + ": \"SILENT_SEAT_MARGIN_SECONDS\" is not a number of seconds from 0 to 600; using " +
                std::to_string(s.silentSeatMarginSeconds));
    }
    if (auto it = doc.find("ALLOW_LOCAL_PICTURE_ADDRESSES"); it != doc.end()) {
        if (it->is_boolean())
            s.allowLocalPictureAddresses = it->get<bool>();
        else
            engine::logWarn(source + ": \"ALLOW_LOCAL_PICTURE_ADDRESSES\" is not true or false; using false");
    }
    return s;
}

OnlineSettings loadOnlineSettings(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing file, or an error while checking for it, gives the defaults without a log line. A
    // file that exists but yields no text reaches the parser and is logged there.
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parseOnlineSettings(text.str(), path.string());
}

void setRoomClientFactory(RoomClientFactory factory) {
    gFactory = std::move(factory);
}

const RoomClientFactory& roomClientFactory() {
    return gFactory;
}

void setConnectSeconds(double seconds) {
    gConnectSeconds = seconds;
}

double connectSeconds() {
    return gConnectSeconds;
}

namespace {
double gSilentSeatMargin = DEFAULT_SILENT_SEAT_MARGIN_SECONDS;
}  // namespace

void setSilentSeatMargin(double seconds) {
    gSilentSeatMargin = seconds;
}

double silentSeatMargin() {
    return gSilentSeatMargin;
}

namespace {
engine::PictureLimits& pictureLimits() {
    static engine::PictureLimits limits;
    return limits;
}
}  // namespace

void setProfilePictureLimits(const engine::PictureLimits& limits) {
    pictureLimits() = limits;
}

const engine::PictureLimits& profilePictureLimits() {
    return pictureLimits();
}

RoomClientFactory tcpRoomClientFactory(const OnlineSettings& settings) {
    return [settings]() -> std::unique_ptr<trickfour::net::RoomClient> {
        trickfour::net::TcpClientSettings tcp;
        tcp.host = settings.host;
        tcp.port = settings.port;
        // Each alternative also shortens the time per server: 3 seconds with two alternatives is
        // 3000 / 3 = 1000 ms each.
        for (const auto& a : settings.alternatives) tcp.alternatives.emplace_back(a.host, a.port);
        // The game's bound is for the whole attempt: each server tried has its share of it.
        tcp.connectTimeoutMs = static_cast<int>(settings.connectSeconds * 1000 /
                                                static_cast<double>(1 + settings.alternatives.size()));
        // The desktop loop sleeps while nothing is due: each message from the service wakes it.
        tcp.onIncoming = engine::platform().waker();
        return std::make_unique<trickfour::net::TcpRoomClient>(tcp);
    };
}

std::vector<ServerAddress> storedServers() {
    const std::string text = engine::prefs().getString(PREF_KEY_SERVER_ADDRESS, "");
    if (text.empty()) return {};
    std::vector<ServerAddress> servers = parseServerList(text);
    static std::string warned;  // one line per damaged value, not one per game
    // Only the last damaged text is remembered, so a different damaged text is logged again.
    if (servers.empty() && warned != text) {
        warned = text;
        engine::logWarn(std::string("The stored \"") + PREF_KEY_SERVER_ADDRESS +
                        "\" is not HOST:PORT[,HOST:PORT...]; using the default server");
    }
    return servers;
}

RoomClientFactory tcpRoomClientFactoryWithStoredServer(const OnlineSettings& settings) {
    if (settings.serverGiven) return tcpRoomClientFactory(settings);
    return [settings]() {
        OnlineSettings chosen = settings;
        useServers(chosen, storedServers());  // none stored: the settings' own
        // Builds a factory for this one call and runs it at once, so the chosen servers live no
        // longer than the making of this client.
        return tcpRoomClientFactory(chosen)();
    };
}

}  // namespace game
