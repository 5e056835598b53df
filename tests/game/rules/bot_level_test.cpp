#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "game/rules/bot_level.h"

using namespace game;

TEST(BotLevel, EveryLevelsNameRoundTripsThroughThePreferencesAndTheControlVisitsEachOnce) {
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    std::set<std::string> names, labels;
    BotLevel level = DEFAULT_BOT_LEVEL;
    for (std::size_t i = 0; i < BOT_LEVELS.size(); ++i) {
        EXPECT_EQ(BOT_LEVELS[i].level, level) << i;  // the control goes through the list in order
        EXPECT_EQ(botLevelFromName(botLevelName(level)), level);
        storeBotLevel(level);
        EXPECT_EQ(engine::prefs().getString(PREF_KEY_BOT_LEVEL), botLevelName(level));
        EXPECT_EQ(storedBotLevel(), level);
        names.emplace(botLevelName(level));
        labels.emplace(botLevelLabel(level));
        level = nextBotLevel(level);
    }
    EXPECT_EQ(level, DEFAULT_BOT_LEVEL);  // and back to the first
    EXPECT_EQ(names, (std::set<std::string>{"classic", "steady", "expert"}));
    EXPECT_EQ(labels, (std::set<std::string>{"Classic", "Steady", "Expert"}));
    EXPECT_EQ(botLevelNames(), "classic, steady, expert");
    // Only the exact names: a label or another case is no name.
    for (const char* text : {"Steady", "EXPERT", "", "expert ", "hard"})
        EXPECT_FALSE(botLevelFromName(text).has_value()) << text;
    // What builds with two levels stored keeps its meaning: "expert" is the Expert, "classic" Classic.
    engine::prefs().setString(PREF_KEY_BOT_LEVEL, "expert");
    EXPECT_EQ(storedBotLevel(), BotLevel::Expert);
    engine::prefs().setString(PREF_KEY_BOT_LEVEL, "classic");
    EXPECT_EQ(storedBotLevel(), BotLevel::Classic);
}

TEST(BotLevel, ADamagedStoredLevelPlaysClassicWithOneLogLine) {
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::prefs().setString(PREF_KEY_BOT_LEVEL, "steady\nexpert");
    engine::LogCapture log;
    EXPECT_EQ(storedBotLevel(), BotLevel::Classic);
    EXPECT_EQ(log.count("Unknown bot level"), 1u);
}
