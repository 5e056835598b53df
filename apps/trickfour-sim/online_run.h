#pragma once
// trickfour-sim --online: games of devices meeting in rooms, over the in-process hub or a real
// trickfour-server, with seeded latency and random leaves; every device writes its own trace.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/online/online_settings.h"

namespace sim {

struct OnlineOptions {
    int games = 1;
    std::uint64_t seed = 1;
    int devices = 4;
    double latencyMs = 0;
    // The chance per deal that one device leaves (by choice) or drops (its connection lost).
    double leaveRate = 0;
    // Real trickfour-servers (devices spread over them, device i on the (i mod count)-th: the
    // servers of one cluster); the in-process hub when none.
    std::vector<game::ServerAddress> servers;
    double speed = 1;
    bool fastHuman = false;
    // Every device with its own ad manager on simulated providers, the interstitial step after online
    // deals too; with faults as --ad-faults.
    bool ads = false;
    bool adFaults = false;
    std::string traceDir;  // one <member>.jsonl per device; none when empty
    std::function<void(int)> progress;
};

struct OnlineSummary {
    int games = 0;
    int deals = 0;  // summed over the devices
    int leaves = 0, drops = 0;
    double wallSeconds = 0;
    std::string failure;
    bool ok() const { return failure.empty(); }
};

OnlineSummary runOnline(const OnlineOptions& options);

}  // namespace sim
