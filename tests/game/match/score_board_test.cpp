// The scoreboard: its cells and totals, the one-decimal format, the winner after the fifth deal, the
// count from 10 to 0 and the notice 11 s after it opened; and the board inside a running game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

// The game scene's board with four seat records of its own; the scene's controller is switched off
// so that only the board acts.
struct BoardFixture {
    engine::World world;
    backends::HeadlessBackend backend{world};
    ScoreBoard* board = nullptr;
    // players owns the records; seats holds the same ones as the plain pointers show() takes. The
    // unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Player*> seats;
    // Each seat's win animation (the board shows the first seat's when it wins).
    std::vector<engine::GameObject*> winAnims;
    std::map<int, int> avatars{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    int hideNotices = 0;
    // Needed by the destructor: the callback captures this, and the subscription is made on the
    // class, not on one board.
    int subscription = 0;

    // Order matters: the scene builder is registered before the scene is loaded, and the
    // controller is switched off before a test lets time run.
    BoardFixture() {
        engine::setLogToStderr(false);
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
        world.scenes().registerScene(GAME_SCENE, buildGameScene);
        world.scenes().loadSceneNow(GAME_SCENE);
        engine::GameObject* c = world.find(GAME_SCENE);
        c->getComponent<GamePlayScript>()->setEnabled(false);
        board = c->getComponent<ScoreBoard>();
        for (int k = 0; k < 4; ++k) {
            players.push_back(std::make_unique<Player>(k));
            engine::GameObject& anim = world.createObject("anim" + std::to_string(k));
            anim.setActive(false);
            winAnims.push_back(&anim);
            seats.push_back(players.back().get());
        }
        subscription = ScoreBoard::subscribeScoreBoardHide([this] { ++hideNotices; });
    }
    ~BoardFixture() {
        ScoreBoard::unsubscribeScoreBoardHide(subscription);
        engine::setLogToStderr(true);
    }
    // One score per deal, deal 1 first. 0 stands for a deal not scored, which the board shows as a
    // dash.
    void setScores(int seat, std::array<float, 5> scores) {
        players[static_cast<std::size_t>(seat)]->mScores = scores;
    }
    // Child 0 of a row is not a seat's cell, so seat k is at child k + 1: seat 2 is read from
    // child 3.
    static std::string text(engine::GameObject* row, int seat) {
        return row->child(static_cast<std::size_t>(seat + 1))->getComponent<engine::Label>()->text();
    }
    std::string cell(int deal, int seat) {
        return text(board->mScoreRows[static_cast<std::size_t>(deal - 1)], seat);
    }
    std::string total(int seat) { return text(board->mResRow, seat); }
    void setCell(int deal, int seat, const std::string& t) {
        board->mScoreRows[static_cast<std::size_t>(deal - 1)]
            ->child(static_cast<std::size_t>(seat + 1))
            ->getComponent<engine::Label>()
            ->setText(t);
    }
    void runFor(double s) { backend.runFor(s); }
};

}  // namespace

TEST(ScoreBoardFormat, ScoresShowWithOneDecimalAndGroupSeparators) {
    struct Case {
        float value;
        const char* text;
    };
    // Halves round away from zero: -1234567.25 becomes -1,234,567.3. Rounding can carry into a new
    // group, as 999.95 to 1,000.0, and a negative value that rounds to zero loses its sign, as
    // -0.04 does.
    for (Case c : std::vector<Case>{{-4.0f, "-4.0"},
                                    {3.2f, "3.2"},
                                    {1.0f, "1.0"},
                                    {0.3f, "0.3"},
                                    {4.3f, "4.3"},
                                    {12.3f, "12.3"},
                                    {1234.5f, "1,234.5"},
                                    {-1234567.25f, "-1,234,567.3"},
                                    {999.95f, "1,000.0"},
                                    {-0.04f, "0.0"},
                                    {0.0f, "0.0"}})
        EXPECT_EQ(ScoreBoard::formatN1(c.value), c.text) << c.value;
}

