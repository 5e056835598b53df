// Random-join latency in the lobby with many open rooms: one join (and the seat given back, so the
// lobby stays as it was) against up to 10,000 open rooms of one version and member limit. Cases:
// every room listed alike (the join takes the oldest); every room full but the newest; a join that
// matches nothing; and every room listed differently, the join asking for the newest's listing
// (the index's worst case: one group per room).
//
//   build/release/bench/net/lobby_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "net/server/lobby.h"

namespace {

using namespace trickfour::net;
using namespace trickfour::net::server;

struct OpenRooms {
    Lobby lobby{20000, 16};
    std::vector<std::shared_ptr<RoomHandle>> rooms;

    // `kinds` listings, room i has kind i % kinds; with `fullButNewest` every other room's seats are taken.
    OpenRooms(int count, int kinds, bool fullButNewest) {
        for (int i = 0; i < count; ++i) {
            RoomOptions o;
            o.memberLimit = 4;
            o.properties = {{"RT", std::int32_t{1}}, {"kind", std::int32_t{i % kinds}}};
            o.listedKeys = {"RT", "kind"};
            rooms.push_back(std::make_shared<RoomHandle>());
            lobby.create("v1.6", o, rooms.back());
            if (fullButNewest && i + 1 < count)
                for (int seat = 1; seat < 4; ++seat) lobby.joinRandom("v1.6", {}, 4);
        }
    }
};

void joinAndLeave(benchmark::State& state, int kinds, const Properties& wanted, bool fullButNewest = false) {
    OpenRooms open(static_cast<int>(state.range(0)), kinds, fullButNewest);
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
void BM_JoinRandom_OnlyTheNewestHasASeat(benchmark::State& state) {
    joinAndLeave(state, 1, {{"RT", std::int32_t{1}}}, true);
}
void BM_JoinRandom_NoMatch(benchmark::State& state) {
    joinAndLeave(state, 1, {{"RT", std::int32_t{2}}});
}
void BM_JoinRandom_EveryListingDifferent(benchmark::State& state) {
    const auto rooms = static_cast<int>(state.range(0));
    joinAndLeave(state, rooms, {{"kind", std::int32_t{rooms - 1}}});
}

BENCHMARK(BM_JoinRandom_AllAlike)->Arg(100)->Arg(10000);
BENCHMARK(BM_JoinRandom_OnlyTheNewestHasASeat)->Arg(100)->Arg(10000);
BENCHMARK(BM_JoinRandom_NoMatch)->Arg(100)->Arg(10000);
BENCHMARK(BM_JoinRandom_EveryListingDifferent)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
