#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/cards/constants.h"

using game::Constants;

TEST(Constants, SeatAndPassDirectionValues) {
    EXPECT_EQ(Constants::PLAYER_USER, 0);
    EXPECT_EQ(Constants::PLAYER_2, 1);
    EXPECT_EQ(Constants::PLAYER_3, 2);
    EXPECT_EQ(Constants::PLAYER_4, 3);
    EXPECT_EQ(Constants::PASS_DIRECTN_LEFT, 0);
    EXPECT_EQ(Constants::PASS_DIRECTN_RIGHT, 1);
    EXPECT_EQ(Constants::PASS_DIRECTN_ACROSS, 2);
}

TEST(Constants, ThemeNamesAndTheBackgroundPrefix) {
    EXPECT_STREQ(Constants::CARD_FRONT_THEME_SET_1, "set_01");
    EXPECT_STREQ(Constants::CARD_FRONT_THEME_SET_6, "set_06");
    EXPECT_STREQ(Constants::CARD_BACK_THEME_1, "back_01");
    EXPECT_STREQ(Constants::CARD_BACK_THEME_7, "back_07");
    const char* backgrounds[] = {Constants::BACKGROUND_THEME_1, Constants::BACKGROUND_THEME_2,
                                 Constants::BACKGROUND_THEME_3, Constants::BACKGROUND_THEME_4,
                                 Constants::BACKGROUND_THEME_5};
    ASSERT_EQ(Constants::NO_OF_BACKGROUND_THEMES, 5);
    for (int i = 0; i < Constants::NO_OF_BACKGROUND_THEMES; ++i)
        EXPECT_EQ(std::string(Constants::BACKGROUND_THEME) + std::to_string(i + 1), backgrounds[i]);
}

TEST(Constants, PreferenceKeysAreTheStoredTextsAndDistinct) {
    struct Row {
        const char* constant;
        const char* key;
    };
    const Row rows[] = {
        {Constants::PREF_KEY_IS_SOUND_ENABLED, "isSoundEnabled"},
        {Constants::PREF_KEY_IS_APP_RATED, "isAppRated"},
        {Constants::PREF_KEY_CARD_BG, "cardBg"},
        {Constants::PREF_KEY_GAME_BG, "gameBg"},
        {Constants::PREF_KEY_PASS_DIRECTION, "passDirection"},
        {Constants::PREF_KEY_IS_RESUME_GAME, "resume"},
        {Constants::PREF_KEY_P1_CARDS, "p1Cards"},
        {Constants::PREF_KEY_P4_CARDS, "p4Cards"},
        {Constants::PREF_KEY_P1_SCORE, "p1Score"},
        {Constants::PREF_KEY_P4_SCORE, "p4Score"},
        {Constants::PREF_KEY_TRICK_CARDS, "tricCards"},
        {Constants::PREF_KEY_TAKEN_TRICK_CARDS, "takenTrickCards"},
        {Constants::PREF_KEY_IS_FIRSTTRICK, "isFirstTrick"},
        {Constants::PREF_KEY_IS_HEARTS_BROKEN, "isHeartBroken"},
        {Constants::PREF_KEY_CURRENT_SUIT, "currentSuit"},
        {Constants::PREF_KEY_LEAD_PLAYER_INDEX, "leadPlayer"},
        {Constants::PREF_KEY_PASS_CARDS, "passCards"},
        {Constants::PREF_KEY_IS_DEALING, "isDealing"},
        {Constants::PREF_KEY_IS_NEW_TRICK, "isNewTrick"},
        {Constants::PREF_KEY_IS_GAME_FINISHED, "isGameFinished"},
        {Constants::PREF_KEY_PLAYER_SCORE, "playerScore"},
        {Constants::PREF_KEY_HANDS_PLAYED, "handslPlayed"},
        {Constants::PREF_KEY_IS_PLAYER1_BN, "isP1BlindNil"},
        {Constants::PREF_KEY_IS_PLAYER4_BN, "isP4BlindNil"},
        {Constants::PREF_KEY_PLAYER1_BID, "player1Bid"},
        {Constants::PREF_KEY_PLAYER4_BID, "player4Bid"},
        {Constants::PREF_KEY_PLAYER1_TRICKS, "player1Tricks"},
        {Constants::PREF_KEY_PLAYER4_TRICKS, "player4Tricks"},
        {Constants::PREF_KEY_BAGS_US, "bagsUs"},
        {Constants::PREF_KEY_BAGS_THEM, "bagsThem"},
        {Constants::PREF_KEY_PENALTY_US, "penaltyUs"},
        {Constants::PREF_KEY_PENALTY_THEM, "penaltyThem"},
        {Constants::PREF_KEY_BONUS_US, "bonusUs"},
        {Constants::PREF_KEY_BONUS_THEM, "bonusThem"},
    };
    std::set<std::string> keys;
    for (const Row& row : rows) {
        EXPECT_STREQ(row.constant, row.key);
        keys.insert(row.key);
    }
    EXPECT_EQ(keys.size(), std::size(rows));
}

TEST(Constants, AFirstLaunchReadsTheDefaults) {
    engine::setPrefs(nullptr);
    const engine::PrefsStore& store = engine::prefs();
    EXPECT_EQ(store.getInt(Constants::PREF_KEY_IS_SOUND_ENABLED, Constants::PREF_DEFAULT_IS_SOUND_ENABLED),
              1);
    EXPECT_EQ(store.getInt(Constants::PREF_KEY_IS_APP_RATED), 0);
    EXPECT_EQ(store.getString(Constants::PREF_KEY_CARD_BG, Constants::PREF_DEFAULT_CARD_BG), "back1");
    EXPECT_EQ(store.getString(Constants::PREF_KEY_GAME_BG, Constants::PREF_DEFAULT_GAME_BG), "pattern6");
    EXPECT_EQ(store.getInt(Constants::PREF_KEY_PASS_DIRECTION, Constants::PREF_DEFAULT_PASS_DIRECTION),
              Constants::PASS_DIRECTN_LEFT);
}
