/*
 * Turns the text of a JSON settings file into checked server settings, and splits "host:port"
 * texts. The parse starts from a copy of the base settings, refuses keys it does not know,
 * overwrites just the fields the file names, then runs the range and fit checks on the merged
 * result. Problems in a settings file surface as std::runtime_error, whereas a bad address text
 * gives a plain false. No state is shared between calls.
 */
#include "net/server/settings.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

namespace trickfour::net::server {

// Splits at the last colon, so the colons inside a bracketed IPv6 host stay with the host:
// "[::1]:7450" gives "::1" and 7450. On false, host may already have been overwritten, so callers
// must use the outputs only after true.
bool splitHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    // The size test comes first because front() and back() need a non-empty string, and ":7450"
    // leaves the host empty here.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    try {
        std::size_t used = 0;
        unsigned long p = std::stoul(text.substr(colon + 1), &used);
        // stoul stops quietly at the first character it cannot use, so the count must cover the
        // whole rest: "7450x" uses 4 of 5 characters and is refused. The upper bound has to be
        // tested before the cast, which would otherwise wrap 65536 to 0.
        if (used != text.size() - colon - 1 || p > 65535) return false;
        port = static_cast<std::uint16_t>(p);
    } catch (const std::exception&) {
        // stoul throws when there is no number at all or when it does not fit an unsigned long;
        // both become an ordinary false.
        return false;
    }
    return !host.empty();
}

int ServerSettings::resolvedThreads() const {
    // An explicit count is taken as it is; the cap of 8 applies only to the automatic choice.
    if (threads > 0) return threads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound turns that
    // into one loop.
    return std::clamp(cores, 1, 8);
}

void ServerSettings::check() const {
    // The optional listeners' ports have only an upper bound here, since a negative value means
    // the listener is off.
    if (heartbeatMs < 1 || missedHeartbeats < 1 || callsPerSecond <= 0 || callBurst < 1 ||
        maxMembersPerRoom < 1 || limits.maxFrameBytes < 64 || closeGraceMs < 0 || helloTimeoutMs < 1 ||
        maxFailedNamesPerMinute < 0 || metricsPort > 65535 || webSocketPort > 65535 || spinMicros < 0 ||
        spinMicros > 1'000'000 || joinsPerSecondPerAddress <= 0 || joinBurstPerAddress < 1 ||
        summaryIntervalMs < 0 || rejoinGraceMs < 0 || clusterRoomTtlMs < 100 || clusterTicketMs < 100 ||
        clusterTimeoutMs < 10)
        throw std::runtime_error("settings: a value is out of range");
    // The cast is sound only because the test above has already refused member limits below 1; a
    // negative one would become a huge unsigned number.
    if (static_cast<std::size_t>(maxMembersPerRoom) > limits.maxArrayLength)
        throw std::runtime_error(
            "settings: maxMembersPerRoom is more than a member list may carry (maxArrayLength)");
    // A joiner's catch-up (RoomJoined, at most a frame, then every cached call) must fit in half of its
    // output cap, or a room with a full cache would cut every joiner.
    const std::size_t catchUp = maxCachedBytesPerRoom + FRAME_HEADER_BYTES + limits.maxFrameBytes;
    // With the defaults the cache takes 98304 bytes and half the output cap is 131072, leaving
    // 32768 for the frame and its header. The first comparison is needed because the sum is
    // unsigned: an enormous cache size could wrap it to a small number that passes the second.
    if (maxCachedBytesPerRoom > maxUnsentBytes || catchUp > maxUnsentBytes / 2)
        throw std::runtime_error(
            "settings: maxCachedBytesPerRoom plus a frame must fit in half of maxUnsentBytes");
}

namespace {

using nlohmann::json;

// An absent key leaves the field at its base value. A present one replaces it whole, so a list in
// the file does not add to the base list. The library's exception is rethrown with the key's name,
// so the operator sees which entry to correct.
template <class T>
void take(const json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end()) {
        try {
            field = it->get<T>();
        } catch (const json::exception&) {
            throw std::runtime_error(std::string("settings: wrong type for \"") + key + "\"");
        }
    }
}

// Looks only at the object's own keys, so a nested object needs its own call. This makes a
// misspelt key an error instead of a setting that silently keeps its default.
void rejectUnknown(const json& object, std::initializer_list<const char*> known, const char* where) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&key](const char* k) { return key == k; }))
            throw std::runtime_error(std::string("settings: unknown key \"") + key + "\" in " + where);
    }
}

}  // namespace

