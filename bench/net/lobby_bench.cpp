// Random-join latency in the lobby with many open rooms: one join (and the seat given back, so the
// lobby stays as it was) against 10,000 open rooms of one version and member limit. Cases: every
// room listed alike (the join takes the oldest); rooms of 100 kinds of listing where the join asks
// for the newest kind; and a join that matches nothing.
//
//   build/release/bench/net/lobby_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "net/server/lobby.h"

namespace {

using namespace trickfour::net;
using namespace trickfour::net::server;

constexpr int KINDS_OF_LISTING = 100;

struct OpenRooms {
    Lobby lobby{20000, 16};
    std::vector<std::shared_ptr<RoomHandle>> rooms;

    OpenRooms(int count, int kinds) {
        for (int i = 0; i < count; ++i) {
            RoomOptions o;
            o.memberLimit = 4;
            o.properties = {{"RT", std::int32_t{1}}, {"kind", std::int32_t{i % kinds}}};
            o.listedKeys = {"RT", "kind"};
            rooms.push_back(std::make_shared<RoomHandle>());
            lobby.create("v1.6", o, rooms.back());
        }
    }
};

void joinAndLeave(benchmark::State& state, int kinds, const Properties& wanted) {
    OpenRooms open(static_cast<int>(state.range(0)), kinds);
    for (auto _ : state) {
        auto room = open.lobby.joinRandom("v1.6", wanted, 4);
        benchmark::DoNotOptimize(room);
        if (room) open.lobby.release(room.get());
    }
    state.counters["rooms"] = static_cast<double>(open.lobby.roomCount());
}

void BM_JoinRandom_AllAlike(benchmark::State& state) {
    joinAndLeave(state, 1, {{"RT", std::int32_t{1}}});
}
void BM_JoinRandom_NewestOfManyKinds(benchmark::State& state) {
    joinAndLeave(state, KINDS_OF_LISTING, {{"kind", std::int32_t{KINDS_OF_LISTING - 1}}});
}
void BM_JoinRandom_NoMatch(benchmark::State& state) {
    joinAndLeave(state, 1, {{"RT", std::int32_t{2}}});
}

BENCHMARK(BM_JoinRandom_AllAlike)->Arg(100)->Arg(10000);
BENCHMARK(BM_JoinRandom_NewestOfManyKinds)->Arg(100)->Arg(10000);
BENCHMARK(BM_JoinRandom_NoMatch)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
