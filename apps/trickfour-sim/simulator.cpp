#include "apps/trickfour-sim/simulator.h"

#include <chrono>
#include <memory>
#include <vector>

#include "apps/trickfour-sim/trace_writer.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/cards/utilities.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/scenes/game_scene.h"

namespace sim {

namespace {

// Counts what a game must contain and notes the first thing that breaks the rules of a match.
class GameChecker : public game::MatchObserver {
public:
    void onDealt(int, const std::array<game::CardList, 4>& hands) override {
        ++deals;
        tricksThisDeal = 0;
        for (const auto& h : hands)
            if (h.size() != 13) fail("a seat was dealt " + std::to_string(h.size()) + " cards");
    }
    void onTrick(int) override { ++tricksThisDeal; }
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float) override {
        const auto k = static_cast<std::size_t>(seat & 3);
        ++(tricks == bid ? exactBids : tricks > bid ? beatenBids : missedBids)[k];
        if (seat == 0) trickSum = 0;
        trickSum += tricks;
        if (seat == 3 && trickSum != 13) fail("a deal's trick counts sum to " + std::to_string(trickSum));
        if (seat == 3 && tricksThisDeal != 13)
            fail("a deal had " + std::to_string(tricksThisDeal) + " tricks");
    }
    void onGameOver(const std::array<float, 4>&, int winner) override {
        lastWinner = winner;
        over = true;
    }
    void fail(const std::string& why) {
        if (failure.empty()) failure = why;
    }
    int deals = 0, tricksThisDeal = 0, trickSum = 0, lastWinner = -1;
    std::array<int, 4> exactBids{}, beatenBids{}, missedBids{};
    bool over = false;
    std::string failure;
};

}  // namespace

std::optional<Seating> parseSeating(std::string_view text, std::string& error) {
    std::vector<game::BotLevel> levels;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view name =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const std::optional<game::BotLevel> level = game::botLevelFromName(name);
        if (!level) {
            error = "unknown bot level \"" + std::string(name) + "\" (the levels are classic and expert)";
            return std::nullopt;
        }
        levels.push_back(*level);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    Seating seating;
    if (levels.size() == 1) {
        seating.bots.fill(levels[0]);
    } else if (levels.size() == 4) {
        seating.seat0 = levels[0];
        for (std::size_t i = 0; i < 3; ++i) seating.bots[i] = levels[i + 1];
    } else {
        error = "--bots takes one level or four (seats 0 to 3), not " + std::to_string(levels.size());
        return std::nullopt;
    }
    return seating;
}

Summary run(const Options& options) {
    Summary summary;
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::resources().setAssetFolder(std::nullopt);
    engine::random().seed(options.seed);
    game::Utilities::setFixedSeed(options.seed);

    engine::World world;
    backends::HeadlessBackend backend(world);
    world.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
    world.scenes().loadSceneNow(game::GAME_SCENE);
    engine::GameObject* controllerObject = world.find(game::GAME_SCENE);
    auto* controller = controllerObject->getComponent<game::GamePlayScript>();
    GameChecker checker;
    controller->addObserver(&checker);
    std::unique_ptr<TraceWriter> trace;
    if (options.trace) {
        trace = std::make_unique<TraceWriter>(*options.trace);
        controller->addObserver(trace.get());
    }
    for (int i = 1; i < 4; ++i)
        controller->bots().setLevel(i, options.seating.bots[static_cast<std::size_t>(i - 1)]);
    controllerObject->addComponent<game::AutoHuman>(*controller, options.fastHuman, options.seating.seat0);

    // A game of five deals takes about ten minutes of table time; two hours means it is stuck.
    constexpr double MAX_GAME_SECONDS = 2 * 3600;
    const auto started = std::chrono::steady_clock::now();
    for (int g = 1; g <= options.games; ++g) {
        if (trace) trace->setGame(g);
        checker.over = false;
        if (g > 1) controller->onContinueGame();
        if (!backend.runUntil([&] { return checker.over || !checker.failure.empty(); }, MAX_GAME_SECONDS)) {
            checker.fail("game " + std::to_string(g) + " did not end");
        }
        if (!checker.failure.empty()) {
            summary.failure = "game " + std::to_string(g) + ": " + checker.failure;
            break;
        }
        ++summary.games;
        if (checker.lastWinner >= 0) ++summary.wins[static_cast<std::size_t>(checker.lastWinner)];
        if (options.progress) options.progress(g);
    }
    summary.deals = checker.deals;
    summary.exact = checker.exactBids;
    summary.beaten = checker.beatenBids;
    summary.missed = checker.missedBids;
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    game::Utilities::setFixedSeed(std::nullopt);
    return summary;
}

}  // namespace sim