namespace {

// The text a score took when every one went through printf: "%.1f" of the rounded value, grouped.
std::string printedN1(float value) {
    // Rounds a half away from zero before printing: 0.25 becomes 2.5, then 3, then 0.3. Printing
    // 0.25 directly would leave the half to printf, which commonly picks the even digit, 0.2.
    double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    // -0.04 rounds to -0.0, which compares equal to 0 and is replaced by a plain 0.
    if (rounded == 0) rounded = 0;
    char buf[64];
    // Printed without its sign, so the grouping below counts digits alone; the sign goes back on
    // in the return. 64 bytes are enough for the largest float, which has 39 digits before the
    // point.
    std::snprintf(buf, sizeof buf, "%.1f", std::fabs(rounded));
    const std::string s(buf);
    const std::size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in when the number of digits still to come is a multiple of three. For
        // 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567; i > 0 keeps 999
        // from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (rounded < 0 ? "-" : "") + grouped + s.substr(dot);
}

}  // namespace

TEST(ScoreBoardFormat, EveryScoreReadsAsPrintfWouldPrintIt) {
    // Halves of a tenth, neighbours of each, group boundaries, and values past the counted range.
    std::vector<float> values = {0.05f,  -0.05f, 0.15f,     0.25f,      0.35f,    0.45f, -0.45f,
                                 99.95f, 999.9f, 999.95f,   9999.95f,   99999.9f, 1e6f,  -1e6f,
                                 1e13f,  1e14f,  99999e10f, 1.0001e14f, 1e15f,    1e16f, -1e17f,
                                 1e20f,  3e38f,  -3e38f,    1e-30f,     -1e-30f,  -0.0f, 0.0f};
    // Steps of 0.05 from -1000 to 1000, each with the next float above and below. Every second
    // step is a half of a tenth, where one float to either side can change the rounding.
    for (int k = -20000; k <= 20000; ++k) {
        const float v = static_cast<float>(k) / 20.0f;
        values.insert(values.end(), {v, std::nextafter(v, 1e30f), std::nextafter(v, -1e30f)});
    }
    // A fixed seed, so a failing value turns up again on the next run.
    std::mt19937 gen(15);
    std::uniform_real_distribution<float> wide(-2e7f, 2e7f);
    for (int k = 0; k < 20000; ++k) values.push_back(wide(gen));
    for (float v : values) ASSERT_EQ(ScoreBoard::formatN1(v), printedN1(v)) << v;
}

TEST(ScoreBoardFill, AfterDealTwoTheFirstTwoRowsShowScoresUnscoredDealsShowADashAndLaterRowsAreLeftAlone) {
    BoardFixture f;
    f.setScores(0, {1.0f, 3.2f, 0, 0, 0});
    f.setScores(1, {-4.0f, 0, 0, 0, 0});  // deal 2 not scored for this seat
    f.setScores(2, {2.1f, -1.0f, 0, 0, 0});
    f.setScores(3, {1.0f, 1.0f, 0, 0, 2.0f});  // an entry beyond the rows shown still counts in the total
    // A mark no score can produce, so a row the board touches is noticed.
    for (int d = 3; d <= 5; ++d)
        for (int k = 0; k < 4; ++k) f.setCell(d, k, "x");
    // The arguments after the avatars are the deal shown, whether the game is over, and whether to
    // start the count.
    f.board->show(f.seats, f.avatars, 2, false, true);

    EXPECT_EQ(f.cell(1, 0), "1.0");
    EXPECT_EQ(f.cell(2, 0), "3.2");
    EXPECT_EQ(f.cell(1, 1), "-4.0");
    EXPECT_EQ(f.cell(2, 1), "-");
    EXPECT_EQ(f.cell(1, 2), "2.1");
    EXPECT_EQ(f.cell(2, 2), "-1.0");
    for (int d = 3; d <= 5; ++d)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f.cell(d, k), "x") << "row " << d << " is left as it was";
    // 1.0 + 3.2. The totals sum the five entries: seat 3 gets 1 + 1 + 2 = 4.0 although its fifth
    // deal is not shown.
    EXPECT_EQ(f.total(0), "4.2");
    EXPECT_EQ(f.total(1), "-4.0");
    EXPECT_EQ(f.total(2), "1.1");
    EXPECT_EQ(f.total(3), "4.0");
    EXPECT_TRUE(f.board->mIsShowing);
    EXPECT_TRUE(f.board->mDialog->activeSelf());
    EXPECT_TRUE(f.board->closeButton->activeSelf());
    EXPECT_FALSE(f.board->rematchButton->activeSelf());
    EXPECT_FALSE(f.board->homeButton->activeSelf());
    EXPECT_FALSE(f.board->mGameFinished);
}

