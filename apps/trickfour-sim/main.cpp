// trickfour-sim: plays whole games headless and reports them (a trace of JSON lines, a summary).

#include <CLI/CLI.hpp>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/trickfour-sim/online_run.h"
#include "apps/trickfour-sim/simulator.h"
#include "apps/trickfour-sim/trace_check.h"
#include "engine/log/log.h"

namespace {

// Cores this process may run on (taskset and cgroups narrow it), at least one.
int coresAvailable() {
    // The affinity mask holds only the CPUs this process may use. The count of all online CPUs
    // below is the fallback when the mask cannot be read.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // sysconf gives -1 when it cannot tell, which the lower bound turns into one core.
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

// A thousand million still fits a 32-bit int, whose largest value is 2,147,483,647.
constexpr int MAX_GAMES = 1'000'000'000;
constexpr int MAX_JOBS = 1024;

}  // namespace

// Runs in one of three modes, tried in this order: online play, the check of an existing trace, or
// games in worker processes. --online therefore wins over --check-trace. The exit status is 0 for
// a good run, 1 for a failed run or check, and 2 for bad usage or a file that cannot be opened.
int main(int argc, char** argv) {
    CLI::App app{"Plays whole Trickfour games against three bots, headless, on the real game scene."};
    sim::Options options;
    std::string tracePath, checkPath, bots;
    bool json = false;
    app.add_option("--games", options.games, "Number of games to play")->check(CLI::Range(1, MAX_GAMES));
    app.add_option("--seed", options.seed,
                   "Seed of the random draws: the same seed gives the same games (with --online --server the "
                   "wall clock sets the timing, so those do not replay)");
    app.add_option("--trace", tracePath, "Write every event as a JSON line to this file");
    app.add_flag("--json", json, "Print a JSON summary on stdout");
    app.add_flag("--fast-human", options.fastHuman,
                 "The human seat plays at once instead of waiting for its time-out");
    app.add_option(
        "--bots", bots,
        "Bot level of seats 1-3 (classic, steady or expert), or four levels L0,L1,L2,L3 to seat a bot in "
        "seat 0 as well instead of the scripted human");
    app.add_flag("--ads", options.ads,
                 "Run the ad manager on simulated providers (seeded by --seed): interstitials between deals "
                 "(with --online: every device its own, after the online deals too)");
    app.add_flag("--ad-faults", options.adFaults,
                 "With --ads: providers fail loads, fail shows and never report closes, at random")
        ->needs("--ads");
    app.add_option("--check-trace", checkPath,
                   "Check a trace file against the rules of play (hands, turns, legal cards) and exit");
    // Set before parsing, so it stands as the default: CLI11 writes to the variable only when the
    // flag is given.
    options.jobs = coresAvailable();
    app.add_option("--jobs", options.jobs,
                   "Worker processes playing games side by side (default: the cores available); the "
                   "summary and trace are the same for any number")
        ->check(CLI::Range(1, MAX_JOBS));
    // The flags below fill onlineOptions whether or not --online is given; it is read only in the
    // online branch.
    bool online = false;
    sim::OnlineOptions onlineOptions;
    std::string server;
    app.add_flag("--online", online,
                 "Play online: devices, each a whole game scene with its own clock, meet in rooms of the "
                 "in-process hub (or of --server); each device's human plays as with --fast-human or not");
    // Several, comma-separated: the servers of one cluster, the devices spread over them (each
    // trying the others in turn when its own does not answer).
    auto serverList = [](const std::string& text) { return game::parseServerList(text); };
    // A CLI11 check returns an empty string to accept the text and a message to refuse it. The
    // text is kept as it is and parsed again once the mode is known, so by then a given list has
    // at least one server.
    app.add_option("--server", server,
                   "With --online: meet at this trickfour-server, HOST:PORT, or at the servers of a cluster, "
                   "HOST:PORT,HOST:PORT,... (devices spread over them, each trying the next when its own "
                   "does not answer)")
        ->check([serverList](const std::string& text) {
            return serverList(text).empty() ? "expected HOST:PORT[,HOST:PORT...], got " + text
                                            : std::string();
        });
    app.add_option("--devices", onlineOptions.devices,
                   "With --online: how many devices of the room this run plays (1 to 4; the rest can be "
                   "real games)")
        ->check(CLI::Range(1, 4));
    // One value for every device, or four, one per device.
    auto latencyList = [](const std::string& text) {
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        // The whole item must be a number: "55" passes, while "55ms" leaves stop on the "m" and is
        // refused. NaN fails both comparisons and infinity fails the upper one.
        const std::vector<double> list = game::parseCommaList<double>(text, [](std::string_view item) {
            const std::string digits(item);
            char* stop = nullptr;
            const double ms = std::strtod(digits.c_str(), &stop);
            return !digits.empty() && *stop == '\0' && ms >= 0 && ms <= 5000 ? std::optional<double>(ms)
                                                                             : std::nullopt;
        });
        // An empty list stands for a bad one, so two or three values are refused just like text
        // that is not a number.
        return list.size() == 1 || list.size() == 4 ? list : std::vector<double>{};
    };
    std::string latency;
    app.add_option(
           "--latency-ms", latency,
           "With --online over the hub: one-way latency in ms (0 to 5000), one value for every device "
           "or four comma-separated, one per device (--latency-ms 55,48,35,48)")
        ->check([latencyList](const std::string& text) {
            return latencyList(text).empty() ? "expected MS or MS,MS,MS,MS (0 to 5000), got " + text
                                             : std::string();
        });
    app.add_option("--jitter-ms", onlineOptions.jitterMs,
                   "With --online over the hub: each message's further delay, drawn up to this from the seed")
        ->check(CLI::Range(0.0, 5000.0));
    app.add_flag(
        "--owner-leaves", onlineOptions.ownerLeaves,
        "With --online and --leave-rate: the one who leaves or drops is the room owner, while one of "
        "its steps is pending (a step drawn at random)");
    app.add_flag("--table", onlineOptions.table,
                 "With --online: the devices meet at a private table, the first making it and the others "
                 "joining by the code its trace's \"table\" line gives");
    app.add_option("--start-with", onlineOptions.startWith,
                   "With --online --table: the game starts with this many people (2 to 4; default every "
                   "device), the owner's bots in the other seats")
        ->check(CLI::Range(2, 4));
    app.add_flag("--rematch", onlineOptions.rematch,
                 "With --online --table and --games N: each game after the first is the table's next game "
                 "in the same room, each device pressing \"Play again\" within the first 20 s of its result "
                 "board (a moment drawn from the seed)");
    app.add_option("--rematch-rate", onlineOptions.rematchRate,
                   "With --rematch: the chance that a device presses \"Play again\" (default 1); the others "
                   "are out of the next game")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--log-dir", onlineOptions.logDir,
                   "With --online: write each device's log lines to DIR/device-<n>.log");
    app.add_option("--leave-rate", onlineOptions.leaveRate,
                   "With --online: the chance per deal that one device leaves or drops")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--speed", onlineOptions.speed,
                   "With --online --server: engine seconds per wall second (default 1)")
        ->check(CLI::Range(0.1, 100.0));
    app.add_option("--trace-dir", onlineOptions.traceDir,
                   "With --online: write each device's trace to DIR/<member>.jsonl");
    // Parsed by hand rather than with CLI11_PARSE, so that each usage error gives status 2.
    // CLI::Success is itself a ParseError, so it has to be caught first; otherwise --help would
    // end with 2 as well.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A bad flag is a usage error: the message, and status 2.
        app.exit(e);
        return 2;
    }

    if (online) {
        // Keeps the engine's log off stderr, where the failure message goes.
        engine::setLogToStderr(false);
        // An online run has its own options struct, so the flags shared by both modes are copied
        // over. What is not copied here, such as --jobs, does not reach it.
        onlineOptions.games = options.games;
        onlineOptions.seed = options.seed;
        onlineOptions.fastHuman = options.fastHuman;
        onlineOptions.ads = options.ads;
        onlineOptions.adFaults = options.adFaults;
        // An absent flag leaves the struct's own default in place. A given one has passed the same
        // parser during the flag check, so the list has one or four entries.
        if (!latency.empty()) onlineOptions.latencyMs = latencyList(latency);
        if (!server.empty()) onlineOptions.servers = serverList(server);
        sim::OnlineSummary o = sim::runOnline(onlineOptions);
        std::printf(
            "%d online games, %d deals over %d devices in %.3f s (%.2f games/s); %d leaves, %d drops\n",
            o.games, o.deals, onlineOptions.devices, o.wallSeconds,
            o.wallSeconds > 0 ? o.games / o.wallSeconds : 0.0, o.leaves, o.drops);
        // The counts above are printed for a failed run too; the reason follows on stderr.
        if (!o.ok()) {
            std::fprintf(stderr, "trickfour-sim: %s\n", o.failure.c_str());
            return 1;
        }
        return 0;
    }

    // Plays no game: the file is only read and judged. A file that cannot be opened gives 2, one
    // that breaks the rules gives 1.
    if (!checkPath.empty()) {
        std::ifstream in(checkPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "trickfour-sim: cannot read the trace file %s\n", checkPath.c_str());
            return 2;
        }
        const sim::TraceCheck check = sim::checkTrace(in);
        if (!check.ok()) {
            std::fprintf(stderr, "trickfour-sim: %s: %s\n", checkPath.c_str(), check.failure.c_str());
            return 1;
        }
        std::printf("%s: %ld deals, %ld plays, every play legal and in turn\n", checkPath.c_str(),
                    check.deals, check.plays);
        return 0;
    }
    // The count tells a flag given with an empty text from one not given at all, so an empty value
    // is parsed too. Without the flag, options.seating keeps its default.
    if (app.count("--bots")) {
        std::string error;
        const std::optional<sim::Seating> seating = sim::parseSeating(bots, error);
        if (!seating) {
            std::fprintf(stderr, "trickfour-sim: --bots %s: %s\n", bots.c_str(), error.c_str());
            return 2;
        }
        options.seating = *seating;
    }

    engine::setLogToStderr(false);
    // options.trace will point at this stream, so it has to outlive the run.
    std::ofstream trace;
    if (!tracePath.empty()) {
        // Opened before any game is played, so a path that cannot be written fails at once and not
        // after a long run. An earlier file of that name is emptied.
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "trickfour-sim: cannot write the trace file %s\n", tracePath.c_str());
            return 2;
        }
        options.trace = &trace;
    }
    // On a terminal the count is rewritten in place; in a log it is a line every tenth of the run.
    const bool terminal = ::isatty(::fileno(stderr)) == 1;
    // In a log, 5000 games give a step of 500 and so ten lines; 300 games give the lower bound of
    // 100 and so three.
    const int step = terminal ? 100 : std::max(100, options.games / 10);
    // Runs shorter than 100 games report no progress. The callback is stored in options and refers
    // back to it, which holds because options lives until main returns.
    if (options.games >= 100)
        options.progress = [&options, terminal, step](int done) {
            // The last count is reported even when it is no multiple of the step: 250 games in a
            // log show 100, 200 and 250.
            if (done % step != 0 && done != options.games) return;
            std::fprintf(stderr, terminal ? "\r%d / %d games" : "%d / %d games\n", done, options.games);
            // Ends the line rewritten in place, so that whatever is printed next starts on its own
            // line.
            if (terminal && done == options.games) std::fprintf(stderr, "\n");
        };

    sim::Summary s = sim::run(options);
    if (trace.is_open()) {
        // A full disk or a lost file shows only here: a trace cut short is a failed run, not a good one.
        trace.close();
        // close() writes out what is still buffered, so the stream is tested only after it. A
        // failure the run itself reported is kept, as it came first.
        if (trace.fail() && s.ok()) s.failure = "cannot write the trace file " + tracePath;
    }
    // Gives the bare numbers with commas; the brackets of the JSON arrays are in the format string
    // below.
    const auto perSeat = [](const std::array<int, 4>& v) {
        return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
               std::to_string(v[3]);
    };
    // Each seat's mean deal score, and the half width of its 95 % interval (normal approximation).
    std::string means, halfWidths;
    // Scores are summed in tenths and their squares in hundredths, hence the 10 and the 100. For
    // example, deals of 5.2 and 3.2 sum to 84 and 3728: the mean is 4.2, the mean square 18.64,
    // the variance 18.64 - 17.64 = 1, and the half width 1.96 / sqrt(2) = 1.386.
    for (std::size_t k = 0; k < 4; ++k) {
        // With no deals, dividing by 1 avoids 0 / 0, which would print as "nan" and break the
        // JSON.
        const double n = s.deals > 0 ? s.deals : 1;
        const double mean = static_cast<double>(s.scoreTenths[k]) / 10.0 / n;
        const double square = static_cast<double>(s.scoreSquares[k]) / 100.0 / n;
        // When all scores are equal, rounding can bring the difference just below zero, and its
        // square root would be NaN.
        const double spread = std::sqrt(std::max(0.0, square - mean * mean));
        char text[64];
        // A comma goes before each seat but the first, so the same text serves as the inside of a
        // JSON array and as the plain list.
        std::snprintf(text, sizeof text, "%s%.3f", k ? "," : "", mean);
        means += text;
        std::snprintf(text, sizeof text, "%s%.3f", k ? "," : "", 1.96 * spread / std::sqrt(n));
        halfWidths += text;
    }
    // Indexed by the simulator's named counters, so both forms of the summary read the same
    // numbers.
    const auto& a = s.adCounts;
    // The summary is a single line of JSON. The arguments must keep the order of the format
    // string, which puts the scoreboard steps before the ad counters. The strings perSeat returns
    // are temporaries that live until printf has returned, so their c_str() pointers hold for the
    // call.
    if (json) {
        std::printf(
            "{\"games\":%d,\"deals\":%d,\"wall_seconds\":%.6f,\"wall_ms_per_game\":%.4f,\"wins\":[%s],"
            "\"exact_bids\":[%s],\"beaten_bids\":[%s],\"missed_bids\":[%s],\"mean_deal_score\":[%s],"
            "\"mean_deal_score_ci95\":[%s],\"scoreboard_steps\":%d,"
            "\"ads\":{\"shown\":%d,\"closed\":%d,\"timeouts\":%d,\"nothing_shown\":%d,\"no_ad\":%d},\"ok\":%"
            "s}\n",
            s.games, s.deals, s.wallSeconds, s.games ? s.wallSeconds * 1000.0 / s.games : 0.0,
            perSeat(s.wins).c_str(), perSeat(s.exact).c_str(), perSeat(s.beaten).c_str(),
            perSeat(s.missed).c_str(), means.c_str(), halfWidths.c_str(), a[sim::SCOREBOARD_STEPS],
            a[sim::AD_SHOWN], a[sim::AD_CLOSED], a[sim::AD_TIMEOUT], a[sim::AD_NOTHING_SHOWN], a[sim::NO_AD],
            s.ok() ? "true" : "false");
    } else {
        // The time per game is guarded against a run that finished no game, as in the JSON form.
        std::printf("%d games, %d deals in %.3f s (%.3f ms a game); wins by seat: %d %d %d %d\n", s.games,
                    s.deals, s.wallSeconds, s.games ? s.wallSeconds * 1000.0 / s.games : 0.0, s.wins[0],
                    s.wins[1], s.wins[2], s.wins[3]);
        std::printf("bids made exactly by seat: %d %d %d %d; beaten: %d %d %d %d; missed: %d %d %d %d\n",
                    s.exact[0], s.exact[1], s.exact[2], s.exact[3], s.beaten[0], s.beaten[1], s.beaten[2],
                    s.beaten[3], s.missed[0], s.missed[1], s.missed[2], s.missed[3]);
        std::printf("mean deal score by seat: %s (95 %% interval: +/- %s)\n", means.c_str(),
                    halfWidths.c_str());
        std::printf(
            "scoreboard steps: %d; interstitials shown %d, closed %d, timed out %d; nothing shown %d; "
            "no ad %d\n",
            a[sim::SCOREBOARD_STEPS], a[sim::AD_SHOWN], a[sim::AD_CLOSED], a[sim::AD_TIMEOUT],
            a[sim::AD_NOTHING_SHOWN], a[sim::NO_AD]);
    }
    // Comes after the summary, so a failed run still shows its numbers, with "ok" false in the
    // JSON. The reason goes to stderr, which leaves stdout as pure JSON for a program that reads
    // it.
    if (!s.ok()) {
        std::fprintf(stderr, "trickfour-sim: %s\n", s.failure.c_str());
        return 1;
    }
    return 0;
}
