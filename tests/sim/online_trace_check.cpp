#include "online_trace_check.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace sim_check {

namespace {

using nlohmann::json;

// One device's room events of one game, in members instead of seats.
struct Game {
    std::vector<std::string> events;
};

std::vector<Game> readDevice(const std::string& text, std::string& error) {
    std::vector<Game> games;
    std::istringstream in(text);
    std::string line;
    std::vector<int> members;  // by seat, for the game under way
    bool online = false;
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
            online = true;
            continue;
        }
        if (kind == "bots") online = false;
        if (!online || games.empty()) continue;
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

}  // namespace

std::string checkOnlineTraces(const std::vector<std::string>& traces) {
    std::vector<std::vector<Game>> devices;
    for (std::size_t d = 0; d < traces.size(); ++d) {
        std::string error;
        devices.push_back(readDevice(traces[d], error));
        if (!error.empty()) return "device " + std::to_string(d) + ": " + error;
    }
    if (devices.empty()) return "no traces";
    const std::size_t games = devices[0].size();
    for (std::size_t d = 1; d < devices.size(); ++d)
        if (devices[d].size() != games)
            return "device " + std::to_string(d) + " sat in " + std::to_string(devices[d].size()) +
                   " rooms, device 0 in " + std::to_string(games);
    for (std::size_t g = 0; g < games; ++g) {
        // Every device's events must be a prefix of the longest one's (a device that went on alone
        // stops seeing the room there).
        std::size_t longest = 0;
        for (std::size_t d = 1; d < devices.size(); ++d)
            if (devices[d][g].events.size() > devices[longest][g].events.size()) longest = d;
        const auto& ref = devices[longest][g].events;
        for (std::size_t d = 0; d < devices.size(); ++d) {
            const auto& mine = devices[d][g].events;
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (mine[i] != ref[i])
                    return "game " + std::to_string(g + 1) + ", event " + std::to_string(i + 1) +
                           ": device " + std::to_string(d) + " saw \"" + mine[i].substr(0, 120) +
                           "\", device " + std::to_string(longest) + " \"" + ref[i].substr(0, 120) + "\"";
        }
    }
    return {};
}

}  // namespace sim_check
