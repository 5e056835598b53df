#include "online_trace_check.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace sim_check {

namespace {

using nlohmann::json;

// One device's room events of one game, in members instead of seats.
struct Game {
    std::vector<std::string> events;
    int self = 0;            // the member whose device wrote it
    std::set<int> leftSeen;  // members this device saw leave the room
    // A private table's next game after this one: who is in ("again"), when this device saw it.
    std::optional<std::vector<int>> again;
    bool freshRoom = false;  // this device joined a room ("room") before the game's seating
};

std::vector<Game> readDevice(const std::string& text, std::string& error) {
    std::vector<Game> games;
    std::istringstream in(text);
    std::string line;
    std::vector<int> members;  // by seat, for the game under way
    bool online = false;
    bool roomSince = false;  // a "room" line since the last seating
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        json ev = json::parse(line, nullptr, false);
        if (ev.is_discarded() || !ev.contains("ev")) {
            error = "a line that is not an event: " + line;
            return {};
        }
        const std::string kind = ev["ev"];
        if (kind == "seats") {
            members = ev["members"].get<std::vector<int>>();
            if (members.size() != 4) {
                error = "a seats line without four members";
                return {};
            }
            games.emplace_back();
            games.back().self = members[0];
            games.back().freshRoom = roomSince;
            roomSince = false;
            online = true;
            continue;
        }
        if (kind == "room") roomSince = true;
        // After a table's game: the presses of "Play again" and the next game's people, in the room's
        // order on every device.
        if ((kind == "rematch" || kind == "again") && !games.empty()) {
            if (kind == "rematch") {
                games.back().events.push_back("rematch " + ev["member"].dump());
            } else {
                games.back().again = ev["members"].get<std::vector<int>>();
                games.back().events.push_back("again " + ev["members"].dump());
            }
            continue;
        }
        // The room's game ends with the hand-over to bots, with the game's end, or where this device
        // went on alone (its connection dropped: a "local" line, and no hand-over): what follows until
        // the next "seats" line is this device's own.
        if (kind == "bots" || kind == "game" || kind == "local") online = false;
        if (!online || games.empty()) continue;
        if (kind == "left") {
            if (ev.contains("member") && ev["member"].is_number_integer())
                games.back().leftSeen.insert(ev["member"].get<int>());
            continue;
        }
        auto member = [&](const char* key) { return std::to_string(members.at(ev[key].get<std::size_t>())); };
        std::string e;
        if (kind == "deal") {
            // Each member's hand, listed by member number so every device writes the same line.
            std::map<int, std::vector<std::string>> hands;
            for (std::size_t s = 0; s < 4; ++s)
                hands[members[s]] = ev["hands"][s].get<std::vector<std::string>>();
            e = "deal " + std::to_string(ev["deal"].get<int>());
            for (auto& [m, h] : hands) {
                e += " " + std::to_string(m) + ":";
                for (auto& c : h) e += c + ",";
            }
        } else if (kind == "bid") {
            e = "bid " + member("seat") + " " + std::to_string(ev["bid"].get<int>());
        } else if (kind == "play") {
            e = "play " + member("seat") + " " + ev["card"].get<std::string>();
        } else if (kind == "trick") {
            e = "trick " + member("winner");
        } else if (kind == "score") {
            e = "score " + member("seat") + " " + std::to_string(ev["bid"].get<int>()) + " " +
                std::to_string(ev["tricks"].get<int>()) + " " + ev["score"].dump();
        } else {
            continue;  // left, owner, game: not the same on every device
        }
        games.back().events.push_back(e);
    }
    // The four bids of a deal arrive in a different order on each device (each runs its own at once),
    // and the scores are listed in seat order: within a run of bids or of scores only the set counts.
    for (Game& g : games) {
        auto& ev = g.events;
        for (std::size_t i = 0; i < ev.size();) {
            std::string kind = ev[i].substr(0, ev[i].find(' '));
            std::size_t j = i;
            while (j < ev.size() && ev[j].substr(0, ev[j].find(' ')) == kind) ++j;
            if (kind == "bid" || kind == "score")
                std::sort(ev.begin() + static_cast<long>(i), ev.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return games;
}

std::string kindOf(const std::string& event) {
    return event.substr(0, event.find(' '));
}

// The end of the run of events of one kind that starts at `i`.
std::size_t runEnd(const std::vector<std::string>& ev, std::size_t i) {
    const std::string kind = kindOf(ev[i]);
    while (i < ev.size() && kindOf(ev[i]) == kind) ++i;
    return i;
}

// The member an event names ("bid 3 5" -> 3).
int memberOf(const std::string& event) {
    const std::size_t from = event.find(' ');
    return from == std::string::npos ? 0 : std::atoi(event.c_str() + from + 1);
}

// A device that went on alone in the middle of a run of bids or scores (kept sorted) saw only part
// of it: true when `mine` differs from `ref` first at `i`, inside its own last run, and that run's
// events are all in the reference's run at the same place. Its own bid, run at once here, may have
// gone down with its connection: when the reference saw it leave, the room may show another bid
// for it (the owner's, at the bid count's end) or none.
bool partOfLastRun(const Game& mineGame, const Game& refGame, std::size_t i) {
    const auto& mine = mineGame.events;
    const auto& ref = refGame.events;
    const bool ownMayBeLost = refGame.leftSeen.count(mineGame.self) > 0;
    const std::string kind = kindOf(mine[i]);
    if ((kind != "bid" && kind != "score") || kindOf(ref[i]) != kind) return false;
    std::size_t start = i;
    while (start > 0 && kindOf(mine[start - 1]) == kind) --start;
    if (runEnd(mine, start) != mine.size() || kindOf(ref[start]) != kind) return false;
    std::vector<std::string> theirs(ref.begin() + static_cast<long>(start),
                                    ref.begin() + static_cast<long>(runEnd(ref, start)));
    for (std::size_t k = start; k < mine.size(); ++k) {
        auto at = std::find(theirs.begin(), theirs.end(), mine[k]);
        if (at != theirs.end()) {
            theirs.erase(at);
            continue;
        }
        if (!(ownMayBeLost && kindOf(mine[k]) == "bid" && memberOf(mine[k]) == mineGame.self)) return false;
    }
    return true;
}

// The devices sit in the same number of rooms, except at a private table whose next game takes
// only the people who pressed "Play again": a device plays a next game exactly when the "again" line
// after its game names it, and that game is in the same room (no "room" line before its seating).
std::string checkNextGamesAtTable(const std::vector<std::vector<Game>>& devices) {
    std::size_t games = 0;
    for (const auto& device : devices) games = std::max(games, device.size());
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const auto& mine = devices[d];
        const std::string who = "device " + std::to_string(d);
        for (std::size_t g = 0; g + 1 < mine.size(); ++g) {
            const Game& game = mine[g];
            const bool named = game.again && std::find(game.again->begin(), game.again->end(), game.self) !=
                                                 game.again->end();
            if (game.again && !named)
                return who + " played on after game " + std::to_string(g + 1) +
                       ", whose next game was not its";
            if (named && mine[g + 1].freshRoom)
                return who + "'s game " + std::to_string(g + 2) + " at the table was in another room";
        }
        if (mine.size() == games) continue;
        // Out of the next game: some device that played it saw who was in, and not this one.
        bool out = false;
        for (const auto& other : devices)
            if (!mine.empty() && other.size() > mine.size()) {
                const Game& last = other[mine.size() - 1];
                out = out || (last.again && std::find(last.again->begin(), last.again->end(),
                                                      mine.back().self) == last.again->end());
            }
        if (!out)
            return who + " sat in " + std::to_string(mine.size()) + " rooms, another device in " +
                   std::to_string(games);
    }
    return {};
}

}  // namespace

std::string checkOnlineTraces(const std::vector<std::string>& traces) {
    std::vector<std::vector<Game>> devices;
    for (std::size_t d = 0; d < traces.size(); ++d) {
        std::string error;
        devices.push_back(readDevice(traces[d], error));
        if (!error.empty()) return "device " + std::to_string(d) + ": " + error;
    }
    if (devices.empty()) return "no traces";
    if (auto why = checkNextGamesAtTable(devices); !why.empty()) return why;
    std::size_t games = 0;
    for (const auto& device : devices) games = std::max(games, device.size());
    for (std::size_t g = 0; g < games; ++g) {
        // Every device's events must be a prefix of the longest one's (a device that went on alone
        // stops seeing the room there). A device out of a table's next game has none.
        std::size_t longest = devices.size();
        for (std::size_t d = 0; d < devices.size(); ++d)
            if (devices[d].size() > g && (longest == devices.size() ||
                                          devices[d][g].events.size() > devices[longest][g].events.size()))
                longest = d;
        const auto& ref = devices[longest][g].events;
        for (std::size_t d = 0; d < devices.size(); ++d) {
            if (devices[d].size() <= g) continue;
            const auto& mine = devices[d][g].events;
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (mine[i] != ref[i]) {
                    if (partOfLastRun(devices[d][g], devices[longest][g], i)) break;
                    return "game " + std::to_string(g + 1) + ", event " + std::to_string(i + 1) +
                           ": device " + std::to_string(d) + " saw \"" + mine[i].substr(0, 120) +
                           "\", device " + std::to_string(longest) + " \"" + ref[i].substr(0, 120) + "\"";
                }
        }
    }
    return {};
}

namespace {

// One device's events, parsed; an error names the device and the line that is not an event.
std::vector<json> readEvents(const std::string& text, std::size_t device, std::string& error) {
    std::vector<json> events;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json ev = json::parse(line, nullptr, false);
        if (ev.is_discarded() || !ev.is_object() || !ev.contains("ev") || !ev["ev"].is_string()) {
            error =
                "device " + std::to_string(device) + ": a line that is not an event: " + line.substr(0, 120);
            return {};
        }
        events.push_back(std::move(ev));
    }
    return events;
}

bool readAll(const std::vector<std::string>& traces, std::vector<std::vector<json>>& out,
             std::string& error) {
    for (std::size_t d = 0; d < traces.size(); ++d) {
        out.push_back(readEvents(traces[d], d, error));
        if (!error.empty()) return false;
    }
    if (out.empty()) error = "no traces";
    return error.empty();
}

bool isEvent(const json& ev, const char* kind) {
    return ev["ev"] == kind;
}

// Events of one game in a device's trace: from a "seats" line to the next one.
std::vector<std::vector<json>> seatedGames(const std::vector<json>& events) {
    std::vector<std::vector<json>> games;
    for (const json& ev : events) {
        if (isEvent(ev, "seats")) games.emplace_back();
        if (!games.empty()) games.back().push_back(ev);
    }
    return games;
}

std::string deviceText(std::size_t d) {
    return "device " + std::to_string(d);
}

// The four distinct members of a seats line, or nothing.
std::optional<std::vector<int>> seatMembers(const json& seats) {
    if (!seats.contains("members") || !seats["members"].is_array() || seats["members"].size() != 4)
        return std::nullopt;
    std::vector<int> members;
    for (const json& m : seats["members"]) {
        if (!m.is_number_integer()) return std::nullopt;
        members.push_back(m.get<int>());
    }
    std::vector<int> sorted = members;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
    return members;
}

std::optional<double> timeOf(const json& ev) {
    if (!ev.contains("t") || !ev["t"].is_number()) return std::nullopt;
    return ev["t"].get<double>();
}

std::optional<int> numberOf(const json& ev, const char* key) {
    if (!ev.contains(key) || !ev[key].is_number_integer()) return std::nullopt;
    return ev[key].get<int>();
}

}  // namespace

