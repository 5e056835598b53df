#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/trickfour-sim/online_room.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/match/game_play_script.h"
#include "online_trace_check.h"

namespace {

class OnlineRoom : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
        engine::random().seed(7);
    }
    std::unique_ptr<sim::DeviceGroup> makeGroup(int devices, double latency, bool fast = true) {
        sim::GroupSettings s;
        s.devices = devices;
        s.latencySeconds = latency;
        s.fastHuman = fast;
        auto g = std::make_unique<sim::DeviceGroup>(s);
        traces.clear();
        for (int i = 0; i < devices; ++i) traces.push_back(std::make_unique<std::ostringstream>());
        for (int i = 0; i < devices; ++i) g->device(i).setTrace(traces[static_cast<std::size_t>(i)].get());
        return g;
    }
    std::vector<std::string> traceTexts() const {
        std::vector<std::string> out;
        for (const auto& t : traces) out.push_back(t->str());
        return out;
    }
    std::vector<std::unique_ptr<std::ostringstream>> traces;
};

TEST_F(OnlineRoom, FourDevicesPlayAWholeGameAndTheirTracesAgree) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        sim::Device& d = group->device(i);
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(d.deals(), 5);
        EXPECT_EQ(d.controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
    }
    EXPECT_EQ(sim_check::checkOnlineTraces(traceTexts()), "");
    if (const char* dir = std::getenv("TRICKFOUR_TRACE_DUMP"))
        for (int i = 0; i < 4; ++i)
            std::ofstream(std::string(dir) + "/" + std::to_string(i) + ".jsonl")
                << traceTexts()[static_cast<std::size_t>(i)];
}

}  // namespace