ServerSettings settingsFromJson(std::string_view text, ServerSettings s) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(std::string("settings: not JSON: ") + e.what());
    }
    // Valid JSON can also be a list or a bare value. In those find() matches no key, so an empty
    // list would otherwise pass as a file that changes nothing.
    if (!root.is_object()) throw std::runtime_error("settings: the file must hold one JSON object");
    // This list and the reads below must change together: a key read but not listed is refused,
    // and one listed but not read would be accepted without effect.
    rejectUnknown(root,
                  {"listenHost",
                   "listenPort",
                   "threads",
                   "metricsHost",
                   "metricsPort",
                   "webSocketHost",
                   "webSocketPort",
                   "allowedOrigins",
                   "limits",
                   "maxConnections",
                   "maxRooms",
                   "maxMembersPerRoom",
                   "maxCachedCallsPerRoom",
                   "maxCachedBytesPerRoom",
                   "maxStoredBytes",
                   "callsPerSecond",
                   "callBurst",
                   "maxUnsentBytes",
                   "heartbeatMs",
                   "missedHeartbeats",
                   "closeGraceMs",
                   "helloTimeoutMs",
                   "maxFailedNamesPerMinute",
                   "spinMicros",
                   "maxConnectionsPerAddress",
                   "maxRoomsPerAddress",
                   "joinsPerSecondPerAddress",
                   "joinBurstPerAddress",
                   "unlimitedAddresses",
                   "versions",
                   "summaryIntervalMs",
                   "rejoinGraceMs",
                   "cluster",
                   "advertise",
                   "advertiseWebSocket",
                   "clusterRoomTtlMs",
                   "clusterTicketMs",
                   "clusterTimeoutMs"},
                  "the settings");
    take(root, "listenHost", s.listenHost);
    take(root, "listenPort", s.listenPort);
    take(root, "threads", s.threads);
    take(root, "metricsHost", s.metricsHost);
    take(root, "metricsPort", s.metricsPort);
    take(root, "webSocketHost", s.webSocketHost);
    take(root, "webSocketPort", s.webSocketPort);
    take(root, "allowedOrigins", s.allowedOrigins);
    take(root, "maxConnections", s.maxConnections);
    take(root, "maxRooms", s.maxRooms);
    take(root, "maxMembersPerRoom", s.maxMembersPerRoom);
    take(root, "maxCachedCallsPerRoom", s.maxCachedCallsPerRoom);
    take(root, "maxCachedBytesPerRoom", s.maxCachedBytesPerRoom);
    take(root, "maxStoredBytes", s.maxStoredBytes);
    take(root, "callsPerSecond", s.callsPerSecond);
    take(root, "callBurst", s.callBurst);
    take(root, "maxUnsentBytes", s.maxUnsentBytes);
    take(root, "heartbeatMs", s.heartbeatMs);
    take(root, "missedHeartbeats", s.missedHeartbeats);
    take(root, "closeGraceMs", s.closeGraceMs);
    take(root, "helloTimeoutMs", s.helloTimeoutMs);
    take(root, "maxFailedNamesPerMinute", s.maxFailedNamesPerMinute);
    take(root, "spinMicros", s.spinMicros);
    take(root, "maxConnectionsPerAddress", s.maxConnectionsPerAddress);
    take(root, "maxRoomsPerAddress", s.maxRoomsPerAddress);
    take(root, "joinsPerSecondPerAddress", s.joinsPerSecondPerAddress);
    take(root, "joinBurstPerAddress", s.joinBurstPerAddress);
    take(root, "unlimitedAddresses", s.unlimitedAddresses);
    take(root, "versions", s.versions);
    take(root, "summaryIntervalMs", s.summaryIntervalMs);
    take(root, "rejoinGraceMs", s.rejoinGraceMs);
    take(root, "cluster", s.cluster);
    take(root, "advertise", s.advertise);
    take(root, "advertiseWebSocket", s.advertiseWebSocket);
    take(root, "clusterRoomTtlMs", s.clusterRoomTtlMs);
    take(root, "clusterTicketMs", s.clusterTicketMs);
    take(root, "clusterTimeoutMs", s.clusterTimeoutMs);
    if (auto it = root.find("limits"); it != root.end()) {
        // Without this test a null here would pass unnoticed, having no keys to refuse and none to
        // read.
        if (!it->is_object()) throw std::runtime_error("settings: \"limits\" must be an object");
        rejectUnknown(*it,
                      {"maxFrameBytes", "maxArgs", "maxNameBytes", "maxTextBytes", "maxBytesLength",
                       "maxArrayLength", "maxProperties"},
                      "\"limits\"");
        take(*it, "maxFrameBytes", s.limits.maxFrameBytes);
        take(*it, "maxArgs", s.limits.maxArgs);
        take(*it, "maxNameBytes", s.limits.maxNameBytes);
        take(*it, "maxTextBytes", s.limits.maxTextBytes);
        take(*it, "maxBytesLength", s.limits.maxBytesLength);
        take(*it, "maxArrayLength", s.limits.maxArrayLength);
        take(*it, "maxProperties", s.limits.maxProperties);
    }
    // Runs last because some rules tie fields together, so the order of keys in the file does not
    // matter. Raising maxCachedBytesPerRoom alone to 200000 fails against the default cap's half
    // of 131072, but can pass when the same file raises maxUnsentBytes too. Values taken from the
    // base are checked as well.
    s.check();
    return s;
}

}  // namespace trickfour::net::server