TEST(ScoreBoardFill, TheWinnerIsTheFirstSeatWithTheHighestTotal) {
    struct Case {
        std::array<float, 4> totals;
        int winner;
    };
    const std::vector<Case> cases{
        {{12.3f, 12.3f, 8.0f, -2.0f}, 0},  // a tie goes to the lower seat
        {{5.0f, 7.5f, 7.5f, 1.0f}, 1},
        {{-3.0f, -1.0f, -2.0f, -4.0f}, 1},  // all negative: the least
                                            // negative
        {{-5.0f, -6.0f, -7.0f, -8.0f}, 0},
        {{1.0f, 2.0f, 3.0f, 4.0f}, 3},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreBoard::chooseWinner({c.totals.begin(), c.totals.end()}), c.winner);
        BoardFixture f;
        // The whole total goes into deal 1 and the rest stay 0, so the board's own sum equals the
        // value given to chooseWinner().
        for (int k = 0; k < 4; ++k) f.setScores(k, {c.totals[static_cast<std::size_t>(k)], 0, 0, 0, 0});
        f.board->show(f.seats, f.avatars, 5, true, true, f.winAnims);
        // The human is seat 0, so title, message and animations depend on whether that seat won;
        // which bot won makes no difference to them.
        const bool won = c.winner == 0;
        SCOPED_TRACE(std::to_string(c.totals[0]) + " " + std::to_string(c.totals[1]));
        EXPECT_EQ(f.board->mResTitle->text(), won ? "Congrats!" : "Sorry!");
        EXPECT_EQ(f.board->mMsg->text(), won ? "You won this game" : "You lost this game");
        EXPECT_EQ(f.board->mWinResultAnim->activeSelf(), won);
        EXPECT_EQ(f.board->mLoseResultAnim->activeSelf(), !won);
        EXPECT_EQ(f.winAnims[0]->activeSelf(), won);
        EXPECT_TRUE(f.board->mGameFinished);
        // The final board: no count, rematch and home instead of close.
        EXPECT_FALSE(f.board->isCountingDown());
        EXPECT_TRUE(f.board->rematchButton->activeSelf());
        EXPECT_TRUE(f.board->homeButton->activeSelf());
        EXPECT_FALSE(f.board->closeButton->activeSelf());
        EXPECT_FALSE(f.board->timerText->activeSelf());
        EXPECT_FALSE(f.board->timerCount->gameObject().activeSelf());
        EXPECT_FALSE(f.board->youText->activeSelf());
        // Longer than the 11 s after which a count would send its notice.
        f.runFor(15);
        EXPECT_EQ(f.hideNotices, 0);
    }
}

