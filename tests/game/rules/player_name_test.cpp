// A player's own name and names received from other devices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/rules/player_name.h"

namespace {

// The limit counts characters after the outer spaces are trimmed, not bytes. validPlayerName and
// playerNameProblem must agree on each row: the problem text is empty exactly when there is a
// name.
TEST(PlayerName, OnlyOneToSixteenPrintableCharactersAreAName) {
    struct Case {
        // A std::string, because one row holds a zero byte in the middle; it is built with an
        // explicit length of 4, where a plain C string would end after "An".
        std::string text;
        const char* name;  // nullptr: not a name
    };
    // Trimming comes before counting: sixteen spaces and one three-byte character make 17
    // characters, yet the row passes with a single character left. The row of four-byte characters
    // is 64 bytes long and still exactly 16 characters.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Ann Lee  ", "Ann Lee"},
        {"X", "X"},
        {"abcdefghijklmnop", "abcdefghijklmnop"},  // 16
        {"abcdefghijklmnopq", nullptr},            // 17
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},              // two bytes, one character
        {std::string(16, ' ') + "\xE6\x9D\x8E", "\xE6\x9D\x8E"},
        {"\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1"
         "\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1"
         "\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1",
         "\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1"
         "\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1"
         "\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1\xF0\x9F\x82\xA1"},  // 16 four-byte characters
        {"", nullptr},
        {"    ", nullptr},
        {"Ann\nLee", nullptr},
        {"Ann\tLee", nullptr},
        {std::string("An\0n", 4), nullptr},
        {"Ann\x7F", nullptr},
        {"Ann\xC2\x85", nullptr},       // C1 next line
        {"\xE2\x80\xAEnnA", nullptr},   // right-to-left override
        {"Ann\xE2\x81\xA6x", nullptr},  // left-to-right isolate
        {"Ann\xE2\x80\x8F", nullptr},   // right-to-left mark
        {"A\xE2\x80\x8B"
         "nn",
         nullptr},                     // zero-width space
        {"Ann\xE2\x80\xA8", nullptr},  // line separator
        {"Ann\xFF", nullptr},          // not UTF-8
        {"Ann\xC3", nullptr},          // cut short
        {"\xC0\xAF", nullptr},         // overlong
        {"\xED\xA0\x80", nullptr},     // a surrogate
        {std::string(10000, 'a'), nullptr},
    };
    for (const auto& c : cases) {
        auto name = game::validPlayerName(c.text);
        if (c.name) {
            // Stops the test here when there is no name, since the next line dereferences the
            // result.
            ASSERT_TRUE(name) << c.text;
            EXPECT_EQ(*name, c.name);
            EXPECT_EQ(game::playerNameProblem(c.text), "");
        } else {
            EXPECT_FALSE(name) << c.text;
            EXPECT_NE(game::playerNameProblem(c.text), "") << c.text;
        }
    }
}

// The second argument is the fallback, returned whole whenever the first is not a valid name.
TEST(PlayerName, AReceivedNameThatIsNoNameShowsAsTheGuestName) {
    EXPECT_EQ(game::shownPlayerName("Ann", "Guest_7"), "Ann");
    EXPECT_EQ(game::shownPlayerName("\xE2\x80\xAEnnA", "Guest_7"), "Guest_7");
    // An overlong name is replaced, not cut down to its first sixteen characters.
    EXPECT_EQ(game::shownPlayerName(std::string(10000, 'x'), "Guest_7"), "Guest_7");
    EXPECT_EQ(game::shownPlayerName("", "Guest_7"), "Guest_7");
}

// The search starts at the guest's own number and counts up until a name is free, going from 99
// round to 0. With 99 and both Guest_99 and Guest_0 taken, it ends at Guest_1.
TEST(PlayerName, AGuestNameTakenAtTheTableGivesWayToTheNextFreeNumber) {
    struct Case {
        int n;
        std::vector<std::string> taken;
        const char* name;
    };
    const Case cases[] = {
        {46, {}, "Guest_46"},
        {46, {"Guest_12", "Guest_47"}, "Guest_46"},
        {46, {"Guest_46"}, "Guest_47"},
        {46, {"Guest_46", "Guest_47", "Guest_48"}, "Guest_49"},
        {99, {"Guest_99"}, "Guest_0"},
        {99, {"Guest_99", "Guest_0"}, "Guest_1"},
        {0, {"Ann", "Guest_0"}, "Guest_1"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::distinctGuestName(c.n, c.taken), c.name) << c.n;
}

TEST(PlayerName, TheStoredNameKeepsOnlyNamesAndEmptyMeansTheGuest) {
    // From here the stored name reads as empty, which the first check relies on.
    engine::setPrefs(nullptr);
    EXPECT_EQ(game::storedPlayerName(), "");
    EXPECT_TRUE(game::storePlayerName(" Ann "));
    EXPECT_EQ(game::storedPlayerName(), "Ann");
    // A refused name returns false and leaves the earlier "Ann" in place.
    EXPECT_FALSE(game::storePlayerName("Ann\x01"));
    EXPECT_EQ(game::storedPlayerName(), "Ann");  // nothing stored
    // Empty text is no valid name, but storing it succeeds: it is how a chosen name is cleared.
    EXPECT_TRUE(game::storePlayerName(""));
    EXPECT_EQ(game::storedPlayerName(), "");
    // A damaged store: the text is set aside with a warning.
    engine::prefs().setString(game::PREF_KEY_PLAYER_NAME,
                              "\xE2\x80\xAE"
                              "evil");
    // Must exist before the read, because the warning is logged while storedPlayerName looks at
    // the text. That text was written straight to the preferences, past the check in
    // storePlayerName.
    engine::LogCapture log;
    EXPECT_EQ(game::storedPlayerName(), "");
    EXPECT_TRUE(log.contains("is not a name"));
    engine::setPrefs(nullptr);
}

}  // namespace
