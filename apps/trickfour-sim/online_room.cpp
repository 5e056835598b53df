#include "apps/trickfour-sim/online_room.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "apps/trickfour-sim/device_trace.h"
#include "engine/core/game_object.h"
#include "engine/time/clock.h"
#include "engine/ui/controls.h"
#include "game/ads/ads_manager.h"
#include "game/cards/card_list_text.h"
#include "game/frontend/table_request.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/match/score_board.h"
#include "game/scenes/ads_setup.h"
#include "game/scenes/game_scene.h"
#include "net/client/tcp_room_client.h"

namespace sim {

namespace net = trickfour::net;

namespace {
// Where a device that left waits while its clock catches up.
constexpr const char* AWAY_SCENE = "DeviceAway";
}  // namespace

Device::Device(int index, bool fastHuman, std::uint64_t seed)
    : mIndex(index), mFast(fastHuman), mTrace(std::make_unique<DeviceTrace>(mWorld)) {
    mWorld.random().seed(seed);
    mBackend = std::make_unique<backends::HeadlessBackend>(mWorld);
    mWorld.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
    mWorld.scenes().registerScene(AWAY_SCENE, [](engine::World&) {});
}

Device::~Device() {
    engine::CurrentWorldScope current(mWorld);
    mBackend.reset();
}

void Device::startScene(const game::RoomClientFactory& makeClient) {
    engine::CurrentWorldScope current(mWorld);
    mMakeClient = makeClient;
    game::RoomClientFactory previous = game::roomClientFactory();
    game::setRoomClientFactory(makeClient);
    mWorld.scenes().loadSceneNow(game::GAME_SCENE);
    game::setRoomClientFactory(previous);
    adoptScene();
}

std::unique_ptr<net::RoomClient> Device::makeClient() const {
    return mMakeClient ? mMakeClient() : nullptr;
}

bool Device::adoptScene() {
    engine::CurrentWorldScope current(mWorld);
    engine::GameObject* object = mWorld.find(game::GAME_SCENE);
    auto* controller = object ? object->getComponent<game::GamePlayScript>() : nullptr;
    // A scene taken up already has its played human (a new scene may reuse the old one's addresses).
    if (!controller || object->getComponent<game::AutoHuman>()) return false;
    mController = controller;
    mOnline = object->getComponent<game::OnlineMatch>();
    mController->addObserver(mTrace.get());
    if (mOnline) mOnline->addOnlineObserver(mTrace.get());
    object->addComponent<game::AutoHuman>(*mController, mFast);
    return true;
}

void Device::catchUp(double t) {
    engine::CurrentWorldScope current(mWorld);
    mWorld.scenes().loadSceneNow(AWAY_SCENE);
    mController = nullptr;
    mOnline = nullptr;
    while (mWorld.now() + engine::TIME_EPSILON < t) loop().stepJump(t);
}

void Device::installAds(const game::AdsSettings& settings) {
    engine::CurrentWorldScope current(mWorld);
    game::installAds(mWorld, settings).StartAdManager(false);
}

void Device::setTrace(std::ostream* out) {
    mTrace->setOut(out);
}

void Device::setGame(int game) {
    mTrace->setGame(game);
}

bool Device::gameOver() const {
    return mTrace->over;
}

const std::string& Device::failure() const {
    return mTrace->failure;
}

int Device::deals() const {
    return mTrace->deals;
}

net::MemberNumber Device::firstMember() const {
    return mTrace->first;
}

const std::string& Device::tableCode() const {
    return mTrace->tableCode;
}

DeviceGroup::DeviceGroup(GroupSettings settings) : mSettings(std::move(settings)) {
    if (mSettings.servers.empty()) {
        mHub = std::make_unique<net::LocalHub>([this] { return mNow; });
        mHub->setLatency(mSettings.latencySeconds);
        mHub->setJitter(mSettings.jitterSeconds, mSettings.jitterSeed);
    }
    for (int i = 0; i < mSettings.devices; ++i) {
        mDevices.push_back(std::make_unique<Device>(
            i, mSettings.fastHuman, engine::mixSeed(mSettings.seed + static_cast<std::uint64_t>(i))));
        if (!mSettings.ads.empty())
            mDevices.back()->installAds(mSettings.ads[static_cast<std::size_t>(i) % mSettings.ads.size()]);
    }
    mWallStart = wall();
    // A game scene a device's world loads by itself (a new game after an online one) connects with
    // that device's own client.
    mPreviousFactory = game::roomClientFactory();
    game::setRoomClientFactory([this]() -> std::unique_ptr<net::RoomClient> {
        for (auto& d : mDevices)
            if (&d->world() == engine::currentWorldOrNull()) return d->makeClient();
        return nullptr;
    });
}

DeviceGroup::~DeviceGroup() {
    game::setRoomClientFactory(mPreviousFactory);
    // Each backend put its audio device in place of the one before: they go in reverse order.
    while (!mDevices.empty()) mDevices.pop_back();
}

void DeviceGroup::startGame() {
    mStartAt.assign(mDevices.size(), 0);
    // Over a server up to a quarter second of wall time apart, so that on a loaded machine the first
    // device has made its room before the next one looks for it (two at once each make one), but
    // all started within the first half of the room's wait.
    double stagger = mSettings.stagger;
    if (!mHub && mDevices.size() > 1)
        stagger = std::max(stagger,
                           std::min(GroupSettings::WALL_STAGGER * mSettings.speed,
                                    GroupSettings::LATEST_START / static_cast<double>(mDevices.size() - 1)));
    for (std::size_t i = 0; i < mDevices.size(); ++i) mStartAt[i] = mNow + stagger * static_cast<double>(i);
    if (mSettings.table) {
        // The table's maker first; the others when its code is known (tableSteps).
        for (std::size_t i = 1; i < mDevices.size(); ++i) mStartAt[i] = -1;
        mTableJoinsDue = true;
        mTableStagger = stagger;
    }
    startDue();
}

void DeviceGroup::tableSteps() {
    if (!mSettings.table || mDevices.empty()) return;
    Device& maker = *mDevices[0];
    const int people = mSettings.startWith > 0 ? std::min(mSettings.startWith, size()) : size();
    if (mTableJoinsDue && !maker.tableCode().empty()) {
        mTableJoinsDue = false;
        for (int i = 1; i < people; ++i)
            mStartAt[static_cast<std::size_t>(i)] = mNow + mTableStagger * static_cast<double>(i);
        for (int i = people; i < size(); ++i) device(i).stopped = true;  // not at this table
    }
    game::OnlineMatch* owner = maker.online();
    if (!mTableJoinsDue && owner && owner->stage() == game::OnlineMatch::Stage::Waiting &&
        static_cast<int>(owner->tableNames().size()) >= people) {
        engine::CurrentWorldScope current(maker.world());
        owner->startTable();
    }
}

void DeviceGroup::rematchSteps() {
    if (!mSettings.rematch) return;
    mBoardSince.resize(mDevices.size(), -1);
    mNextPress.reset();
    for (std::size_t i = 0; i < mDevices.size(); ++i) {
        Device& d = *mDevices[i];
        double& since = mBoardSince[i];
        if (d.stopped) continue;
        if (d.adoptScene()) {  // the table's next game (or a game alone) on a fresh scene
            since = -1;
            continue;
        }
        game::GamePlayScript* c = d.controller();
        game::ScoreBoard* board = c ? c->scoreBoard() : nullptr;
        if (!board || !board->mIsShowing || !board->mGameFinished) continue;
        if (since < 0) since = mNow;
        game::OnlineMatch* online = d.online();
        // Out of the table's next game: left, or its game was against bots alone.
        if (!online || (online->stage() == game::OnlineMatch::Stage::Local && !online->isRematchOpen())) {
            d.stopped = true;
            continue;
        }
        const double after = i < mSettings.rematchPressAfter.size() ? mSettings.rematchPressAfter[i] : -1;
        if (after < 0 || !online->isRematchOpen() || !board->rematchButton ||
            !board->rematchButton->activeSelf())
            continue;
        if (mNow + engine::TIME_EPSILON < since + after) {
            mNextPress = mNextPress ? std::min(*mNextPress, since + after) : since + after;
            continue;
        }
        engine::CurrentWorldScope current(d.world());
        if (auto* button = board->rematchButton->getComponent<engine::Button>()) button->click();
    }
}

void DeviceGroup::startDue() {
    for (std::size_t i = 0; i < mDevices.size(); ++i) {
        if (mStartAt.empty() || mStartAt[i] < 0 || mStartAt[i] > mNow + engine::TIME_EPSILON) continue;
        mStartAt[i] = -1;
        Device& d = *mDevices[i];
        if (d.stopped) continue;
        if (mSettings.table)
            game::requestTable(
                i == 0 ? game::TableRequest{game::TableMode::NewTable, {}}
                       : game::TableRequest{game::TableMode::JoinTable, mDevices[0]->tableCode()});
        if (mHub) {
            // A device that left stood still; a fresh scene's time-outs would all fall due in its
            // first frame.
            if (d.world().now() + engine::TIME_EPSILON < mNow) d.catchUp(mNow);
            const std::optional<double> latency = i < mSettings.deviceLatencies.size()
                                                      ? std::optional<double>(mSettings.deviceLatencies[i])
                                                      : std::nullopt;
            d.startScene([hub = mHub.get(), latency] {
                std::unique_ptr<net::RoomClient> client = hub->makeClient();
                if (latency) hub->setLatency(*client, *latency);
                return client;
            });
        } else {
            // Its own server first, then the others in turn, as a game given the list would.
            net::TcpClientSettings tcp;
            const std::size_t count = mSettings.servers.size();
            for (std::size_t k = 0; k < count; ++k) {
                const game::ServerAddress& server = mSettings.servers[(i + k) % count];
                if (k == 0) {
                    tcp.host = server.host;
                    tcp.port = server.port;
                } else {
                    tcp.alternatives.emplace_back(server.host, server.port);
                }
            }
            d.startScene([tcp] { return std::make_unique<net::TcpRoomClient>(tcp); });
        }
    }
}

double DeviceGroup::wall() const {
    if (mSettings.wallClock) return mSettings.wallClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DeviceGroup::step() {
    tableSteps();
    if (mHub)
        stepHub();
    else
        stepReal();
    // Right after the frames: a scene a device loaded is taken up before anything reads the device.
    rematchSteps();
}

void DeviceGroup::stepHub() {
    // The next frame: the earliest due event of any world, of the hub, or of a pending start.
    std::optional<double> next = mHub->nextEventTime();
    auto take = [&next](std::optional<double> t) {
        if (t) next = next ? std::min(*next, *t) : *t;
    };
    for (auto& d : mDevices)
        if (!d->stopped) take(d->world().nextEventTime());
    for (double t : mStartAt)
        if (t >= 0) take(t);
    take(mNextPress);
    const double frameAfterNow =
        static_cast<double>(engine::Clock::gridFrameAtOrAfter(mNow + engine::FIXED_FRAME_SECONDS * 0.5)) /
        engine::FIXED_FRAME_RATE;
    double target =
        next ? std::max(frameAfterNow, static_cast<double>(engine::Clock::gridFrameAtOrAfter(*next)) /
                                           engine::FIXED_FRAME_RATE)
             : frameAfterNow + 1.0;
    mNow = target;
    startDue();
    for (auto& d : mDevices) {
        if (d->stopped) continue;
        engine::CurrentWorldScope current(d->world());
        d->loop().stepJump(target);
    }
}

void DeviceGroup::stepReal() {
    mNow = (wall() - mWallStart) * mSettings.speed;
    startDue();
    // Each device runs the grid frames at which something of its own is due up to that time, then
    // the frame there (which takes what the service sent meanwhile): its timers keep their exact
    // times at any speed, as over the hub. Devices whose scene has not started yet step too, so every
    // device's clock is the group's and their traces' times compare.
    // A jump always runs at least the next grid frame, so a device whose next frame lies after that
    // time waits for a later step: its clock never runs ahead of the wall clock times the speed.
    for (auto& d : mDevices) {
        if (d->stopped) continue;
        engine::CurrentWorldScope current(d->world());
        auto nextFrame = [&d] {
            return static_cast<double>(engine::Clock::gridFrameAtOrAfter(d->world().now() +
                                                                         engine::FIXED_FRAME_SECONDS * 0.5)) /
                   engine::FIXED_FRAME_RATE;
        };
        while (nextFrame() <= mNow + engine::TIME_EPSILON && d->loop().stepJump(mNow)) {
        }
    }
    if (!mSettings.wallClock) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool DeviceGroup::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = mNow + maxSeconds;
    while (!done()) {
        if (mNow >= end) return false;
        step();
    }
    return true;
}

void DeviceGroup::runFor(double seconds) {
    const double end = mNow + seconds;
    while (mNow < end) step();
}

bool DeviceGroup::allGamesOver() const {
    for (const auto& d : mDevices)
        if (!d->stopped && !d->gameOver()) return false;
    return true;
}

bool DeviceGroup::everyDevice(const std::function<bool(Device&)>& holds) {
    for (auto& d : mDevices)
        if (!holds(*d)) return false;
    return true;
}

void DeviceGroup::leave(int i) {
    Device& d = device(i);
    if (d.stopped) return;
    engine::CurrentWorldScope current(d.world());
    if (game::OnlineMatch* online = d.online()) online->leaveAndDisconnect();
    d.stopped = true;
}

void DeviceGroup::drop(int i) {
    Device& d = device(i);
    if (d.stopped || !d.online()) return;
    engine::CurrentWorldScope current(d.world());
    if (mHub)
        mHub->dropMember(d.online()->client());
    else
        d.online()->connectionDropped();
}

}  // namespace sim
