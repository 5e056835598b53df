// The timings a player feels, on the engine clock: the bots' waits, the bot lead, the turn time-out,
// the opening of the bidding, the scoreboard's count and the next deal, the turn ring's colour.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/match/bid_slider.h"
#include "game/match/rgb_filler.h"
#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::mix;
using game::testing::SLACK;

namespace {

// Absorbs the rounding of double subtraction at both ends of a range, so that a wait landing
// exactly on a bound still passes.
constexpr double EPS = 1e-6;

// Both bounds belong to the range. Equal bounds therefore demand one exact time, give or take EPS.
// The checks are EXPECTs, so a miss inside a loop is reported and the later tricks are still
// measured.
void expectWithin(double value, double lo, double hi, const std::string& what) {
    EXPECT_GE(value, lo - EPS) << what;
    EXPECT_LE(value, hi + EPS) << what;
}

// Follows the seat's view to its timer object and on to the ring component without testing for
// null, so call it only once the seat has been given its place.
RGBFiller& ringOf(MatchFixture& f, int s) {
    return *f.gp().seatView(f.seat(s)).turnTimer->getComponent<RGBFiller>();
}

}  // namespace

// Plays one whole game first and measures afterwards, from the times the recorder collected.
TEST(Timings, EveryBotPlayWaitsHalfToOneSecondAndABotLeadsSevenTenthsAfterTheGather) {
    MatchFixture f(3, Human::Fast);
    auto& rec = f.recorder;
    ASSERT_TRUE(f.runUntil([&] { return !rec.gameWinners.empty(); }, 3600));
    // Five deals of 13 tricks make 65, with four plays each. These are ASSERTs because the
    // indexing below relies on both sizes.
    ASSERT_EQ(rec.plays.size(), 65u * 4);
    ASSERT_EQ(rec.trickTimes.size(), 65u);

    // Both start outside the range of a follow wait, so the first one measured replaces them.
    double shortest = 10, longest = 0;
    int botLeads = 0;
    // A cursor into the human's turn times. It is kept across tricks and only moves forward, since
    // turns and plays are both recorded in time order.
    std::size_t humanTurn = 0;
    for (std::size_t t = 0; t < 65; ++t) {
        // The plays form one flat list, so trick t owns entries 4t to 4t + 3; trick 14 starts at
        // entry 56.
        const auto* p = &rec.plays[4 * t];
        std::string trick = "trick " + std::to_string(t);
        // True for tricks 0, 13, 26, 39 and 52. With seat 0 leading trick 0, the bot-lead check
        // below has no need of a trick before the first.
        if (t % 13 == 0) {
            EXPECT_EQ(p[0].seat, 0) << "the human leads the first trick of every deal";
        }
        if (p[0].seat != 0) {
            ++botLeads;
            expectWithin(p[0].time - rec.trickTimes[t - 1], 0.7, 0.7 + SLACK, trick + ": bot lead");
        }
        for (int j = 1; j < 4; ++j) {
            // Play goes by descending seat index.
            EXPECT_EQ(p[j].seat, (p[j - 1].seat + 3) % 4) << trick;
            if (p[j].seat != 0) {
                double wait = p[j].time - p[j - 1].time;
                expectWithin(wait, 0.5, 1.0 + SLACK, trick + ": bot follow");
                // Only follow waits are gathered here, as a bot's lead has a fixed wait and would
                // say nothing about the spread.
                shortest = std::min(shortest, wait);
                longest = std::max(longest, wait);
            } else {
                // The human's follow turn comes one bot wait after the play before it.
                while (humanTurn < rec.humanTurnTimes.size() && rec.humanTurnTimes[humanTurn] < p[j - 1].time)
                    ++humanTurn;
                // The cursor now rests on the first human turn not earlier than the previous play;
                // this stops the test before a read past the end.
                ASSERT_LT(humanTurn, rec.humanTurnTimes.size());
                expectWithin(rec.humanTurnTimes[humanTurn] - p[j - 1].time, 0.5, 1.0 + SLACK,
                             trick + ": wait before the human's turn");
            }
        }
        // The award: 0.5 s after the fourth card, plus one more bot wait when a bot played it.
        double award = rec.trickTimes[t] - p[3].time;
        // After a bot's card two waits add up: 0.5 to 1.0 for the bot wait plus the fixed 0.5
        // gives 1.0 to 1.5, and each wait gets its own SLACK.
        if (p[3].seat == 0)
            expectWithin(award, 0.5, 0.5 + SLACK, trick + ": award after the human's card");
        else
            expectWithin(award, 1.0, 1.5 + 2 * SLACK, trick + ": award after a bot's card");
    }
    // Without a bot lead in the game, the 0.7 s check above would have passed without measuring
    // anything.
    EXPECT_GT(botLeads, 0);
    // The waits are drawn, not fixed.
    EXPECT_LT(shortest, 0.6);
    EXPECT_GT(longest, 0.9);
}

