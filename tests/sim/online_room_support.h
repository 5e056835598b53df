#pragma once
// What the tests of online play over the hub share: the fixture (prefs in memory, no assets, every
// device's world seeded from the test's seed, so a failure replays),
// the refusals each device logs, and the end-of-game checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/trickfour-sim/online_room.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/ads/ads_settings.h"
#include "game/match/game_play_script.h"
#include "game/online/online_match.h"
#include "game/rules/player.h"
#include "online_trace_check.h"

class OnlineRoom : public ::testing::Test {
protected:
    static constexpr std::uint64_t SEED = 7;
    void SetUp() override {
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
    }
    std::unique_ptr<sim::DeviceGroup> makeGroup(int devices, double latency, bool fast = true) {
        sim::GroupSettings s;
        s.devices = devices;
        s.latencySeconds = latency;
        s.fastHuman = fast;
        return makeGroup(s);
    }
    std::unique_ptr<sim::DeviceGroup> makeGroup(sim::GroupSettings settings) {
        settings.seed = SEED;
        auto g = std::make_unique<sim::DeviceGroup>(settings);
        traces.clear();
        for (int i = 0; i < settings.devices; ++i) traces.push_back(std::make_unique<std::ostringstream>());
        for (int i = 0; i < settings.devices; ++i)
            g->device(i).setTrace(traces[static_cast<std::size_t>(i)].get());
        return g;
    }
    std::vector<std::string> traceTexts() const {
        std::vector<std::string> out;
        for (const auto& t : traces) out.push_back(t->str());
        return out;
    }
    std::vector<std::unique_ptr<std::ostringstream>> traces;
};

// The calls one device refused, each with its reason.
struct RefusalCount : game::OnlineObserver {
    std::vector<std::string> methods;
    std::vector<std::string> reasons;
    void onCallRefused(game::MemberNumber, const std::string& method, const std::string& why) override {
        methods.push_back(method);
        reasons.push_back(method + ": " + why);
    }
};

// Runs the group until every device still running has finished its game; each must have played by
// the rules, and the traces must agree up to where each went on alone.
inline void finishAndCheck(sim::DeviceGroup& group, const std::function<std::vector<std::string>()>& traces) {
    bool done = group.runUntil([&] { return group.allGamesOver(); }, 4 * 3600);
    if (const char* dir = std::getenv("TRICKFOUR_TRACE_DUMP"))
        for (std::size_t i = 0; i < traces().size(); ++i)
            std::ofstream(std::string(dir) + "/" + std::to_string(i) + ".jsonl") << traces()[i];
    ASSERT_TRUE(done);
    for (int i = 0; i < group.size(); ++i) {
        if (group.device(i).stopped) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(group.device(i).failure(), "");
        EXPECT_TRUE(group.device(i).gameOver());
    }
    EXPECT_EQ(sim_check::checkOnlineTraces(traces()), "");
}

inline bool inDealWithTricks(sim::DeviceGroup& group, int tricks) {
    game::GamePlayScript* c = group.device(0).controller();
    int taken = 0;
    for (int s = 0; s < 4; ++s)
        if (game::Player* p = c->onlineSeat(s)) taken += p->tricks(c->round());
    return c->gameType() == game::GamePlayScript::GAME_ONLINE && taken >= tricks;
}

inline game::AdsSettings onlineDealAds(double showSeconds, double neverReportClose, double fill) {
    game::AdsSettings s;
    s.onlineDealInterstitial = true;
    for (adsdk::SimAdBehaviour* b : {&s.simulated.primary, &s.simulated.second, &s.simulated.third}) {
        b->showSeconds = showSeconds;
        b->neverReportClose = neverReportClose;
        b->fill = fill;
    }
    return s;
}

struct QuietLog {
    bool was = engine::logToStderr();
    QuietLog() { engine::setLogToStderr(false); }  // the ad providers' lines
    ~QuietLog() { engine::setLogToStderr(was); }
};
