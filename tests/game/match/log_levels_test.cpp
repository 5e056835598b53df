// The match's own log lines during a normal game are at the level of what they report: a whole game,
// a new one, and the player's slips (a card dropped outside the turn, a card the rules refuse) write
// no warning and no error, apart from the two diagnostic lines the scoreboard writes at error level
// around its avatar pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

std::vector<std::string> warningsAndErrors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
        const bool loud = line.starts_with("[warning]") || line.starts_with("[error]");
        const bool scoreboardDiagnostic =
            line == "[error] pre profile pic" || line == "[error] post profile pic";
        if (loud && !scoreboardDiagnostic) out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(LogLevels, AWholeGameWithThePlayersSlipsWritesNoWarningOrError) {
    engine::LogCapture log;
    MatchFixture f(81, Human::Fast);
    // The player's slips: a drop while a bot is to play, and at the human's follow a card the rules
    // refuse (one of each, whenever they first arise).
    bool droppedOutsideTheTurn = false, droppedAnIllegalCard = false;
    ASSERT_TRUE(f.runUntil(
        [&] {
            if (!f.gp().seat(0) || f.hand(0).empty()) return !f.recorder.gameWinners.empty();
            if (!droppedOutsideTheTurn && !f.gp().isHumanTurn() && !f.gp().trickCards().empty()) {
                f.gp().onCardDroppedByPlayer(f.hand(0).front());
                droppedOutsideTheTurn = true;
            }
            if (!droppedAnIllegalCard && f.gp().isHumanTurn() && !f.gp().trickCards().empty()) {
                const CardList illegal = f.seat(0).getThrowableAndNonThrowableCards(false).mNonThrowableCards;
                if (!illegal.empty()) {
                    f.gp().onCardDroppedByPlayer(illegal.front());
                    droppedAnIllegalCard = true;
                }
            }
            return !f.recorder.gameWinners.empty();
        },
        3600));
    EXPECT_TRUE(droppedOutsideTheTurn);
    EXPECT_TRUE(droppedAnIllegalCard);
    EXPECT_EQ(log.count("ignored"), 2u) << "each slip is still logged";
    f.gp().onContinueGame();
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 66; }, 120));
    const std::vector<std::string> loud = warningsAndErrors(log);
    EXPECT_TRUE(loud.empty()) << loud.size() << " lines, the first: " << (loud.empty() ? "" : loud.front());
}
