// trickfour-load: N rooms of four clients on loopback, each member sending R calls a second to
// its whole room; reports throughput, delivery latency, losses and the server's memory and CPU.
//   trickfour-load --spawn build/release/apps/trickfour-server/trickfour-server --server-threads 4 --rooms
//   2500 trickfour-load --server 127.0.0.1:7450 --server-pid PID --rooms 250 trickfour-load --servers
//   127.0.0.1:7450,127.0.0.1:7451,127.0.0.1:7452 --rooms 2500   (a cluster) trickfour-load --spawn PATH
//   --instances 3 --cluster redis://127.0.0.1:6379 --rooms 2500
// With --mix match, the members send the calls of online matches (match_mix.h) instead.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <CLI/CLI.hpp>

#include "apps/trickfour-load/load_worker.h"
#include "apps/trickfour-load/server_process.h"

using namespace trickfour::load;

namespace {

// The count has to come from nowNs(), because it is turned back into a steady_clock moment.
// Sleeping to an absolute time keeps work done beforehand from stretching the wait, and a moment
// already past returns at once.
void sleepUntilNs(std::int64_t ns) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

// Polls done() every 20 ms and returns true as soon as it holds. The condition is tested before
// the deadline, so even a limit of 0 seconds gets one check, and a timeout can be noticed about 20
// ms late.
template <class Done>
bool waitFor(Done done, double seconds) {
    const std::int64_t until = nowNs() + static_cast<std::int64_t>(seconds * 1e9);
    while (!done()) {
        if (nowNs() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

// Runs in strict phases: options, servers, worker threads, rooms created then joined, one timed
// window, drain, report. Returns 0 for a run without losses or irregularities, 1 for a failed
// setup or an irregular run, and 2 when the file limit or the server options rule the run out.
int main(int argc, char** argv) {
    CLI::App app{"Load tool for the Trickfour room server"};
    LoadPlan plan;
    double seconds = 20, warmup = 2, drain = 5;
    std::string server, servers, spawn, cluster;
    int instances = 1;
    int serverThreads = 4;
    int serverPid = 0;
    app.add_option("--rooms", plan.rooms, "rooms of four members")->check(CLI::Range(1, 100000));
    // Rooms take the numbers from the base up to base + rooms - 1, so bases of parallel runs must
    // lie at least a run's room count apart: 250 rooms at base 0 use load-0 to load-249, and the
    // next run can start at 250.
    app.add_option("--room-base", plan.roomBase,
                   "number of the first room (rooms are named load-N): runs side by side against the same "
                   "servers take distinct bases")
        ->check(CLI::Range(0, 1000000000));
    app.add_option("--rate", plan.rate, "calls per second per member")->check(CLI::Range(0.01, 1000.0));
    // The lower bound also keeps the divisor of the per-second figures below away from zero.
    app.add_option("--seconds", seconds, "measured window")->check(CLI::Range(1.0, 600.0));
    app.add_option("--warmup", warmup, "sending before the window")->check(CLI::Range(0.0, 60.0));
    app.add_option("--drain", drain, "longest wait for calls still on their way")
        ->check(CLI::Range(0.0, 60.0));
    app.add_option("--threads", plan.threads, "client threads")->check(CLI::Range(1, 64));
    app.add_flag("--websocket", plan.webSocket,
                 "connect to --server as to a WebSocket listener (trickfour-server --ws), one masked binary "
                 "message a frame");
    app.add_option("--payload", plan.payloadBytes, "bytes of one call frame")->check(CLI::Range(40, 8000));
    // The option pointers are kept so the later options can exclude them. Together the exclusions
    // make --server, --servers and --spawn alternatives, which the branch chain below relies on.
    auto* serverOpt = app.add_option("--server", server, "host:port of a running server");
    auto* serversOpt =
        app.add_option("--servers", servers,
                       "host:port,host:port,... of running servers of one cluster; clients are "
                       "spread over them")
            ->excludes(serverOpt);
    // Used together with --server alone; the --servers and --spawn branches do not read it. 0
    // stands for not given.
    app.add_option("--server-pid", serverPid, "its PID, for memory and CPU figures");
    app.add_option("--spawn", spawn, "start this trickfour-server binary on a free port")
        ->excludes(serverOpt)
        ->excludes(serversOpt);
    app.add_option("--instances", instances, "servers to spawn (more than one needs --cluster)")
        ->check(CLI::Range(1, 16));
    app.add_option("--cluster", cluster, "redis://HOST:PORT the spawned servers share their lobby through");
    app.add_option("--server-threads", serverThreads, "event loops of the spawned server")
        ->check(CLI::Range(1, 64));
    // -1 marks the option as absent. The range check rejects a typed negative number, so
    // ServerProcess sees -1 just when the user gave no value.
    int serverSpin = -1;
    app.add_option("--server-spin-us", serverSpin,
                   "polling before sleeping in the spawned server (its --spin-us)")
        ->check(CLI::Range(0, 1000000));
    std::string mixName = "plain";
    MatchPacing pacing;
    app.add_option("--mix", mixName,
                   "plain: --rate calls of --payload bytes to the room; match: the calls of online matches "
                   "at the game's own pace (--rate and --payload do not apply)")
        ->check(CLI::IsMember({"plain", "match"}));
    app.add_option("--think", pacing.thinkSeconds, "match mix: seconds a human takes for each bid and play")
        ->check(CLI::Range(0.0, 9.0));
    // Returns from main on a bad option or on --help. Nothing has been started by then, so there
    // is nothing to shut down.
    CLI11_PARSE(app, argc, argv);
    // Owns the mix for the whole run, while the plan carries a plain pointer to it. It is declared
    // before the workers and therefore destroyed after them.
    std::unique_ptr<MatchMix> mix;
    if (mixName == "match") {
        // The seed is fixed at 1, so runs with equal room counts and pacing request the same mix.
        mix = std::make_unique<MatchMix>(plan.rooms, 1, pacing);
        plan.mix = mix.get();
        // Rate and payload are overwritten so that the report shows the mix's own figures. The
        // size is the mean of room 0's script, rounded to the nearest byte: 61.6 becomes 62.
        plan.rate = mix->callsPerMemberSecond();
        plan.payloadBytes = static_cast<int>(mix->script(0).meanFrameBytes() + 0.5);
    }

    const long files = raiseFileLimit();
    const int clients = plan.rooms * plan.members;
    // Each client needs a socket, and 64 descriptors are kept spare: 250 rooms make 1000 clients
    // and require a limit of 1064. Checking here fails early, before a server is spawned or a
    // thread started.
    if (clients + 64 > files) {
        std::fprintf(stderr, "open-file limit %ld is too low for %d clients (raise ulimit -n)\n", files,
                     clients);
        return 2;
    }
    // Declared outside the try block so the process objects live until main returns, beyond the
    // workers that connect to them.
    std::vector<std::unique_ptr<ServerProcess>> processes;
    std::vector<pid_t> serverPids;
    // Splits at the last colon, so "host:7450" yields "host" and 7450. A missing colon, or a port
    // that stoi cannot read, throws and ends in the catch below with exit code 2.
    auto hostPort = [](const std::string& text) {
        auto colon = text.rfind(':');
        if (colon == std::string::npos) throw std::invalid_argument("host:port wanted, got \"" + text + "\"");
        return std::pair{text.substr(0, colon),
                         static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1)))};
    };
    try {
        if (!spawn.empty()) {
            if (instances > 1 && cluster.empty())
                throw std::invalid_argument("--instances above 1 needs --cluster");
            std::vector<std::string> extra;
            if (!cluster.empty()) extra = {"--cluster", cluster};
            // Drops the plan's default server; otherwise a share of the members would connect to
            // it.
            plan.servers.clear();
            for (int i = 0; i < instances; ++i) {
                processes.push_back(std::make_unique<ServerProcess>(spawn, serverThreads, serverSpin, extra));
                plan.servers.emplace_back("127.0.0.1", processes.back()->port());
                serverPids.push_back(processes.back()->pid());
            }
        } else if (!server.empty()) {
            plan.servers = {hostPort(server)};
            if (serverPid) serverPids.push_back(serverPid);
        } else if (!servers.empty()) {
            plan.servers.clear();
            // For "a:1,b:2" the first pass takes 0 to 3 and moves to 4; the second finds no comma,
            // takes 4 to 7 and moves to 8, past the size of 7. The min turns npos into the text's
            // end, without which end + 1 would wrap to 0 and loop forever. Because of the <=, a
            // trailing comma yields an empty entry, which hostPort rejects.
            for (std::size_t at = 0; at <= servers.size();) {
                std::size_t end = std::min(servers.find(',', at), servers.size());
                plan.servers.push_back(hostPort(servers.substr(at, end - at)));
                at = end + 1;
            }
        } else {
            std::fprintf(stderr, "give --server host:port, --servers A,B,C or --spawn path\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // Without a PID there is no process to read, and the server's memory and CPU figures are
    // reported as -1.
    const bool measured = !serverPids.empty();
    // Total CPU seconds used so far by all the measured servers together; only the difference
    // between two readings is meaningful for the window.
    auto serversCpu = [&] {
        double total = 0;
        for (pid_t pid : serverPids) total += cpuSeconds(pid);
        return total;
    };
    auto serversMiB = [&](const char* field) {
        double total = 0;
        for (pid_t pid : serverPids) total += residentMiB(pid, field);
        return total;
    };

    SetupCounters counters;
    std::vector<std::unique_ptr<LoadWorker>> workers;
    std::vector<std::thread> threads;
    const std::int64_t setupStart = nowNs();
    for (int i = 0; i < plan.threads; ++i) workers.push_back(std::make_unique<LoadWorker>(i, plan, counters));
    // Starts after all workers have been added: each thread holds a reference to its vector
    // element, which a later push_back could move.
    for (auto& w : workers) threads.emplace_back([&w] { w->run(); });
    // Must run on every path once the threads exist, since destroying a joinable std::thread
    // terminates the program. All workers are told to stop before the first join, so they wind
    // down side by side. The code is passed through for use in a return statement.
    auto finish = [&](int code) {
        for (auto& w : workers) w->stop();
        for (auto& t : threads) t.join();
        return code;
    };
    // Creators first, so every joiner finds its room; then the joiners.
    bool ready = waitFor([&] { return counters.created == plan.rooms || counters.failures > 0; }, 120) &&
                 counters.failures == 0;
    if (ready) {
        for (auto& w : workers) w->postJoins();
        // One member of each room created it, which leaves three to join: 750 joiners for 250
        // rooms.
        const int joiners = plan.rooms * (plan.members - 1);
        // A failure also ends the wait, sparing the rest of the 120 seconds, so a true result
        // alone does not mean success and the failures are tested again afterwards.
        ready = waitFor([&] { return counters.joined == joiners || counters.failures > 0; }, 120) &&
                counters.failures == 0;
    }
    const double setupSeconds = static_cast<double>(nowNs() - setupStart) / 1e9;
    if (!ready) {
        std::string error;
        for (auto& w : workers)
            if (!w->error.empty()) error = w->error;
        std::printf("setup failed: %d in lobby, %d rooms created, %d joined, %d failures %s\n",
                    counters.inLobby.load(), counters.created.load(), counters.joined.load(),
                    counters.failures.load(), error.c_str());
        return finish(1);
    }

    Window window;
    // The 200 ms lead gives the posted window time to reach every worker before sending begins.
    // With the default warm-up and length, measuring runs from 2.2 s to 22.2 s after this point.
    window.start = nowNs() + 200'000'000;
    window.from = window.start + static_cast<std::int64_t>(warmup * 1e9);
    window.until = window.from + static_cast<std::int64_t>(seconds * 1e9);
    for (auto& w : workers) w->postSending(window);

    sleepUntilNs(window.from);
    // CPU is read at both edges of the window, which keeps setup and warm-up out of the figures.
    // The tool's own use is taken too, to show whether the client side was itself busy.
    const double cpu0 = measured ? serversCpu() : 0, self0 = cpuSeconds(getpid());
    // The real time between the readings is measured instead of assuming the requested length,
    // because a sleep may wake late.
    const std::int64_t wall0 = nowNs();
    sleepUntilNs(window.until);
    const double cpu1 = measured ? serversCpu() : 0, self1 = cpuSeconds(getpid());
    const double wall = static_cast<double>(nowNs() - wall0) / 1e9;

    // Reads atomics alone, so it can be called while the workers run, and again after they have
    // ended.
    auto totals = [&] {
        std::uint64_t sent = 0, received = 0, expected = 0;
        bool done = true;
        for (auto& w : workers) {
            sent += w->sentInWindow;
            expected += w->expectedInWindow;
            received += w->receivedInWindow;
            done = done && w->sendingDone;
        }
        return std::tuple{sent, received, expected, done};
    };
    const std::int64_t drainStart = nowNs();
    waitFor(
        [&] {
            // The done flag matters as much as the counts: until every worker has finished
            // sending, the expected number can still grow and a match would be premature.
            auto [sent, received, expected, done] = totals();
            return done && received >= expected;
        },
        drain);
    // The wait's result is not looked at: deliveries still owed after a timeout show up below as
    // lost.
    const double drained = static_cast<double>(nowNs() - drainStart) / 1e9;
    // Read before the workers stop, while the servers still carry the load's connections. VmRSS is
    // the current and VmHWM the peak resident size. With several servers the peaks are added up
    // although they may have occurred at different moments.
    const double rss = measured ? serversMiB("VmRSS") : -1, peak = measured ? serversMiB("VmHWM") : -1;
    // The workers' histograms and plain counters may be read only after this join; their threads
    // write them without locks.
    finish(0);

    // Histograms are merged before quantiles are taken, since a p99 of the whole run cannot be
    // computed from the p99 of each thread.
    LatencyHistogram latency, joinTime;
    std::uint64_t reordered = 0, duplicates = 0, gaps = 0, disconnects = 0, redirects = 0, mismatched = 0;
    for (auto& w : workers) {
        latency.merge(w->latency);
        joinTime.merge(w->joinTime);
        redirects += w->redirects;
        reordered += w->reordered;
        duplicates += w->duplicates;
        gaps += w->gaps;
        disconnects += w->disconnects;
        mismatched += w->mismatched;
    }
    auto [sent, received, expected, done] = totals();
    // Subtracted as signed numbers, so a surplus becomes negative instead of wrapping round: 100
    // expected and 103 received give -3, which also fails the check below.
    const long long lost = static_cast<long long>(expected) - static_cast<long long>(received);
    const bool ok =
        lost == 0 && reordered == 0 && duplicates == 0 && gaps == 0 && disconnects == 0 && mismatched == 0;
    // Percent of one core, so values above 100 are normal: 40 CPU seconds over a 20-second window
    // give 200.
    const double serverCpu = measured ? (cpu1 - cpu0) / wall * 100 : -1;
    const double clientCpu = (self1 - self0) / wall * 100;

    std::printf("rooms %d (%d clients), %g calls/s per member, %d-byte calls, %d client threads%s\n",
                plan.rooms, clients, plan.rate, plan.payloadBytes, plan.threads,
                processes.empty() ? "" : (", server threads " + std::to_string(serverThreads)).c_str());
    if (mix) {
        const MatchScript& script = mix->script(0);
        std::printf(
            "match mix: %zu calls per game of %.1f s, %.2f calls/s per member, mean frame %.1f bytes, "
            "think %.1f s\n",
            script.calls.size(), script.cycleSeconds, mix->callsPerMemberSecond(), script.meanFrameBytes(),
            pacing.thinkSeconds);
    }
    std::printf("servers %zu, redirects %llu, join time p50 %.2f ms   p99 %.2f ms   max %.2f ms\n",
                plan.servers.size(), static_cast<unsigned long long>(redirects),
                joinTime.quantileMicros(0.5) / 1000, joinTime.quantileMicros(0.99) / 1000,
                joinTime.maxMicros() / 1000);
    std::printf("setup %.1f s, window %.0f s, drain %.2f s\n", setupSeconds, seconds, drained);
    // Divided by the requested window length. Deliveries that arrived during the drain are
    // included, as they belong to calls sent in the window.
    std::printf("calls/s %.0f   deliveries/s %.0f\n", static_cast<double>(sent) / seconds,
                static_cast<double>(received) / seconds);
    std::printf("latency p50 %.0f us   p99 %.0f us   p99.9 %.0f us   max %.0f us\n",
                latency.quantileMicros(0.5), latency.quantileMicros(0.99), latency.quantileMicros(0.999),
                latency.maxMicros());
    std::printf(
        "lost %lld   reordered %llu   duplicated %llu   gaps %llu   disconnects %llu   mismatched %llu\n",
        lost, static_cast<unsigned long long>(reordered), static_cast<unsigned long long>(duplicates),
        static_cast<unsigned long long>(gaps), static_cast<unsigned long long>(disconnects),
        static_cast<unsigned long long>(mismatched));
    std::printf("server RSS %.1f MB (peak %.1f MB)   server CPU %.0f %%   load tool CPU %.0f %%\n", rss, peak,
                serverCpu, clientCpu);
    // The same results as one fixed-width line, for lining up several runs. The server thread
    // count is 0 when the tool did not spawn the server, and reordered and duplicated deliveries
    // share one column.
    std::printf(
        "ROW %-6d %-5g %-4d %-10.0f %-10.0f %-9.0f %-9.0f %-9.0f %-9.0f %-6lld %-6llu %-7.1f %-8.1f %-9.1f\n",
        plan.rooms, plan.rate, processes.empty() ? 0 : serverThreads, static_cast<double>(expected) / seconds,
        static_cast<double>(received) / seconds, latency.quantileMicros(0.5), latency.quantileMicros(0.99),
        latency.quantileMicros(0.999), latency.maxMicros(), lost,
        static_cast<unsigned long long>(reordered + duplicates), rss, serverCpu, clientCpu);
    // Disconnects and mismatched calls have no field of their own here; they show only through
    // "ok" being false. Unmeasured server figures appear as -1, as in the text report.
    std::printf(
        "JSON {\"ok\":%s,\"rooms\":%d,\"rate\":%g,\"server_threads\":%d,\"sent\":%llu,\"expected\":%llu,"
        "\"received\":%llu,\"lost\":%lld,\"reordered\":%llu,\"duplicates\":%llu,\"gaps\":%llu,\"p50_us\":%."
        "0f,"
        "\"p99_us\":%.0f,\"p999_us\":%.0f,\"max_us\":%.0f,\"server_rss_mb\":%.1f,\"server_peak_mb\":%.1f,"
        "\"server_cpu_pct\":%.1f,\"client_cpu_pct\":%.1f,\"servers\":%zu,\"redirects\":%llu,"
        "\"join_p50_ms\":%.2f,\"join_p99_ms\":%.2f}\n",
        ok ? "true" : "false", plan.rooms, plan.rate, processes.empty() ? 0 : serverThreads,
        static_cast<unsigned long long>(sent), static_cast<unsigned long long>(expected),
        static_cast<unsigned long long>(received), lost, static_cast<unsigned long long>(reordered),
        static_cast<unsigned long long>(duplicates), static_cast<unsigned long long>(gaps),
        latency.quantileMicros(0.5), latency.quantileMicros(0.99), latency.quantileMicros(0.999),
        latency.maxMicros(), rss, peak, serverCpu, clientCpu, plan.servers.size(),
        static_cast<unsigned long long>(redirects), joinTime.quantileMicros(0.5) / 1000,
        joinTime.quantileMicros(0.99) / 1000);
    return ok ? 0 : 1;
}
