#include "apps/trickfour-sim/online_run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "apps/trickfour-sim/online_room.h"
#include "apps/trickfour-sim/simulator.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/match/game_play_script.h"
#include "game/online/online_match.h"

namespace sim {

namespace {

// The owner's delayed steps a leaving owner may leave pending.
constexpr const char* OWNER_STEPS[] = {"invokeTakeTheTrick", "invokeNewTrick", "invokeNewRound",
                                       "invokeNewDeal"};

// The device that owns the room of the running online game, or -1.
int ownerDevice(DeviceGroup& group) {
    for (int i = 0; i < group.size(); ++i) {
        Device& d = group.device(i);
        if (d.stopped || !d.online() || d.online()->stage() != game::OnlineMatch::Stage::Seated) continue;
        if (d.online()->roomOwner() == d.online()->localMember()) return i;
    }
    return -1;
}

// Each device's log lines in its own file: a line goes to the device whose world is running.
class DeviceLogs {
public:
    DeviceLogs(DeviceGroup& group, const std::string& dir) {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        for (int i = 0; i < group.size(); ++i)
            mFiles.emplace(&group.device(i).world(), std::ofstream(std::filesystem::path(dir) /
                                                                   ("device-" + std::to_string(i) + ".log")));
        mCapture = std::make_unique<engine::LogCapture>([this](const std::string& line) {
            engine::World* world = engine::currentWorldOrNull();
            auto it = mFiles.find(world);
            if (it == mFiles.end()) return;
            char time[32];
            std::snprintf(time, sizeof time, "%.3f ", world->now());
            it->second << time << line << "\n";
        });
    }
    void flush() {
        for (auto& [world, file] : mFiles) file.flush();
    }

private:
    std::map<const engine::World*, std::ofstream> mFiles;
    std::unique_ptr<engine::LogCapture> mCapture;
};

}  // namespace

OnlineSummary runOnline(const OnlineOptions& options) {
    OnlineSummary summary;
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::resources().setAssetFolder(std::nullopt);
    std::mt19937_64 faults(options.seed ^ 0x5eedf417ULL);

    GroupSettings settings;
    // Over the hub the whole room plays in this process and its worlds follow the seed, so a run
    // replays. Over a server the wall clock sets the timing anyway, and the worlds are seeded anew
    // each run: two runs with one seed against one server must not make rooms of the same name.
    settings.seed = options.servers.empty() ? options.seed : options.seed ^ std::random_device{}();
    // At a private table started with fewer people, the devices are those people.
    settings.devices = options.table && options.startWith > 0 ? std::min(options.startWith, options.devices)
                                                              : options.devices;
    if (options.latencyMs.size() == 1) settings.latencySeconds = options.latencyMs[0] / 1000.0;
    if (options.latencyMs.size() > 1)
        for (double ms : options.latencyMs) settings.deviceLatencies.push_back(ms / 1000.0);
    settings.jitterSeconds = options.jitterMs / 1000.0;
    settings.jitterSeed = options.seed ^ 0x717e3d1a5ULL;
    settings.fastHuman = options.fastHuman;
    settings.servers = options.servers;
    settings.speed = options.speed;
    settings.table = options.table;
    settings.startWith = options.startWith;
    settings.rematch = options.table && options.rematch;
    if (settings.rematch) {
        std::mt19937_64 presses(options.seed ^ 0x2e3a7c4ULL);
        std::uniform_real_distribution<double> chance(0, 1);
        for (int i = 0; i < settings.devices; ++i) {
            const bool pressing = chance(presses) < options.rematchRate;
            const double after = 0.5 + chance(presses) * 19.5;
            settings.rematchPressAfter.push_back(pressing ? after : -1);
        }
    }
    if (options.ads)
        for (int i = 0; i < options.devices; ++i) {
            game::AdsSettings ads = simulatedAdSettings(options.adFaults);
            ads.onlineDealInterstitial = true;
            settings.ads.push_back(ads);
        }
    DeviceGroup group(settings);
    // Traces go to their files as they are written (named after the device's member at the end).
    std::vector<std::ofstream> traces(static_cast<std::size_t>(group.size()));
    auto traceFile = [&](int i) {
        return std::filesystem::path(options.traceDir) / ("device-" + std::to_string(i) + ".jsonl");
    };
    if (!options.traceDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.traceDir, ec);
        for (int i = 0; i < group.size(); ++i) {
            traces[static_cast<std::size_t>(i)].open(traceFile(i), std::ios::binary);
            group.device(i).setTrace(&traces[static_cast<std::size_t>(i)]);
        }
    }
    DeviceLogs logs(group, options.logDir);
    auto flush = [&] {
        for (auto& t : traces) t.flush();
        logs.flush();
    };

    // A game of five deals takes about ten minutes of table time; two hours means it is stuck.
    constexpr double MAX_GAME_SECONDS = 2 * 3600;
    const auto started = std::chrono::steady_clock::now();
    for (int g = 1; g <= options.games; ++g) {
        // A table's next game follows from the presses on the last one's result boards.
        const bool nextAtTable = settings.rematch && g > 1;
        for (int i = 0; i < group.size(); ++i) {
            if (!nextAtTable) group.device(i).stopped = false;
            group.device(i).setGame(g);
        }
        if (!nextAtTable) group.startGame();
        // Leaves: at each deal seen by the first device still running, maybe one device goes, at a
        // random moment of that deal.
        int dealsSeen = 0;
        double leaveAt = -1;
        int leaver = -1;
        bool leaverDrops = false;
        const char* ownerStep = nullptr;  // with ownerLeaves: the step the owner leaves pending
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
                    ownerStep = OWNER_STEPS[faults() % std::size(OWNER_STEPS)];
                }
            }
            if (leaveAt >= 0 && group.now() >= leaveAt && options.ownerLeaves) {
                // The owner goes once the drawn step is pending there (after two minutes any step
                // will do); with no room owner any more (the game went local) nobody goes.
                leaver = ownerDevice(group);
                const bool late = group.now() >= leaveAt + 120;
                bool pending = false;
                if (leaver >= 0)
                    for (const char* step : OWNER_STEPS)
                        if ((late || step == ownerStep) && group.device(leaver).online()->isInvoking(step))
                            pending = true;
                if (leaver < 0)
                    leaveAt = -1;
                else if (!pending)
                    leaver = -1;
            }
            if (leaveAt >= 0 && leaver >= 0 && group.now() >= leaveAt) {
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
        const bool ended = group.runUntil(watch, MAX_GAME_SECONDS);
        flush();
        if (!ended) {
            summary.failure = "game " + std::to_string(g) + " did not end";
            for (int i = 0; i < group.size(); ++i)
                summary.failure += std::string(i ? "," : ":") + " device " + std::to_string(i) +
                                   (group.device(i).stopped ? " stopped" : "") +
                                   (group.device(i).gameOver() ? " over" : " not over") + " at engine time " +
                                   std::to_string(group.device(i).world().now());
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
        for (int i = 0; i < group.size(); ++i) {
            std::ofstream& out = traces[static_cast<std::size_t>(i)];
            group.device(i).setTrace(nullptr);
            out.close();
            if (!out) summary.failure = "cannot write the trace of device " + std::to_string(i);
            const auto member = group.device(i).firstMember();
            const std::string name = member ? std::to_string(member) : "local-" + std::to_string(i);
            std::error_code ec;
            std::filesystem::rename(traceFile(i), std::filesystem::path(options.traceDir) / (name + ".jsonl"),
                                    ec);
            if (ec) summary.failure = "cannot name the trace of device " + std::to_string(i);
        }
    }
    return summary;
}

}  // namespace sim
