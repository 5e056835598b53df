// Whole five-deal games per second of wall time on one core: the real game scene, controller,
// routines and tweens, with the clock jumping from one due event to the next. Online: four devices,
// each a whole game scene with its own world, meeting over the in-process hub.

#include <benchmark/benchmark.h>

#include "apps/trickfour-sim/online_run.h"
#include "apps/trickfour-sim/simulator.h"
#include "engine/log/log.h"

namespace {

void BM_WholeGames(benchmark::State& state) {
    engine::setLogToStderr(false);
    sim::Options o;
    o.games = static_cast<int>(state.range(0));
    o.seed = 1;
    int games = 0;
    for (auto _ : state) {
        sim::Summary s = sim::run(o);
        if (!s.ok()) state.SkipWithError(s.failure.c_str());
        games += s.games;
    }
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeGames)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A game here is one room's whole game, played by all four of its devices.
void BM_OnlineGamesOverTheHub(benchmark::State& state) {
    engine::setLogToStderr(false);
    sim::OnlineOptions o;
    o.games = static_cast<int>(state.range(0));
    o.seed = 1;
    o.fastHuman = true;
    int games = 0;
    for (auto _ : state) {
        sim::OnlineSummary s = sim::runOnline(o);
        if (!s.ok()) state.SkipWithError(s.failure.c_str());
        games += s.games;
    }
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnlineGamesOverTheHub)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
