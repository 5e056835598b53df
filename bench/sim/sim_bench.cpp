// Whole five-deal games per second of wall time on one core: the real game scene, controller,
// routines and tweens, with the clock jumping from one due event to the next. Online: four devices,
// each a whole game scene with its own world, meeting over the in-process hub.

#include <benchmark/benchmark.h>

#include "apps/trickfour-sim/online_run.h"
#include "apps/trickfour-sim/simulator.h"
#include "engine/log/log.h"

namespace {

// Plays `o.games` games per iteration with `run` (offline or online) and reports games a second.
template <class Options, class Run>
void playGames(benchmark::State& state, const Options& o, Run run) {
    engine::setLogToStderr(false);
    int games = 0;
    for (auto _ : state) {
        const auto s = run(o);
        if (!s.ok()) state.SkipWithError(s.failure.c_str());
        games += s.games;
    }
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
}

void BM_WholeGames(benchmark::State& state) {
    sim::Options o;
    o.games = static_cast<int>(state.range(0));
    o.seed = 1;
    playGames(state, o, sim::run);
}
BENCHMARK(BM_WholeGames)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Games with the human playing at once, on `jobs` worker processes: run under `taskset -c 0-7`, the
// games_per_s of 2000 games on 8 workers against 250 games on one shows how far the workers scale
// (the same games per worker; one job plays in this process).
void BM_FastGamesInWorkers(benchmark::State& state) {
    sim::Options o;
    o.games = static_cast<int>(state.range(0));
    o.jobs = static_cast<int>(state.range(1));
    o.seed = 1;
    o.fastHuman = true;
    playGames(state, o, sim::run);
}
BENCHMARK(BM_FastGamesInWorkers)
    ->Args({250, 1})
    ->Args({2000, 8})
    ->ArgNames({"games", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A game here is one room's whole game, played by all four of its devices.
void BM_OnlineGamesOverTheHub(benchmark::State& state) {
    sim::OnlineOptions o;
    o.games = static_cast<int>(state.range(0));
    o.seed = 1;
    o.fastHuman = true;
    playGames(state, o, sim::runOnline);
}
BENCHMARK(BM_OnlineGamesOverTheHub)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
