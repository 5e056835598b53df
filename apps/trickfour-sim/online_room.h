#pragma once
// Devices of one room in one process: each a whole game scene with its own world and engine clock,
// meeting over the in-process hub (the clocks jump together from event to event, the hub's
// deliveries included) or over a real trickfour-server (the clocks run at real time times a speed).
// Used by trickfour-sim --online and by the tests of online play.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/world.h"
#include "game/ads/ads_settings.h"
#include "game/online/online_match.h"
#include "game/online/online_settings.h"
#include "net/client/local_hub.h"

namespace sim {

class DeviceTrace;

// One device: a world with the game scene, its human played by AutoHuman.
class Device {
public:
    // The device's world draws from `seed`.
    Device(int index, bool fastHuman, std::uint64_t seed);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Puts an ad manager on simulated providers into the device's world and starts it.
    void installAds(const game::AdsSettings& settings);
    // (Re)loads the game scene, which connects with a client from `makeClient`.
    void startScene(const game::RoomClientFactory& makeClient);
    // Takes up a game scene the device's world loaded by itself (the result board's "Play again"
    // online loads a fresh one): its controller, its online match, the trace and the played human.
    // False when the scene is the one already taken up.
    bool adoptScene();
    // A client of the device's service, as its scene's start asks for one.
    std::unique_ptr<trickfour::net::RoomClient> makeClient() const;
    // Brings a device whose frames stood still (it left) to engine time `t` with its scene put away,
    // so a new scene's timers start from the group's time.
    void catchUp(double t);
    int index() const { return mIndex; }
    engine::World& world() { return mWorld; }
    engine::FrameLoop& loop() { return mBackend->loop(); }
    backends::HeadlessBackend& backend() { return *mBackend; }
    game::GamePlayScript* controller() { return mController; }
    game::OnlineMatch* online() { return mOnline; }
    // Where the device's trace goes (JSON lines), or nowhere.
    void setTrace(std::ostream* out);
    void setGame(int game);
    bool started() const { return mController != nullptr; }
    // The fifth deal has been scored on this device.
    bool gameOver() const;
    // The first thing that broke the rules on this device (cards lost or doubled, a short deal).
    const std::string& failure() const;
    int deals() const;
    // Left by choice: leaves the room, disconnects, and its frames no longer run.
    bool stopped = false;
    // The member number of this device in its first room (0 before it has been in one).
    trickfour::net::MemberNumber firstMember() const;
    // The code of the private table this device last reached, as its trace's "table" line says.
    const std::string& tableCode() const;

private:
    int mIndex;
    bool mFast;
    engine::World mWorld;
    std::unique_ptr<backends::HeadlessBackend> mBackend;
    game::GamePlayScript* mController = nullptr;
    game::OnlineMatch* mOnline = nullptr;
    std::unique_ptr<DeviceTrace> mTrace;
    game::RoomClientFactory mMakeClient;
};

struct GroupSettings {
    int devices = 4;
    // Device i's world is seeded with engine::mixSeed(seed + i): its deals, names, bots and ads.
    std::uint64_t seed = 1;
    double latencySeconds = 0;
    // Over the hub: device i's own one-way latency (entry i), in place of latencySeconds.
    std::vector<double> deviceLatencies;
    // Over the hub: each message's further delay, drawn up to this from jitterSeed.
    double jitterSeconds = 0;
    std::uint64_t jitterSeed = 0;
    bool fastHuman = false;
    // Real trickfour-servers, device i on the (i mod count)-th (a cluster's servers redirect a
    // device to the room's own); the in-process hub when none.
    std::vector<game::ServerAddress> servers;
    double speed = 1;  // real-server runs: engine seconds per wall second
    // Real-server runs: the wall clock in seconds (steady_clock when empty). A step with a clock
    // of the caller's does not wait for it either.
    std::function<double()> wallClock;
    // Device i's game scene starts i * stagger seconds after the first, so the first creates the
    // room and the others find it.
    double stagger = 0.5;
    // Over a server: a stagger of up to this many wall seconds, the last device starting no later
    // than LATEST_START engine seconds after the first (half the room's 9 s wait).
    static constexpr double WALL_STAGGER = 0.25;
    static constexpr double LATEST_START = 4.5;
    // Each device's own ad manager on simulated providers (device i takes entry i mod count,
    // started as the title screen would start it); no ads when empty.
    std::vector<game::AdsSettings> ads;
    // A private table: device 0 makes it, the others join by its code once its trace has the code;
    // device 0 starts the game when `startWith` people are in (0: every device), bots in the rest.
    bool table = false;
    int startWith = 0;
    // A private table's next games: device i presses "Play again" this many seconds after its result
    // board shows (entry i; below 0 or missing: it does not press), and the group takes up each
    // device's fresh scene. A device out of the next game (it did not press, or pressed too late) stops.
    bool rematch = false;
    std::vector<double> rematchPressAfter;
};

class DeviceGroup {
public:
    explicit DeviceGroup(GroupSettings settings);
    ~DeviceGroup();
    DeviceGroup(const DeviceGroup&) = delete;
    DeviceGroup& operator=(const DeviceGroup&) = delete;

    int size() const { return static_cast<int>(mDevices.size()); }
    Device& device(int i) { return *mDevices[static_cast<std::size_t>(i)]; }
    // The hub, in a hub run.
    trickfour::net::LocalHub* hub() { return mHub.get(); }
    // The group's clock: engine seconds.
    double now() const { return mNow; }

    // Every device (re)loads its game scene, staggered.
    void startGame();
    // One step: over the hub, every device runs the frame of the next due event of any of them or
    // of the hub; over a server, every device runs its due frames up to the current wall time times
    // the speed, and the frame there.
    void step();
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    void runFor(double seconds);
    bool allGamesOver() const;
    // True when `holds` holds for every device (the usual condition of runUntil in tests).
    bool everyDevice(const std::function<bool(Device&)>& holds);

    // Faults: a device leaves its room by choice (and stops), or its connection drops.
    void leave(int device);
    void drop(int device);

private:
    void stepHub();
    void stepReal();
    void startDue();
    // A private table's steps: the others join once the code is known, the owner starts once full.
    void tableSteps();
    // After a table's game: the presses of "Play again", the next game's scenes, the devices left out.
    void rematchSteps();
    double wall() const;

    GroupSettings mSettings;
    std::unique_ptr<trickfour::net::LocalHub> mHub;
    std::vector<std::unique_ptr<Device>> mDevices;
    std::vector<double> mStartAt;      // pending scene starts; below 0 when done
    std::vector<double> mBoardSince;   // when each device's result board showed; below 0 when it does not
    std::optional<double> mNextPress;  // the next press of "Play again" due
    bool mTableJoinsDue = false;       // the joiners' starts wait for the table's code
    double mTableStagger = 0.5;
    double mNow = 0;
    double mWallStart = 0;
    double mEngineStart = 0;
    game::RoomClientFactory mPreviousFactory;
};

}  // namespace sim