TEST(Timings, AnIdleHumanHasTheTimeOutsCardPlayedNineSecondsAfterTheTurnBegan) {
    struct Expect : MatchObserver {
        MatchFixture* f = nullptr;
        std::vector<std::pair<double, const Card*>> turns;
        std::vector<bool> leads;
        void onHumanTurn(bool isLeading) override {
            // Asks for the time-out's card as the turn begins and keeps the pointer. The choice
            // must come out the same nine seconds later, or the comparison at the end fails.
            turns.emplace_back(f->now(), f->seat(0).getRandomThrowCardOnTimeUp(isLeading));
            leads.push_back(isLeading);
        }
    } expect;
    // Built after the observer and so destroyed before it, even when a failed ASSERT returns early
    // and removeObserver is not reached.
    MatchFixture f(5, Human::TimeOut);
    expect.f = &f;
    f.gp().addObserver(&expect);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 13; }, 600));

    std::vector<game::testing::Recorder::Play> humanPlays;
    for (const auto& p : f.recorder.plays)
        if (p.seat == 0) humanPlays.push_back(p);
    // One deal gives the human 13 plays and 13 turns; both sizes must hold before entry i of one
    // list is paired with entry i of the other.
    ASSERT_EQ(humanPlays.size(), 13u);
    ASSERT_EQ(expect.turns.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        expectWithin(humanPlays[i].time - expect.turns[i].first, 9.0, 9.0 + SLACK,
                     "turn " + std::to_string(i));
        EXPECT_EQ(humanPlays[i].card, expect.turns[i].second) << "turn " << i;
    }
    // Both choices of the time-out were exercised: leading (an empty trick) and following.
    EXPECT_NE(std::count(expect.leads.begin(), expect.leads.end(), true), 0);
    EXPECT_NE(std::count(expect.leads.begin(), expect.leads.end(), false), 0);
    f.gp().removeObserver(&expect);
}

TEST(Timings, APlayAtFourSecondsStopsTheRingAndTheCountAndNothingIsPlayedLater) {
    MatchFixture f(5, Human::TimeOut);
    ASSERT_TRUE(f.runUntilHumanTurn());
    const double turn = f.now();
    RGBFiller& ring = ringOf(f, 0);
    EXPECT_TRUE(ring.gameObject().activeSelf());
    f.runTo(turn + 4.0);
    EXPECT_EQ(f.gp().turnTimer(), 6);
    // The human leads the first trick of a deal, when every card may be played, so the last one in
    // the hand will do.
    Card* card = f.hand(0).back();
    f.gp().onCardDroppedByPlayer(card);
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_FALSE(f.gp().isInvoking("startTurnTimer"));
    const std::size_t humanPlays = 1;
    // Just past the nine seconds of the stopped turn. A new turn cannot begin before 4 s, so its
    // own time-out cannot fall before 13 s, and a second play by seat 0 here could only come from
    // the old count.
    f.runTo(turn + 9.5);
    std::size_t seen = 0;
    for (const auto& p : f.recorder.plays)
        if (p.seat == 0) ++seen;
    EXPECT_EQ(seen, humanPlays);
    EXPECT_EQ(f.recorder.plays.front().card, card);
}

