#include "apps/trickfour-sim/parallel_run.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sim {

namespace {

// One game's result on the wire: 32-bit numbers (game, deals, winner, the exact, beaten and missed
// bids of the four seats, their score sums and sums of squares, the six ad counts, failure length,
// trace length), then the failure text and the trace text.
constexpr std::size_t NUMBERS = 3 + 5 * 4 + 6 + 2;
constexpr std::size_t HEADER_BYTES = NUMBERS * sizeof(std::int32_t);

// Appends one result to `out`.
void encode(const GameResult& r, std::string& out) {
    std::array<std::int32_t, NUMBERS> n{};
    std::size_t k = 0;
    n[k++] = r.game;
    n[k++] = r.deals;
    n[k++] = r.winner;
    for (const auto* counts : {&r.exact, &r.beaten, &r.missed, &r.scoreTenths, &r.scoreSquares})
        for (int c : *counts) n[k++] = c;
    for (int c : r.adCounts) n[k++] = c;
    n[k++] = static_cast<std::int32_t>(r.failure.size());
    n[k++] = static_cast<std::int32_t>(r.trace.size());
    out.append(reinterpret_cast<const char*>(n.data()), HEADER_BYTES);
    out += r.failure;
    out += r.trace;
}

// Reads one whole result at `at` in `buffer` and moves `at` past it, if all of it has arrived.
bool decode(const std::string& buffer, std::size_t& at, GameResult& r) {
    if (buffer.size() - at < HEADER_BYTES) return false;
    std::array<std::int32_t, NUMBERS> n{};
    std::memcpy(n.data(), buffer.data() + at, HEADER_BYTES);
    const auto failureBytes = static_cast<std::size_t>(n[NUMBERS - 2]);
    const auto traceBytes = static_cast<std::size_t>(n[NUMBERS - 1]);
    if (buffer.size() - at < HEADER_BYTES + failureBytes + traceBytes) return false;
    std::size_t k = 0;
    r.game = n[k++];
    r.deals = n[k++];
    r.winner = n[k++];
    for (auto* counts : {&r.exact, &r.beaten, &r.missed, &r.scoreTenths, &r.scoreSquares})
        for (int& c : *counts) c = n[k++];
    for (int& c : r.adCounts) c = n[k++];
    r.failure.assign(buffer, at + HEADER_BYTES, failureBytes);
    r.trace.assign(buffer, at + HEADER_BYTES + failureBytes, traceBytes);
    at += HEADER_BYTES + failureBytes + traceBytes;
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What the workers share with the parent, in memory mapped before they are forked: the next game
// nobody has taken yet, and for each worker the first game it has taken and not yet sent (0 when
// none), so the parent can name the game a worker lost.
class Claims {
public:
    static_assert(std::atomic<int>::is_always_lock_free, "the claims must work across processes");
    explicit Claims(int jobs) : mCount(static_cast<std::size_t>(jobs) + 1) {
        void* at = ::mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        mSlots = static_cast<std::atomic<int>*>(at);
        for (std::size_t i = 0; i < mCount; ++i) new (&mSlots[i]) std::atomic<int>(i == 0 ? 1 : 0);
    }
    ~Claims() {
        if (mSlots) ::munmap(mSlots, bytes());
    }
    Claims(const Claims&) = delete;
    Claims& operator=(const Claims&) = delete;
    bool ok() const { return mSlots != nullptr; }
    std::atomic<int>& next() { return mSlots[0]; }
    std::atomic<int>& firstUnsent(std::size_t worker) { return mSlots[worker + 1]; }

private:
    std::size_t bytes() const { return mCount * sizeof(std::atomic<int>); }
    std::size_t mCount;
    std::atomic<int>* mSlots = nullptr;
};

// The CPUs this process may run on, in order; empty when that cannot be read.
std::vector<int> allowedCpus() {
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// A worker stays on one CPU: one that wanders takes its caches' worth of misses at every move,
// which costs more than the moves could ever win back on a machine these workers fill.
void pinTo(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    ::sched_setaffinity(0, sizeof set, &set);  // best effort: unpinned it still plays
}

// A worker sends its results in batches: a write and a wake-up of the parent for every game would
// take a share of the very CPUs the workers play on. A batch goes once it holds BATCH_GAMES games or
// BATCH_BYTES bytes or has waited BATCH_AGE (so the progress count keeps moving when games are slow),
// and when the worker stops.
constexpr int BATCH_GAMES = 32;
constexpr std::size_t BATCH_BYTES = 32 * 1024;
constexpr auto BATCH_AGE = std::chrono::milliseconds(20);

// Blocks until the parent closes its end of the gate: it has started every worker by then, so no
// worker played on the CPU the parent was forking the others on.
void waitAtGate(int gate) {
    char byte;
    while (::read(gate, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(gate);
}

// Takes games off the shared counter until none is left (or one fails): a worker on a busy CPU
// plays fewer of them, and the run ends when the last game does, not the slowest worker's share.
[[noreturn]] void workerMain(const Options& options, Claims& claims, std::size_t k, int fd) {
    Options mine = options;
    mine.progress = nullptr;
    std::atomic<int>& firstUnsent = claims.firstUnsent(k);
    GameTable table(mine);
    std::string batch;
    int batched = 0;
    auto batchStarted = std::chrono::steady_clock::now();
    const auto send = [&] {
        if (!writeAll(fd, batch)) ::_exit(1);  // the parent stopped listening
        batch.clear();
        batched = 0;
        firstUnsent.store(0);
    };
    for (int g = claims.next().fetch_add(1); g <= options.games; g = claims.next().fetch_add(1)) {
        if (batched == 0) {
            firstUnsent.store(g);
            batchStarted = std::chrono::steady_clock::now();
        }
        GameResult r = table.play(g);
        encode(r, batch);
        ++batched;
        if (!r.failure.empty()) break;
        if (batched >= BATCH_GAMES || batch.size() >= BATCH_BYTES ||
            std::chrono::steady_clock::now() - batchStarted >= BATCH_AGE)
            send();
    }
    if (batched > 0) send();
    ::close(fd);
    ::_exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

}  // namespace

Summary runInProcesses(const Options& options, int jobs) {
    const auto started = std::chrono::steady_clock::now();
    SummaryBuilder builder(options);
    // Whatever the trace stream holds is written out now, so no child flushes a copy of it.
    if (options.trace) options.trace->flush();
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    std::string startFailure;
    Claims claims(jobs);
    if (!claims.ok()) startFailure = std::string("cannot share the game counter: ") + std::strerror(errno);
    const std::vector<int> cpus = allowedCpus();
    int gate[2] = {-1, -1};
    if (startFailure.empty() && ::pipe(gate) != 0)
        startFailure = std::string("cannot open the workers' start gate: ") + std::strerror(errno);
    for (int k = 0; k < jobs && startFailure.empty(); ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            startFailure = std::string("cannot open a pipe to a worker: ") + std::strerror(errno);
            break;
        }
        pid_t pid = ::fork();
        if (pid < 0) {
            startFailure = std::string("cannot start a worker: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            for (int j = 0; j < k; ++j) ::close(workers[static_cast<std::size_t>(j)].fd);
            ::close(gate[1]);
            if (!cpus.empty()) pinTo(cpus[static_cast<std::size_t>(k) % cpus.size()]);
            waitAtGate(gate[0]);
            workerMain(options, claims, static_cast<std::size_t>(k), fds[1]);
        }
        ::close(fds[1]);
        Worker& w = workers[static_cast<std::size_t>(k)];
        w.pid = pid;
        w.fd = fds[0];
    }
    // Every worker started (or the start failed): the gate opens.
    for (int end : gate)
        if (end >= 0) ::close(end);

    std::map<int, GameResult> arrived;  // finished games waiting for an earlier one
    int next = 1;
    bool running = startFailure.empty();
    std::vector<pollfd> polls;
    std::vector<Worker*> polled;
    char chunk[1 << 16];
    while (running && next <= options.games) {
        polls.clear();
        polled.clear();
        for (Worker& w : workers)
            if (w.fd >= 0) {
                polls.push_back({w.fd, POLLIN, 0});
                polled.push_back(&w);
            }
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *polled[i];
            const auto k = static_cast<std::size_t>(&w - workers.data());
            ssize_t n = ::read(w.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.buffer.append(chunk, static_cast<std::size_t>(n));
                std::size_t at = 0;
                GameResult r;
                while (decode(w.buffer, at, r)) arrived.emplace(r.game, std::move(r));
                w.buffer.erase(0, at);
                continue;
            }
            ::close(w.fd);
            w.fd = -1;
            // A worker that ends before sending a game it took lost it, which fails the run.
            // (A game it had sent is in `arrived` or already taken, below `next`.)
            const int lostGame = claims.firstUnsent(k).load();
            if (lostGame >= next && !arrived.count(lostGame)) {
                GameResult lost;
                lost.game = lostGame;
                lost.failure =
                    "game " + std::to_string(lostGame) + ": its worker process stopped without a result";
                arrived.emplace(lost.game, std::move(lost));
            }
        }
        for (auto it = arrived.find(next); it != arrived.end(); it = arrived.find(next)) {
            const bool more = builder.add(it->second);
            arrived.erase(it);
            ++next;
            if (!more) {
                running = false;
                break;
            }
        }
    }

    for (Worker& w : workers) {
        if (w.pid <= 0) continue;
        if (w.fd >= 0) {
            ::close(w.fd);
            if (!running) ::kill(w.pid, SIGTERM);  // its remaining games are not needed
        }
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Summary summary = builder.summary();
    if (!startFailure.empty() && summary.ok()) summary.failure = startFailure;
    // Every worker gone and a game never came (one died between taking it and saying so).
    if (summary.ok() && next <= options.games)
        summary.failure = "game " + std::to_string(next) + ": no worker process sent its result";
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

}  // namespace sim
