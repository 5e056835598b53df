/*
 * Plays whole games on the headless backend and turns each into a GameResult. GameTable::play
 * seeds the scene's world, attaches a GameChecker and, when asked, a TraceWriter to the
 * controller, then runs the backend until the match ends or a rule is broken. Later games reuse
 * the scene unless ads, freshScenes or a failure call for a new one. SummaryBuilder folds the
 * results into one Summary in game order and stops at the first failure. run chooses between
 * playing here and handing the games to worker processes.
 */
#include "apps/trickfour-sim/simulator.h"

#include <chrono>
#include <cmath>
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
#include "game/ads/ads_manager.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/scenes/ads_setup.h"
#include "game/scenes/game_scene.h"

namespace sim {

namespace {

// Counts what a game must contain and notes the first thing that breaks the rules of a match.
class GameChecker : public game::MatchObserver {
public:
    void onDealt(int, const std::array<game::CardList, 4>& hands) override {
        // The previous deal must have had its scoreboard step before new cards come; the first
        // deal has no predecessor, so it is exempt.
        if (deals > 0 && !stepDone)
            fail("deal " + std::to_string(deals) + " was followed by another without its scoreboard");
        ++deals;
        stepDone = false;
        tricksThisDeal = 0;
        for (const auto& h : hands)
            if (h.size() != 13) fail("a seat was dealt " + std::to_string(h.size()) + " cards");
    }
    void onTrick(int) override { ++tricksThisDeal; }
    void onScoreBoardStep(int deal) override {
        ++adCounts[SCOREBOARD_STEPS];
        // onDealt has already raised the count, so deals are numbered from 1 and the step of the
        // current deal carries exactly that number.
        if (deal != deals)
            fail("the scoreboard step of deal " + std::to_string(deal) + " ran in deal " +
                 std::to_string(deals));
        if (stepDone) fail("deal " + std::to_string(deal) + "'s scoreboard step ran twice");
        stepDone = true;
    }
    void onInterstitialStep(const char* outcome) override {
        const std::string o = outcome;
        // Each comparison adds 0 or 1, so an outcome that matches none of the five names changes
        // no count.
        adCounts[AD_SHOWN] += o == "shown";
        adCounts[AD_CLOSED] += o == "closed";
        adCounts[AD_TIMEOUT] += o == "timeout";
        adCounts[AD_NOTHING_SHOWN] += o == "nothing_shown";
        adCounts[NO_AD] += o == "no_ad";
    }
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override {
        const auto k = static_cast<std::size_t>(seat & 3);
        // The conditional picks one of the three arrays and the seat's entry in it goes up: a bid
        // of 3 with 4 tricks counts as beaten, with 2 as missed.
        ++(tricks == bid ? exactBids : tricks > bid ? beatenBids : missedBids)[k];
        // Rounding matters because a float such as 4.1 is stored slightly low: times 10 it is just
        // under 41, and plain truncation would give 40.
        const auto tenths = static_cast<int>(std::lround(static_cast<double>(score) * 10.0));
        scoreTenths[k] += tenths;
        scoreSquares[k] += tenths * tenths;
        // Relies on the seats being reported from 0 to 3 within a deal: seat 0 restarts the sum
        // and seat 3 checks it, along with the number of tricks seen since the deal.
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
    // Keeps only the first reason, since later ones may merely follow from it; a non-empty reason
    // also ends the run loop in play.
    void fail(const std::string& why) {
        if (failure.empty()) failure = why;
    }
    int deals = 0, tricksThisDeal = 0, trickSum = 0, lastWinner = -1;
    std::array<int, 4> exactBids{}, beatenBids{}, missedBids{};
    std::array<int, 4> scoreTenths{}, scoreSquares{};
    std::array<int, 6> adCounts{};
    bool stepDone = false;
    bool over = false;
    std::string failure;
};

}  // namespace

game::AdsSettings simulatedAdSettings(bool faults) {
    game::AdsSettings s;
    if (faults)
        for (adsdk::SimAdBehaviour* b : {&s.simulated.primary, &s.simulated.second, &s.simulated.third}) {
            b->loadFailure = 0.25;
            b->fill = 0.8;
            b->showFailure = 0.2;
            b->neverReportClose = 0.2;
            b->skip = 0.3;
        }
    return s;
}

namespace {

Summary runHere(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    SummaryBuilder builder(options);
    GameTable table(options);
    for (int g = 1; g <= options.games; ++g)
        if (!builder.add(table.play(g))) break;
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
        // With no further comma the length is npos, which takes the rest of the text. After a
        // trailing comma, start equals the text's size, where substr still yields an empty name
        // instead of throwing.
        const std::string_view name =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const std::optional<game::BotLevel> level = game::botLevelFromName(name);
        if (!level) {
            error = "unknown bot level \"" + std::string(name) + "\" (the levels are " +
                    game::botLevelNames() + ")";
            return std::nullopt;
        }
        levels.push_back(*level);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    Seating seating;
    // A single level fills seats 1 to 3 and leaves seat0 empty, which keeps the scripted human
    // there.
    if (levels.size() == 1) {
        seating.bots.fill(levels[0]);
    } else if (levels.size() == 4) {
        seating.seat0 = levels[0];
        // The bots array starts at seat 1, so levels[1] goes to bots[0] and levels[3] to bots[2].
        for (std::size_t i = 0; i < 3; ++i) seating.bots[i] = levels[i + 1];
    } else {
        error = "--bots takes one level or four (seats 0 to 3), not " + std::to_string(levels.size());
        return std::nullopt;
    }
    return seating;
}

std::uint64_t gameSeed(std::uint64_t runSeed, int game) {
    // Game 1 keeps the run's seed unmixed, so a one-game run with that seed repeats it. Later
    // games depend only on the two arguments, not on earlier games; the unsigned arithmetic may
    // wrap, which is well defined.
    if (game <= 1) return runSeed;
    return engine::mixSeed(runSeed + 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(game));
}

// The backend holds on to the world, so the world must be declared first: it is then built before
// the backend and destroyed after it. The raw pointers are borrowed, and Scene deletes none of
// them.
struct GameTable::Scene {
    engine::World world;
    backends::HeadlessBackend backend{world};
    game::AdsManager* ads = nullptr;
    engine::GameObject* controllerObject = nullptr;
    game::GamePlayScript* controller = nullptr;
    game::AutoHuman* human = nullptr;
};

// Only a reference to the options is kept, so they must outlive the table.
GameTable::GameTable(const Options& options) : mOptions(options) {}

// Defined here because the header only declares Scene, and the unique_ptr needs the complete type
// to delete it.
GameTable::~GameTable() = default;

GameResult GameTable::play(int g) {
    GameResult result;
    result.game = g;
    const std::uint64_t seed = gameSeed(mOptions.seed, g);
    if (!mOptions.keepPrefs) engine::setPrefs(std::make_unique<engine::MemoryPrefs>());

    // mScene is empty for the first game and after a failed one, so those build a scene whatever
    // the options say.
    const bool reuse = mScene && !mOptions.ads && !mOptions.freshScenes;
    if (!reuse) mScene = std::make_unique<Scene>();
    // Every draw of the game (the deal, names, bots, the simulated providers) comes from its world.
    mScene->world.random().seed(seed);
    // Both branches come after the seeding, so anything drawn while building or restarting the
    // table already belongs to this game.
    if (reuse) {
        // The last game's scripted human goes, so the new one hears the match after the observers
        // below, as on a new scene.
        mScene->controllerObject->destroyComponent(*mScene->human);
        mScene->controller->restartOnFreshTable();
    } else {
        Scene& s = *mScene;
        if (mOptions.ads) s.ads = &game::installAds(s.world, simulatedAdSettings(mOptions.adFaults));
        s.world.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
        s.world.scenes().loadSceneNow(game::GAME_SCENE);
        s.controllerObject = s.world.find(game::GAME_SCENE);
        s.controller = s.controllerObject->getComponent<game::GamePlayScript>();
    }
    Scene& s = *mScene;
    game::GamePlayScript* controller = s.controller;
    game::AdsManager* ads = s.ads;
    GameChecker checker;
    controller->addObserver(&checker);
    // The trace is gathered in memory and returned with the result, so SummaryBuilder can write
    // the games in order even when workers finish them out of order.
    std::ostringstream traceText;
    std::unique_ptr<TraceWriter> trace;
    if (mOptions.trace) {
        trace = std::make_unique<TraceWriter>(traceText);
        trace->setGame(g);
        trace->traceAdSteps(ads != nullptr);
        controller->addObserver(trace.get());
        if (ads)
            ads->setEventListener([t = trace.get()](std::string_view kind, game::AdProvider provider,
                                                    std::string_view outcome) {
                t->onAd(kind, game::toText(provider), outcome);
            });
    }
    // No title screen here: the manager starts as the title would start it.
    if (ads) ads->StartAdManager(false);
    // Set for every game, on a reused table too; seat 1 takes bots[0].
    for (int i = 1; i < 4; ++i)
        controller->bots().setLevel(i, mOptions.seating.bots[static_cast<std::size_t>(i - 1)]);
    s.human = &s.controllerObject->addComponent<game::AutoHuman>(*controller, mOptions.fastHuman,
                                                                 mOptions.seating.seat0);

    // A game of five deals takes about ten minutes of table time; two hours means it is stuck.
    constexpr double MAX_GAME_SECONDS = 2 * 3600;
    if (!s.backend.runUntil([&] { return checker.over || !checker.failure.empty(); }, MAX_GAME_SECONDS))
        checker.fail("game " + std::to_string(g) + " did not end");
    // Reaching the end is not enough: a match must have five deals, and the fifth must have had
    // its scoreboard step.
    if (checker.failure.empty() && (checker.deals != 5 || !checker.stepDone))
        checker.fail("the game ended after " + std::to_string(checker.deals) +
                     " deals, the last without its board");
    if (!checker.failure.empty()) result.failure = "game " + std::to_string(g) + ": " + checker.failure;
    result.deals = checker.deals;
    result.winner = checker.lastWinner;
    result.exact = checker.exactBids;
    result.beaten = checker.beatenBids;
    result.missed = checker.missedBids;
    result.scoreTenths = checker.scoreTenths;
    result.scoreSquares = checker.scoreSquares;
    result.adCounts = checker.adCounts;
    result.trace = std::move(traceText).str();
    // The checker and the trace writer are locals, while a reused scene lives on after this call,
    // so both must be detached before returning or the controller would keep dangling pointers.
    // The ad listener captures the writer's raw pointer and is cleared for the same reason.
    controller->removeObserver(&checker);
    if (trace) controller->removeObserver(trace.get());
    if (ads) ads->setEventListener(nullptr);
    // A scene that is not played again goes now, while this game's preferences are in place; a
    // failed game's scene is not trusted for the next one either.
    if (mOptions.ads || mOptions.freshScenes || !result.failure.empty()) mScene.reset();
    return result;
}

GameResult playGame(const Options& options, int g) {
    // The table is a temporary, so nothing carries over between calls and each one builds its own
    // scene.
    return GameTable(options).play(g);
}

bool SummaryBuilder::add(const GameResult& r) {
    if (!mSummary.ok()) return false;
    // Written before the failure check, so a failed game's trace still comes out. Its deals and
    // counts are added as well, but it does not raise games or wins and reports no progress.
    if (mOptions.trace) *mOptions.trace << r.trace;
    mSummary.deals += r.deals;
    for (std::size_t s = 0; s < 4; ++s) {
        mSummary.exact[s] += r.exact[s];
        mSummary.beaten[s] += r.beaten[s];
        mSummary.missed[s] += r.missed[s];
        mSummary.scoreTenths[s] += r.scoreTenths[s];
        mSummary.scoreSquares[s] += r.scoreSquares[s];
    }
    for (std::size_t k = 0; k < r.adCounts.size(); ++k) mSummary.adCounts[k] += r.adCounts[k];
    if (!r.failure.empty()) {
        mSummary.failure = r.failure;
        return false;
    }
    ++mSummary.games;
    // A winner outside 0 to 3, such as the initial -1, would index past the array, so it gives no
    // seat a win.
    if (r.winner >= 0 && r.winner < 4) ++mSummary.wins[static_cast<std::size_t>(r.winner)];
    if (mOptions.progress) mOptions.progress(mSummary.games);
    return true;
}

Summary run(const Options& options) {
    engine::resources().setAssetFolder(std::nullopt);
    // No more workers than games: 8 jobs for 3 games start 3 workers, while one game, or none, is
    // handled in this process.
    const int jobs = std::min(options.jobs, options.games);
    return jobs > 1 ? runInProcesses(options, jobs) : runHere(options);
}

}  // namespace sim
