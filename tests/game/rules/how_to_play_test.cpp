// The "How to play" page's worked deal says what the game's scoring computes.

#include "game/rules/how_to_play.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/rules/deal_score.h"

TEST(HowToPlay, TheWorkedDealScoresAsTheGameDoes) {
    int tricks = 0;
    std::set<int> kinds;  // -1 short of the bid, 0 exact, 1 over
    for (const std::string& line : game::workedDealLines()) {
        char seat[16] = {};
        int bid = 0, took = 0;
        float stated = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%15s bid %d, took %d: %f", seat, &bid, &took, &stated), 4)
            << line;
        EXPECT_NEAR(stated, game::dealScore(bid, took), 1e-4) << line;
        EXPECT_GE(bid, 1);
        EXPECT_LE(bid, 8);
        tricks += took;
        kinds.insert(took < bid ? -1 : took == bid ? 0 : 1);
        // Every line is on the page.
        bool shown = false;
        for (const std::string& p : game::howToPlayParagraphs())
            shown = shown || p.find(line) != std::string::npos;
        EXPECT_TRUE(shown) << line;
    }
    EXPECT_EQ(tricks, 13);
    EXPECT_EQ(kinds.size(), 3u);  // an exact bid, one beaten and one missed
}
