// trickfour-sim: plays whole games headless and reports them (a trace of JSON lines, a summary).

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "apps/trickfour-sim/simulator.h"
#include "engine/log/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Plays whole Trickfour games against three bots, headless, on the real game scene."};
    sim::Options options;
    std::string tracePath;
    bool json = false;
    app.add_option("--games", options.games, "Number of games to play")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "Seed of the random draws: the same seed gives the same games");
    app.add_option("--trace", tracePath, "Write every event as a JSON line to this file");
    app.add_flag("--json", json, "Print a JSON summary on stdout");
    app.add_flag("--fast-human", options.fastHuman,
                 "The human seat plays at once instead of waiting for its time-out");
    CLI11_PARSE(app, argc, argv);

    engine::setLogToStderr(false);
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "trickfour-sim: cannot write the trace file %s\n", tracePath.c_str());
            return 2;
        }
        options.trace = &trace;
    }
    // On a terminal the count is rewritten in place; in a log it is a line every tenth of the run.
    const bool terminal = ::isatty(::fileno(stderr)) == 1;
    const int step = terminal ? 100 : std::max(100, options.games / 10);
    if (options.games >= 100)
        options.progress = [&options, terminal, step](int done) {
            if (done % step != 0 && done != options.games) return;
            std::fprintf(stderr, terminal ? "\r%d / %d games" : "%d / %d games\n", done, options.games);
            if (terminal && done == options.games) std::fprintf(stderr, "\n");
        };

    sim::Summary s = sim::run(options);
    if (trace.is_open()) trace.flush();
    if (json) {
        std::printf(
            "{\"games\":%d,\"deals\":%d,\"wall_seconds\":%.6f,\"wall_ms_per_game\":%.4f,\"wins\":[%d,%d,%d,%"
            "d],\"ok\":%s}\n",
            s.games, s.deals, s.wallSeconds, s.games ? s.wallSeconds * 1000.0 / s.games : 0.0, s.wins[0],
            s.wins[1], s.wins[2], s.wins[3], s.ok() ? "true" : "false");
    } else {
        std::printf("%d games, %d deals in %.3f s (%.3f ms a game); wins by seat: %d %d %d %d\n", s.games,
                    s.deals, s.wallSeconds, s.games ? s.wallSeconds * 1000.0 / s.games : 0.0, s.wins[0],
                    s.wins[1], s.wins[2], s.wins[3]);
    }
    if (!s.ok()) {
        std::fprintf(stderr, "trickfour-sim: %s\n", s.failure.c_str());
        return 1;
    }
    return 0;
}
