#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/sprite.h"
#include "game/frontend/dialog.h"
#include "game/match/rgb_filler.h"
#include "match_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

std::size_t playsOf(const MatchFixture& f, int seat) {
    std::size_t n = 0;
    for (const auto& p : f.recorder.plays)
        if (p.seat == seat) ++n;
    return n;
}

// The ways a page opens over a local table and closes again.
struct Page {
    const char* name;
    std::function<void(MatchFixture&)> open;
    std::function<void(MatchFixture&)> close;
};

}  // namespace

// The pause page (pause button, then Resume or the back key) and the rules page (F1, then F1 again or
// Close) hold a local table: the human's turn count, the bots and the turn ring stand still however
// long the page stays open, and the turn goes on where it was when it closes (9 s in all).
TEST(MatchPause, APageOverALocalTableHoldsTheTurnAndItGoesOnWhereItWas) {
    const Page pages[] = {
        {"pause, resume", [](MatchFixture& f) { f.gp().onPauseGame(); },
         [](MatchFixture& f) { f.gp().onResumeGame(); }},
        {"pause, back key", [](MatchFixture& f) { f.gp().onPauseGame(); },
         [](MatchFixture& f) { f.backend.backKey(f.now()); }},
        {"rules by F1", [](MatchFixture& f) { f.backend.key(f.now(), engine::Key::F1); },
         [](MatchFixture& f) { f.backend.key(f.now(), engine::Key::F1); }},
        {"rules, close", [](MatchFixture& f) { f.gp().mRulesPanel->show(); },
         [](MatchFixture& f) { f.gp().mRulesPanel->hide(); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        MatchFixture f(5, Human::TimeOut);
        ASSERT_TRUE(f.runUntilHumanTurn());
        const double turn = f.now();
        f.runTo(turn + 3.0);
        ASSERT_EQ(f.gp().turnTimer(), 7);
        const std::size_t playsBefore = f.recorder.plays.size();
        engine::Sprite* ring = f.gp().seatView(f.seat(0)).turnTimer->getComponent<engine::Sprite>();
        page.open(f);
        f.runFor(2 * FRAME);
        ASSERT_TRUE(f.gp().isMatchHeld());
        const float fill = ring->fillAmount();
        f.runFor(60);
        EXPECT_EQ(f.gp().turnTimer(), 7);
        EXPECT_EQ(f.recorder.plays.size(), playsBefore);
        EXPECT_FLOAT_EQ(ring->fillAmount(), fill);

        page.close(f);
        f.runFor(FRAME);
        EXPECT_FALSE(f.gp().isMatchHeld());
        const double closedAt = f.now();
        ASSERT_TRUE(f.runUntil([&] { return playsOf(f, 0) == 1; }, 20));
        // 3 s before the page, so 6 s after it (less the frames the page took to open and close).
        EXPECT_NEAR(f.recorder.plays.back().time - closedAt, 6.0, 3 * FRAME);
        EXPECT_EQ(f.recorder.plays.back().seat, 0);
    }
}