std::string checkSeatedEveryGame(const std::vector<std::string>& traces, int games) {
    std::vector<std::vector<json>> devices;
    std::string error;
    if (!readAll(traces, devices, error)) return error;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const auto seated = seatedGames(devices[d]).size();
        if (seated != static_cast<std::size_t>(games))
            return deviceText(d) + " sat in " + std::to_string(seated) + " rooms, not " +
                   std::to_string(games);
    }
    return {};
}

std::string checkWholeGames(const std::vector<std::string>& traces) {
    std::vector<std::vector<json>> devices;
    std::string error;
    if (!readAll(traces, devices, error)) return error;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const auto games = seatedGames(devices[d]);
        if (games.empty()) return deviceText(d) + " never sat in a room";
        for (std::size_t g = 0; g < games.size(); ++g) {
            const std::string where = deviceText(d) + ", game " + std::to_string(g + 1);
            int deals = 0;
            bool ended = false;
            for (const json& ev : games[g]) {
                if (ended) break;  // what follows the game's end is not the room's
                for (const char* alone : {"left", "owner", "bots", "local"})
                    if (isEvent(ev, alone)) return where + ": a \"" + alone + "\" line in the room's game";
                if (isEvent(ev, "deal")) {
                    ++deals;
                    if (numberOf(ev, "deal") != deals)
                        return where + ": deal " + std::to_string(deals) + " missing";
                }
                if (isEvent(ev, "game")) ended = true;
            }
            if (!ended || deals != 5)
                return where + ": " + std::to_string(deals) + " deals" +
                       (ended ? "" : " and no end of the game");
        }
    }
    return checkOnlineTraces(traces);
}

