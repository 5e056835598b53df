#include "apps/trickfour-sim/online_run.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "apps/trickfour-sim/online_room.h"
#include "apps/trickfour-sim/simulator.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/match/game_play_script.h"
#include "game/online/online_match.h"

namespace sim {

OnlineSummary runOnline(const OnlineOptions& options) {
    OnlineSummary summary;
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::resources().setAssetFolder(std::nullopt);
    engine::random().seed(options.seed);
    // Over the hub the whole room plays in this process: the owner's card orders and the room names
    // follow the seed too, so a run replays. Over a server the wall clock sets the timing anyway.
    if (options.servers.empty()) game::OnlineMatch::seedDraws(options.seed);
    std::mt19937_64 faults(options.seed ^ 0x5eedf417ULL);

    GroupSettings settings;
    settings.devices = options.devices;
    settings.latencySeconds = options.latencyMs / 1000.0;
    settings.fastHuman = options.fastHuman;
    settings.servers = options.servers;
    settings.speed = options.speed;
    if (options.ads)
        for (int i = 0; i < options.devices; ++i) {
            game::AdsSettings ads =
                simulatedAdSettings(options.adFaults, options.seed + static_cast<std::uint64_t>(i));
            ads.onlineDealInterstitial = true;
            settings.ads.push_back(ads);
        }
    DeviceGroup group(settings);
    std::vector<std::unique_ptr<std::ostringstream>> traces;
    for (int i = 0; i < group.size(); ++i) {
        traces.push_back(std::make_unique<std::ostringstream>());
        group.device(i).setTrace(traces.back().get());
    }

    // A game of five deals takes about ten minutes of table time; two hours means it is stuck.
    constexpr double MAX_GAME_SECONDS = 2 * 3600;
    const auto started = std::chrono::steady_clock::now();
    for (int g = 1; g <= options.games; ++g) {
        for (int i = 0; i < group.size(); ++i) {
            group.device(i).stopped = false;
            group.device(i).setGame(g);
        }
        group.startGame();
        // Leaves: at each deal seen by the first device still running, maybe one device goes, at a
        // random moment of that deal.
        int dealsSeen = 0;
        double leaveAt = -1;
        int leaver = -1;
        bool leaverDrops = false;
        auto watch = [&] {
            int deals = 0;
            for (int i = 0; i < group.size(); ++i)
                if (!group.device(i).stopped) deals = std::max(deals, group.device(i).deals());
            if (deals > dealsSeen) {
                dealsSeen = deals;
                std::uniform_real_distribution<double> chance(0, 1);
                if (leaveAt < 0 && chance(faults) < options.leaveRate) {
                    leaver = static_cast<int>(faults() % static_cast<std::uint64_t>(group.size()));
                    leaverDrops = faults() % 2 == 1;
                    leaveAt = group.now() + 5 + chance(faults) * 60;
                }
            }
            if (leaveAt >= 0 && group.now() >= leaveAt) {
                leaveAt = -1;
                if (leaverDrops) {
                    group.drop(leaver);
                    ++summary.drops;
                } else {
                    group.leave(leaver);
                    ++summary.leaves;
                }
            }
            return group.allGamesOver();
        };
        if (!group.runUntil(watch, MAX_GAME_SECONDS)) {
            summary.failure = "game " + std::to_string(g) + " did not end";
            break;
        }
        for (int i = 0; i < group.size(); ++i)
            if (!group.device(i).failure().empty()) {
                summary.failure = "game " + std::to_string(g) + ", device " + std::to_string(i) + ": " +
                                  group.device(i).failure();
                break;
            }
        if (!summary.ok()) break;
        ++summary.games;
        if (options.progress) options.progress(g);
    }
    for (int i = 0; i < group.size(); ++i) summary.deals += group.device(i).deals();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (!options.traceDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.traceDir, ec);
        for (int i = 0; i < group.size(); ++i) {
            const auto member = group.device(i).firstMember();
            const std::string name = member ? std::to_string(member) : "local-" + std::to_string(i);
            std::ofstream out(std::filesystem::path(options.traceDir) / (name + ".jsonl"), std::ios::binary);
            out << traces[static_cast<std::size_t>(i)]->str();
            if (!out) summary.failure = "cannot write the trace of device " + std::to_string(i);
        }
    }
    return summary;
}

}  // namespace sim
