#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

// Counts the deals and bids it hears; on the deal it may take itself and another observer off.
struct Listener : MatchObserver {
    GamePlayScript* controller = nullptr;
    std::vector<MatchObserver*> removeOnDeal;
    int deals = 0;
    int bids = 0;
    void onDealt(int, const std::array<CardList, 4>&) override {
        ++deals;
        for (MatchObserver* o : removeOnDeal) controller->removeObserver(o);
    }
    void onBid(int, std::int32_t) override { ++bids; }
};

}  // namespace

TEST(MatchObservers, EveryObserverAddedBeforeAnEventHearsItEvenWhenOneIsTakenOffOnTheWay) {
    // A few observers, and more than the controller keeps its snapshot of on the stack.
    for (std::size_t count : {3u, 12u}) {
        SCOPED_TRACE(count);
        MatchFixture f(3, Human::Fast);
        std::vector<std::unique_ptr<Listener>> listeners;
        for (std::size_t i = 0; i < count; ++i) {
            listeners.push_back(std::make_unique<Listener>());
            listeners.back()->controller = &f.gp();
            f.gp().addObserver(listeners.back().get());
        }
        // The first takes itself and the last off while the deal is being told.
        listeners.front()->removeOnDeal = {listeners.front().get(), listeners.back().get()};
        ASSERT_TRUE(f.runUntil([&] { return listeners[1]->bids == 4; }));
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(listeners[i]->deals, 1);
            const bool removed = i == 0 || i == count - 1;
            EXPECT_EQ(listeners[i]->bids, removed ? 0 : 4);
        }
        for (std::size_t i = 1; i + 1 < count; ++i) f.gp().removeObserver(listeners[i].get());
    }
}