std::string checkSeatingOrder(const std::vector<std::string>& traces) {
    std::vector<std::vector<json>> devices;
    std::string error;
    if (!readAll(traces, devices, error)) return error;
    std::vector<std::vector<std::vector<json>>> games;
    for (const auto& events : devices) games.push_back(seatedGames(events));
    for (std::size_t d = 0; d < devices.size(); ++d)
        if (games[d].size() != games[0].size() || games[d].empty())
            return deviceText(d) + " sat in " + std::to_string(games[d].size()) + " rooms, device 0 in " +
                   std::to_string(games[0].size());
    for (std::size_t g = 0; g < games[0].size(); ++g) {
        const std::string game = "game " + std::to_string(g + 1) + ": ";
        // Each device's seats; in the first game also the member it is (its last "room" line before).
        std::vector<std::vector<int>> seats;
        std::optional<int> owner;
        for (std::size_t d = 0; d < devices.size(); ++d) {
            const json& line = games[d][g].front();
            auto members = seatMembers(line);
            if (!members) return game + deviceText(d) + " has no four different members at its seats";
            if (g == 0) {
                std::optional<int> self;
                for (const json& ev : devices[d]) {
                    if (isEvent(ev, "seats")) break;
                    if (isEvent(ev, "room")) self = numberOf(ev, "member");
                }
                if (self && *self != (*members)[0])
                    return game + deviceText(d) + " is member " + std::to_string(*self) + " but seats " +
                           std::to_string((*members)[0]) + " at 0";
            }
            auto o = numberOf(line, "owner");
            if (!o || (owner && *o != *owner)) return game + deviceText(d) + " names another owner";
            owner = o;
            seats.push_back(*members);
        }
        // The owner's device: its seats are the owner's list from the owner on.
        std::vector<int> list;
        for (const auto& s : seats)
            if (s[0] == *owner) list = s;
        if (list.empty()) return game + "no device is the owner " + std::to_string(*owner);
        if (!std::is_sorted(list.begin(), list.end()))
            return game + "the owner's list is not the joining order (the owner first)";
        for (std::size_t d = 0; d < seats.size(); ++d) {
            const auto at = std::find(list.begin(), list.end(), seats[d][0]) - list.begin();
            for (std::size_t s = 0; s < 4; ++s) {
                const int expected = list[static_cast<std::size_t>(at + static_cast<long>(s)) % 4];
                if (seats[d][s] != expected)
                    return game + deviceText(d) + " seats " + std::to_string(seats[d][s]) + " at " +
                           std::to_string(s) + ", the owner's order gives " + std::to_string(expected);
            }
        }
    }
    return {};
}

