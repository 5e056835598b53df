#pragma once
// Plays a run's games in worker processes: each worker, kept on one CPU of the run's, takes the next
// game nobody has taken from a counter they share and sends the results down a pipe, a batch of games
// at a time; the parent takes them in game order, so the summary, the progress count and the trace
// are those of one process playing every game. Processes rather than threads: the engine's shared
// generator, resources and preferences are one per process.

#include "apps/trickfour-sim/simulator.h"

namespace sim {

Summary runInProcesses(const Options& options, int jobs);

}  // namespace sim
