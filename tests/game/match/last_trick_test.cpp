#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "game/match/last_trick.h"
#include "game/scenes/table_layout.h"
#include "match_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

LastTrick& viewOf(MatchFixture& f) {
    return *f.world.find(GAME_SCENE)->getComponent<LastTrick>();
}

const engine::Label& labelIn(engine::GameObject& o, const char* child) {
    return *o.findChild(child)->getComponent<engine::Label>();
}

bool anyCollider(const engine::GameObject& o) {
    if (o.getComponent<engine::BoxCollider>()) return true;
    for (const engine::GameObject* c : o.children())
        if (anyCollider(*c)) return true;
    return false;
}

}  // namespace

// Held L shows the trick taken last: each seat's card where it was played, with the seat's name, the
// taker marked and named; the match plays on beneath it, and letting go hides it.
TEST(LastTrick, HoldingLShowsTheLastTricksCardsByPlaceAndTakerWhilePlayGoesOn) {
    MatchFixture f(4, Human::Fast);
    LastTrick& view = viewOf(f);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 1; }));
    f.world.input().pushKey(engine::Key::L);
    f.runFor(2 * FRAME);
    ASSERT_TRUE(view.isShowing());
    engine::GameObject& panel = *f.world.find("LastTrick");
    EXPECT_FALSE(anyCollider(panel)) << "the pointer reaches the table beneath";
    const int winner = f.recorder.trickWinners[0];
    for (std::size_t i = 0; i < 4; ++i) {
        const Recorder::Play& p = f.recorder.plays[i];
        engine::GameObject& card = *panel.findChild("card" + std::to_string(p.seat));
        SCOPED_TRACE(p.seat);
        EXPECT_TRUE(card.activeSelf());
        EXPECT_EQ(labelIn(card, "rank").text(), rankText(p.rank));
        EXPECT_EQ(card.localPosition(), layout::LEAD_TARGETS[static_cast<std::size_t>(p.seat)]);
        EXPECT_EQ(card.findChild("taker")->activeSelf(), p.seat == winner);
        EXPECT_EQ(labelIn(card, "seat").text(), f.gp()
                                                    .mProfilePics[static_cast<std::size_t>(p.seat)]
                                                    ->findChild("name")
                                                    ->getComponent<engine::Label>()
                                                    ->text());
    }
    EXPECT_NE(labelIn(panel, "title").text().find(" took it"), std::string::npos);
    // The match goes on while it shows; once the next trick is taken, that one shows.
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 2; }, 10));
    EXPECT_TRUE(view.isShowing());
    const Recorder::Play& next = f.recorder.plays[4];
    EXPECT_EQ(labelIn(*panel.findChild("card" + std::to_string(next.seat)), "rank").text(),
              rankText(next.rank));
    f.world.input().pushKeyUp(engine::Key::L);
    f.runFor(2 * FRAME);
    EXPECT_FALSE(view.isShowing());
    EXPECT_FALSE(panel.activeSelf());
}

// Pressing a won pile shows it until the press ends; and peeking changes nothing in the match: a
// seeded game played with peeks (L held through tricks, piles pressed) plays the same cards at the
// same times as the one without.
TEST(LastTrick, APressedPileShowsItAndPeekingChangesNothingInTheMatch) {
    std::vector<std::vector<std::pair<std::string, double>>> games;
    for (bool peek : {false, true}) {
        MatchFixture f(9, Human::Fast);
        LastTrick& view = viewOf(f);
        if (peek) {
            ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 2; }));
            const engine::Vec2 pile = f.toScreen(layout::TRICK_TARGETS[2]);
            f.backend.press(f.now(), 1, pile);
            f.runFor(2 * FRAME);
            EXPECT_TRUE(view.isShowing());
            f.backend.release(f.now() + 1.5, 1, pile);
            f.runFor(1.5 + 2 * FRAME);
            EXPECT_FALSE(view.isShowing());
            f.world.input().pushKey(engine::Key::L);
            f.runUntil([&] { return f.recorder.trickWinners.size() == 6; });
            f.world.input().pushKeyUp(engine::Key::L);
        }
        ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
        std::vector<std::pair<std::string, double>> record;
        for (const Recorder::Play& p : f.recorder.plays)
            record.emplace_back(std::to_string(p.seat) + suitWord(p.suit) + rankText(p.rank), p.time);
        games.push_back(record);
    }
    ASSERT_EQ(games[0].size(), 5u * 52u);
    EXPECT_EQ(games[0], games[1]);
}