TEST(Timings, BiddingOpensOneSecondAfterTheLastCardLeavesTheDeck) {
    MatchFixture f(2, Human::TimeOut);
    // The 52nd card goes to seat 3; the frame it leaves is the frame seat 3's hand reaches 13.
    ASSERT_TRUE(f.runUntil([&] { return f.gp().seat(3) && f.seat(3).getCards().size() == 13; }));
    const double lastCardLeft = f.now();
    EXPECT_TRUE(f.recorder.chooserTimes.empty());
    // Guards against opening too early; the range check after the next wait guards against opening
    // too late.
    f.runTo(lastCardLeft + 0.9);
    EXPECT_FALSE(f.gp().mBidSlider->mDialog->activeSelf()) << "the chooser is hidden until the bidding opens";
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    // One frame of the deal's last step passes before the 1.0 s call is made.
    expectWithin(f.recorder.chooserTimes[0] - lastCardLeft, 1.0, 1.0 + SLACK, "bidding opens");
    EXPECT_TRUE(f.gp().mBidSlider->mDialog->activeSelf());
    EXPECT_TRUE(f.gp().isShowingBidPrompt());
}

TEST(Timings, TheScoreboardCountsTenToZeroAndTheNextDealsFirstCardLeavesElevenAndAHalfSecondsAfterItOpened) {
    MatchFixture f(4, Human::Fast);
    ScoreBoard& board = *f.gp().gameObject().getComponent<ScoreBoard>();
    ASSERT_TRUE(f.runUntil([&] { return board.mIsShowing; }, 300));
    const double opened = f.now();
    // The interstitial step (no ad manager) took 1.2 s after the 0.5 s that follows the last award.
    expectWithin(opened - f.recorder.trickTimes.back(), 1.7, 1.7 + SLACK, "board after the last trick");
    EXPECT_EQ(board.timerCount->text(), "10");
    EXPECT_TRUE(board.timerCount->gameObject().activeSelf());
    // At k = 3 the label reads "7" and at k = 10 it reads "0", with the board still up. It closes
    // one second after the zero.
    for (int k = 1; k <= 10; ++k) {
        f.runTo(opened + k);
        EXPECT_EQ(board.timerCount->text(), std::to_string(10 - k)) << "at " << k << " s";
        EXPECT_TRUE(board.mIsShowing);
    }
    f.runTo(opened + 11);
    EXPECT_FALSE(board.mIsShowing) << "the count ends 11 s after the board opened";
    // The hand must still be empty here, otherwise the wait below would end at once and not time
    // the first card.
    EXPECT_TRUE(f.hand(0).empty());
    ASSERT_TRUE(f.runUntil([&] { return !f.hand(0).empty(); }));
    expectWithin(f.now() - opened, 11.5, 11.5, "first card of the next deal");
    EXPECT_EQ(f.gp().round(), 2);
}

TEST(Timings, TheRingStartsEachRunFromTheColourThePreviousRunStoppedAt) {
    MatchFixture f(6, Human::TimeOut);
    ASSERT_TRUE(f.runUntilHumanTurn());
    RGBFiller& ring = ringOf(f, 0);
    // A copy, not a reference: the ring moves this field while it runs, and the check below needs
    // the value from before the run.
    const engine::Color start = ring._playerTurnTimerStart;
    const double first = f.now();
    f.runTo(first + 2.0);
    f.gp().onCardDroppedByPlayer(f.seat(0).getRandomThrowCardOnTimeUp(true));
    const engine::Color stopped = ring._playerTurnTimerStart;
    // The colour takes 5 s to reach the middle one, so 2.0 s gives 2 / 5 = 0.4.
    EXPECT_TRUE(game::testing::near(stopped, mix(start, ring._playerTurnTimerMid, 0.4f)))
        << "two fifths of the way from the start colour to the middle colour";
    EXPECT_FALSE(ring.gameObject().activeSelf());

    ASSERT_TRUE(f.runUntilHumanTurn());
    const double second = f.now();
    EXPECT_TRUE(ring.gameObject().activeSelf());
    EXPECT_EQ(ring._playerTurnTimerStart, stopped) << "the second run begins where the first stopped";
    // The fill starts again from zero, although the colour carries on from the last run.
    EXPECT_EQ(ring.loaderSprite->fillAmount(), 0.0f);
    f.runTo(second + 2.5);
    EXPECT_TRUE(
        game::testing::near(ring._playerTurnTimerStart, mix(stopped, ring._playerTurnTimerMid, 0.5f)));
    // The fill covers 10 s, twice the colour's first leg, so after 2.5 s it is at 0.25 while the
    // colour is at 0.5.
    EXPECT_NEAR(ring.loaderSprite->fillAmount(), 0.25f, 1e-4f);
}
