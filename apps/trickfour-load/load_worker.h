#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "apps/trickfour-load/latency_histogram.h"
#include "apps/trickfour-load/match_mix.h"
#include "net/protocol/frame_reader.h"
#include "net/protocol/messages.h"

namespace trickfour::load {

struct LoadPlan {
    // The servers, as host and port; member g connects to the (g mod count)-th. With several
    // (a cluster), a joiner whose room is elsewhere follows the redirect.
    std::vector<std::pair<std::string, std::uint16_t>> servers = {{"127.0.0.1", 7450}};
    int rooms = 250;
    // Room r is named "load-(roomBase + r)" and listed so: two runs against the same servers at
    // once (a probe beside a load) give distinct bases, so neither creates nor joins the other's.
    int roomBase = 0;
    int members = 4;
    double rate = 2;        // calls per second per member
    int payloadBytes = 40;  // size of one call frame on the wire
    int threads = 8;
    // Over the server's WebSocket listener (the servers' addresses are its): masked binary messages.
    bool webSocket = false;
    // The calls of online matches instead of `rate` calls of `payloadBytes` (see match_mix.h).
    MatchMix* mix = nullptr;
};

// Progress of the setup, counted by every worker.
struct SetupCounters {
    std::atomic<int> inLobby{0};
    std::atomic<int> created{0};
    std::atomic<int> joined{0};
    std::atomic<int> failures{0};
};

// The measured window, in steady-clock nanoseconds.
struct Window {
    std::int64_t start = 0;  // sending begins
    std::int64_t from = 0;   // measuring begins (after the warm-up)
    std::int64_t until = 0;  // sending and measuring end
};

std::int64_t nowNs();

// One client thread: an io_context serving its share of the members (every `threads`-th one),
// so the four members of a room sit on different threads like four devices would.
class LoadWorker {
public:
    LoadWorker(int index, const LoadPlan& plan, SetupCounters& counters);
    ~LoadWorker();

    void run();  // the thread: connects its members, then serves them until stopped
    void postJoins();
    void postSending(Window window);
    void stop();

    // Results, read after the thread has ended (the atomics also while it runs).
    std::atomic<std::uint64_t> sentInWindow{0};
    std::atomic<std::uint64_t> expectedInWindow{0};  // deliveries the calls sent in the window owe
    std::atomic<std::uint64_t> receivedInWindow{0};
    std::atomic<bool> sendingDone{false};
    LatencyHistogram latency;
    LatencyHistogram joinTime;  // from JoinRandom sent to RoomJoined, redirects included
    std::uint64_t redirects = 0;
    std::uint64_t reordered = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t gaps = 0;
    std::uint64_t disconnects = 0;
    std::uint64_t mismatched = 0;  // match mix: a call other than the one its sender sends next
    std::string error;

private:
    struct Member;

    void read(Member& m);
    void connect(Member& m, const std::string& host, std::uint16_t port);
    void follow(Member& m, const net::Redirect& redirect);
    void onMessage(Member& m, net::ServerMessage message, std::int64_t receivedAt);
    void queue(Member& m, std::string_view frame);
    void flush(Member& m);
    void tick();
    void sendMix(std::int64_t now);
    void startMix();
    void receiveMix(Member& m, const net::Call& call, std::int64_t at);

    int mIndex;
    LoadPlan mPlan;
    SetupCounters& mCounters;
    asio::io_context mContext{1};
    asio::steady_timer mTimer{mContext};
    std::vector<std::unique_ptr<Member>> mMembers;
    std::vector<Member*> mBySchedule;  // sorted by send phase
    std::vector<Member*> mDirty;
    Window mWindow;
    std::size_t mCursor = 0;
    std::int64_t mCycle = 0;
    std::int64_t mPeriodNs = 0;
    // Heartbeats: every member pings once per HEARTBEAT_NS at its own phase, in phase order.
    static constexpr std::int64_t HEARTBEAT_NS = 1'000'000'000;  // the server's default heartbeat
    std::vector<Member*> mByPing;
    std::size_t mPingCursor = 0;
    std::int64_t mPingCycle = 0;
    std::int64_t mPingStart = 0;
    bool mSending = false;
    std::vector<std::pair<std::int64_t, Member*>> mMixDue;  // a min-heap on the next call's moment
};

}  // namespace trickfour::load
