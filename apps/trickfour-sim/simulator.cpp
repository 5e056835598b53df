#include "apps/trickfour-sim/simulator.h"

#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include "apps/trickfour-sim/parallel_run.h"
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

// SplitMix64's finaliser: neighbouring game numbers give unrelated seeds.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

Summary runHere(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    SummaryBuilder builder(options);
    for (int g = 1; g <= options.games; ++g)
        if (!builder.add(playGame(options, g))) break;
    Summary summary = builder.summary();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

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

std::uint64_t gameSeed(std::uint64_t runSeed, int game) {
    if (game <= 1) return runSeed;
    return mix(runSeed + 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(game));
}

GameResult playGame(const Options& options, int g) {
    GameResult result;
    result.game = g;
    const std::uint64_t seed = gameSeed(options.seed, g);
    if (!options.keepPrefs) engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::random().seed(seed);
    game::Utilities::setFixedSeed(seed);

    {
        engine::World world;
        backends::HeadlessBackend backend(world);
        world.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
        world.scenes().loadSceneNow(game::GAME_SCENE);
        engine::GameObject* controllerObject = world.find(game::GAME_SCENE);
        auto* controller = controllerObject->getComponent<game::GamePlayScript>();
        GameChecker checker;
        controller->addObserver(&checker);
        std::ostringstream traceText;
        std::unique_ptr<TraceWriter> trace;
        if (options.trace) {
            trace = std::make_unique<TraceWriter>(traceText);
            trace->setGame(g);
            controller->addObserver(trace.get());
        }
        for (int i = 1; i < 4; ++i)
            controller->bots().setLevel(i, options.seating.bots[static_cast<std::size_t>(i - 1)]);
        controllerObject->addComponent<game::AutoHuman>(*controller, options.fastHuman,
                                                        options.seating.seat0);

        // A game of five deals takes about ten minutes of table time; two hours means it is stuck.
        constexpr double MAX_GAME_SECONDS = 2 * 3600;
        if (!backend.runUntil([&] { return checker.over || !checker.failure.empty(); }, MAX_GAME_SECONDS))
            checker.fail("game " + std::to_string(g) + " did not end");
        if (!checker.failure.empty()) result.failure = "game " + std::to_string(g) + ": " + checker.failure;
        result.deals = checker.deals;
        result.winner = checker.lastWinner;
        result.exact = checker.exactBids;
        result.beaten = checker.beatenBids;
        result.missed = checker.missedBids;
        result.trace = std::move(traceText).str();
        controller->removeObserver(&checker);
        if (trace) controller->removeObserver(trace.get());
    }
    game::Utilities::setFixedSeed(std::nullopt);
    return result;
}

bool SummaryBuilder::add(const GameResult& r) {
    if (!mSummary.ok()) return false;
    if (mOptions.trace) *mOptions.trace << r.trace;
    mSummary.deals += r.deals;
    for (std::size_t s = 0; s < 4; ++s) {
        mSummary.exact[s] += r.exact[s];
        mSummary.beaten[s] += r.beaten[s];
        mSummary.missed[s] += r.missed[s];
    }
    if (!r.failure.empty()) {
        mSummary.failure = r.failure;
        return false;
    }
    ++mSummary.games;
    if (r.winner >= 0 && r.winner < 4) ++mSummary.wins[static_cast<std::size_t>(r.winner)];
    if (mOptions.progress) mOptions.progress(mSummary.games);
    return true;
}

Summary run(const Options& options) {
    engine::resources().setAssetFolder(std::nullopt);
    const int jobs = std::min(options.jobs, options.games);
    return jobs > 1 ? runInProcesses(options, jobs) : runHere(options);
}

}  // namespace sim
