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
    // One-way latency over the hub: one value for every device, or one per device.
    std::vector<double> latencyMs{0};
    // Each message's further delay over the hub, drawn up to this from the seed.
    double jitterMs = 0;
    // The one who leaves or drops is the room owner, while one of its steps (drawn at random) is
    // pending.
    bool ownerLeaves = false;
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
    // One <member>.jsonl per device; none when empty. Written as the games go (device-<n>.jsonl,
    // flushed after every game) and named after the device's member at the end.
    std::string traceDir;
    std::string logDir;  // one device-<n>.log per device; none when empty
    // The devices meet at a private table: the first makes it, the others join by its code, and the
    // game starts with `startWith` people (0: every device), the owner's bots in the other seats.
    bool table = false;
    int startWith = 0;
    // With a table: each game after the first is the table's next game in the same room, the devices
    // pressing "Play again" at a moment drawn from the seed within the first 20 s of their result
    // board, each with this chance (the others do not press, and are out).
    bool rematch = false;
    double rematchRate = 1;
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