TEST(ScoreBoardCount, TheCountReadsTenWhenTheBoardOpensZeroTenSecondsLaterAndEndsOnceAtElevenSeconds) {
    BoardFixture f;
    f.board->show(f.seats, f.avatars, 1, false, true);
    EXPECT_EQ(f.board->timerCount->text(), "10");
    EXPECT_TRUE(f.board->timerCount->gameObject().activeSelf());
    EXPECT_TRUE(f.board->timerText->activeSelf());
    // After k seconds the label reads 10 - k, so 0 shows at 10 s. The notice comes one second
    // later, leaving the 0 visible for that second.
    for (int k = 1; k <= 10; ++k) {
        f.runFor(1.0);
        EXPECT_EQ(f.board->timerCount->text(), std::to_string(10 - k)) << k << " s";
        EXPECT_EQ(f.hideNotices, 0);
    }
    f.runFor(1.0);
    EXPECT_EQ(f.hideNotices, 1);
    EXPECT_FALSE(f.board->isCountingDown());
    f.runFor(20);
    EXPECT_EQ(f.hideNotices, 1) << "the count ends once";
}

TEST(ScoreBoardCount, HidingTheBoardLeavesTheCountRunning) {
    BoardFixture f;
    f.board->show(f.seats, f.avatars, 1, false, true);
    f.runFor(3);
    f.board->hide();
    EXPECT_FALSE(f.board->mIsShowing);
    EXPECT_FALSE(f.board->mDialog->activeSelf());
    // 3 s open and 8 s hidden make the 11 s at which the notice is due.
    f.runFor(8);
    EXPECT_EQ(f.hideNotices, 1);
}

TEST(ScoreBoardCount, TheTablesViewStartsNoCountAndLeavesARunningCountAlone) {
    {
        BoardFixture f;
        f.board->show(f.seats, f.avatars, 2, false, false);
        EXPECT_FALSE(f.board->timerText->activeSelf());
        EXPECT_FALSE(f.board->timerCount->gameObject().activeSelf());
        EXPECT_FALSE(f.board->isCountingDown());
        f.runFor(20);
        EXPECT_EQ(f.hideNotices, 0);
    }
    {
        // Opened again as the table's view during the count between deals: the count still ends 11 s
        // after the deal's board opened, so the next deal is not held up.
        BoardFixture f;
        f.board->show(f.seats, f.avatars, 1, false, true);
        f.runFor(3);
        // This is 3 s into the count, so the label reads 7 and the count must go on unseen. 3 +
        // 7.5 = 10.5 s gives no notice yet; another 0.5 s reaches 11.
        f.board->show(f.seats, f.avatars, 2, false, false);
        EXPECT_TRUE(f.board->isCountingDown());
        EXPECT_FALSE(f.board->timerText->activeSelf()) << "the table's view shows no count";
        EXPECT_EQ(f.board->timerCount->text(), "7") << "the running count keeps its number";
        f.runFor(7.5);
        EXPECT_EQ(f.hideNotices, 0);
        f.runFor(0.5);
        EXPECT_EQ(f.hideNotices, 1);
    }
}

TEST(ScoreBoardInGame, TheTablesScoreboardViewDuringTheCountBetweenDealsDoesNotHoldUpTheNextDeal) {
    MatchFixture f(21, Human::Fast);
    ScoreBoard& board = *f.gp().gameObject().getComponent<ScoreBoard>();
    ASSERT_TRUE(f.runUntil([&] { return board.mIsShowing; }, 300));
    const double opened = f.now();
    f.runFor(2);
    board.hide();  // the close control
    // Opened again 2 s into the count. Were the count restarted here, the next deal would come
    // about 2 s later than the 11.5 checked below.
    f.gp().showScoreboard();
    EXPECT_TRUE(board.mIsShowing);
    // The human's hand is empty while the board is up, so its filling marks the next deal: 11 s of
    // count and a further 0.5 s.
    ASSERT_TRUE(f.runUntil([&] { return !f.hand(0).empty(); }, 30));
    EXPECT_NEAR(f.now() - opened, 11.5, 1e-6);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == 2; }, 5));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f.hand(s).size(), 13u);
}