std::string checkNextGamesInTheSameRoom(const std::vector<std::string>& traces) {
    std::vector<std::vector<json>> devices;
    std::string error;
    if (!readAll(traces, devices, error)) return error;
    int nextGames = 0;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        int seatings = 0;
        bool newRoom = false;
        std::optional<std::vector<int>> again;
        for (const json& ev : devices[d]) {
            if (isEvent(ev, "room")) newRoom = true;
            if (isEvent(ev, "again") && ev.contains("members") && ev["members"].is_array())
                again = ev["members"].get<std::vector<int>>();
            if (!isEvent(ev, "seats")) continue;
            const auto members = seatMembers(ev);
            if (!members) return deviceText(d) + ": a seats line without four members";
            if (++seatings > 1) {
                const std::string where = deviceText(d) + ", game " + std::to_string(seatings);
                if (!again || std::find(again->begin(), again->end(), (*members)[0]) == again->end())
                    return where + ": no \"again\" line naming it before its seating";
                if (newRoom) return where + ": in another room";
                ++nextGames;
            }
            newRoom = false;
            again.reset();
        }
    }
    if (nextGames == 0) return "no device sat at the table's next game";
    return {};
}

std::string checkFallBack(const std::vector<std::string>& traces, double waitSeconds) {
    constexpr double FRAME = 0.05;  // a few fixed frames of the engine clock
    std::vector<std::vector<json>> devices;
    std::string error;
    if (!readAll(traces, devices, error)) return error;
    struct Wait {
        int member = 0, owner = 0;
        double joined = 0, alone = 0;
    };
    std::vector<Wait> waits;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        Wait w;
        bool inRoom = false, local = false, firstDeal = false;
        for (const json& ev : devices[d]) {
            if (isEvent(ev, "seats")) return deviceText(d) + " was seated";
            if (!inRoom && isEvent(ev, "room")) {
                auto member = numberOf(ev, "member");
                auto owner = numberOf(ev, "owner");
                auto t = timeOf(ev);
                if (!member || !owner || !t)
                    return deviceText(d) + ": a room line without member, owner or time";
                w = Wait{*member, *owner, *t, 0};
                inRoom = true;
            } else if (inRoom && !local && isEvent(ev, "local")) {
                auto t = timeOf(ev);
                if (!t) return deviceText(d) + ": a local line without a time";
                w.alone = *t;
                local = true;
            } else if (isEvent(ev, "deal") && !firstDeal) {
                if (!local) return deviceText(d) + " dealt before it went on alone";
                if (numberOf(ev, "deal") != 1)
                    return deviceText(d) + "'s local game does not start at deal 1";
                firstDeal = true;
            }
        }
        if (!inRoom) return deviceText(d) + " was never in a room";
        if (!local) return deviceText(d) + " never went on alone";
        if (!firstDeal) return deviceText(d) + " dealt no local game";
        waits.push_back(w);
    }
    const Wait* owner = nullptr;
    for (const Wait& w : waits) {
        if (w.owner != waits[0].owner) return "the devices were not in one room";
        if (w.member == w.owner) owner = &w;
    }
    if (!owner) return "no device owned the room";
    char text[200];
    if (std::abs(owner->alone - owner->joined - waitSeconds) > FRAME) {
        std::snprintf(text, sizeof text, "the owner went on alone %.3f s after making its room, not %.3f s",
                      owner->alone - owner->joined, waitSeconds);
        return text;
    }
    for (std::size_t d = 0; d < waits.size(); ++d) {
        const Wait& w = waits[d];
        if (&w == owner) continue;
        // The owner's count ends a joiner's wait within a second before the owner's end (later only by
        // what the count took to arrive); the joiner's own bound ends it at the latest.
        const double after = w.alone - owner->alone;
        if (after < -1 - FRAME) {
            std::snprintf(text, sizeof text, "%s went on alone %.3f s before the owner",
                          deviceText(d).c_str(), -after);
            return text;
        }
        if (w.alone - w.joined > waitSeconds + FRAME) {
            std::snprintf(text, sizeof text, "%s waited %.3f s from its join", deviceText(d).c_str(),
                          w.alone - w.joined);
            return text;
        }
    }
    return {};
}

}  // namespace sim_check
