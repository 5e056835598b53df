#pragma once
// A game scene on the headless backend with a recording observer, for the match tests.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/scenes/game_scene.h"

namespace game::testing {

struct Recorder : MatchObserver {
    struct Play {
        int seat;
        SUIT suit;
        RANK rank;
        double time;
    };
    engine::World* world = nullptr;
    std::vector<std::array<CardList, 4>> deals;
    std::vector<double> dealTimes, chooserTimes, humanTurnTimes;
    std::vector<std::pair<int, int>> bids;
    std::vector<Play> plays;
    std::vector<int> trickWinners;
    std::vector<double> trickTimes;
    struct Score {
        int seat, bid, tricks;
        float score;
    };
    std::vector<Score> scores;
    std::vector<std::array<float, 4>> gameTotals;
    std::vector<int> gameWinners;

    double now() const { return world ? world->now() : 0; }
    void onDealt(int, const std::array<CardList, 4>& hands) override {
        deals.push_back(hands);
        dealTimes.push_back(now());
    }
    void onBidChooserOpened() override { chooserTimes.push_back(now()); }
    void onBid(int seat, std::int32_t bid) override { bids.emplace_back(seat, bid); }
    void onHumanTurn(bool) override { humanTurnTimes.push_back(now()); }
    void onPlay(int seat, const Card& card) override {
        plays.push_back({seat, card.suit(), card.rank(), now()});
    }
    void onTrick(int winner) override {
        trickWinners.push_back(winner);
        trickTimes.push_back(now());
    }
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override {
        scores.push_back({seat, bid, tricks, score});
    }
    void onGameOver(const std::array<float, 4>& totals, int winner) override {
        gameTotals.push_back(totals);
        gameWinners.push_back(winner);
    }
};

class MatchFixture {
public:
    explicit MatchFixture(std::uint64_t seed = 1, bool fast = false) : backend(world), fastHuman(fast) {
        engine::setLogToStderr(false);
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
        engine::random().seed(seed);
        recorder.world = &world;
        world.scenes().registerScene(GAME_SCENE, buildGameScene);
        world.scenes().loadSceneNow(GAME_SCENE);
        controller = world.find(GAME_SCENE)->getComponent<GamePlayScript>();
        controller->addObserver(&recorder);
        human = &world.find(GAME_SCENE)->addComponent<AutoHuman>(*controller, fastHuman);
    }
    ~MatchFixture() { engine::setLogToStderr(true); }

    bool runUntil(const std::function<bool()>& done, double seconds) {
        return backend.runUntil(done, seconds);
    }

    engine::World world;
    backends::HeadlessBackend backend;
    bool fastHuman;
    Recorder recorder;
    GamePlayScript* controller = nullptr;
    AutoHuman* human = nullptr;
};

}  // namespace game::testing