TEST(ScoreBoardInGame, TheViewDuringADealShowsDashesForTheDealInProgressAndClosingItLeavesTheDealGoing) {
    MatchFixture f(22, Human::Fast);
    // Three tricks in, so the deal is under way and has no scores yet; row 0 must show dashes, not
    // 0.0.
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 3; }, 120));
    ScoreBoard& board = *f.gp().scoreBoard();
    f.gp().showScoreboard();
    EXPECT_TRUE(board.mIsShowing);
    EXPECT_TRUE(f.gp().isScoreBoardShowing());
    EXPECT_FALSE(board.isCountingDown());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(board.mScoreRows[0]
                      ->child(static_cast<std::size_t>(k + 1))
                      ->getComponent<engine::Label>()
                      ->text(),
                  "-");
    board.hide();
    // Four scores, one per seat, mark the end of the deal; the 13 tricks then show that none was
    // dropped while the board was open.
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.scores.size() == 4; }, 120))
        << "the deal goes on to its end";
    EXPECT_EQ(f.recorder.trickWinners.size(), 13u);
}

TEST(ScoreBoardInGame, AfterTheFifthDealTheBoardStaysWithTheResultAndTheDealLabelKeepsFive) {
    MatchFixture f(23, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
    ScoreBoard& board = *f.gp().scoreBoard();
    // Far past the 11 s of a count, so a sixth deal would have started by now if the board had let
    // one through.
    f.runFor(30);
    EXPECT_TRUE(board.mIsShowing);
    EXPECT_TRUE(board.mGameFinished);
    EXPECT_FALSE(board.isCountingDown());
    EXPECT_TRUE(board.rematchButton->activeSelf());
    EXPECT_TRUE(board.homeButton->activeSelf());
    EXPECT_FALSE(board.closeButton->activeSelf());
    EXPECT_EQ(f.gp().mRoundLabel->text(), "5");
    // The counter has moved on to 6 although no sixth deal follows; the label must not follow it.
    EXPECT_EQ(f.gp().round(), 6);
    EXPECT_EQ(f.recorder.deals.size(), 5u) << "no sixth deal";
    // The totals row shows each seat's game total; the title names the winner's side.
    std::vector<float> totals;
    for (int s = 0; s < 4; ++s) {
        totals.push_back(f.seat(s).getScoreSum());
        EXPECT_EQ(
            board.mResRow->child(static_cast<std::size_t>(s + 1))->getComponent<engine::Label>()->text(),
            ScoreBoard::formatN1(totals.back()));
    }
    EXPECT_EQ(f.recorder.gameWinners[0], ScoreBoard::chooseWinner(totals));
    EXPECT_EQ(board.mResTitle->text(), f.recorder.gameWinners[0] == 0 ? "Congrats!" : "Sorry!");
}

TEST(ScoreBoardInGame, TheTablesViewAfterTheFifthDealShowsTheResultAgain) {
    MatchFixture f(24, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
    ScoreBoard& board = *f.gp().scoreBoard();
    const std::string title = board.mResTitle->text();
    board.hide();
    // The same call that opens the plain table view during a deal; after the fifth deal it has to
    // bring back the final board.
    f.gp().showScoreboard();
    EXPECT_TRUE(board.mIsShowing);
    EXPECT_TRUE(board.mGameFinished);
    EXPECT_EQ(board.mResTitle->text(), title);
    EXPECT_TRUE(board.rematchButton->activeSelf()) << "the rematch control stays reachable";
    EXPECT_TRUE(board.homeButton->activeSelf());
    EXPECT_FALSE(board.isCountingDown());
    for (int k = 0; k < 4; ++k) {
        // Row index 4 is deal 5, whereas score() takes the deal number itself.
        const std::string fifth = board.mScoreRows[4]
                                      ->child(static_cast<std::size_t>(k + 1))
                                      ->getComponent<engine::Label>()
                                      ->text();
        EXPECT_EQ(fifth, ScoreBoard::formatN1(f.seat(k).score(5))) << "the fifth deal's row is filled";
    }
    f.runFor(20);
    EXPECT_EQ(f.recorder.deals.size(), 5u);
}
