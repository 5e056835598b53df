/*
 * Pins seat numbers, pass directions, theme names and preference keys to literal values, then
 * starts the game scene headlessly to show how those stored values steer it. The plain value tests
 * need no world, while the launch tests build a FrontFixture whose first frame has already run
 * when the checks begin. One launch starts from an empty store and meets the defaults; the other
 * seeds the store through literal key texts, so it would fail if the game looked under different
 * ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../frontend/front_fixture.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/cards/constants.h"
#include "game/frontend/dialog.h"
#include "game/match/game_play_script.h"

using game::Constants;

// The direction numbers double as positions in the arrow list: the launch tests below find the
// left arrow at mArrows[0] and the across arrow at mArrows[2]. They are also what is stored under
// "passDirection", so renumbering them would change the meaning of a saved value.
TEST(Constants, SeatAndPassDirectionValues) {
    EXPECT_EQ(Constants::PLAYER_USER, 0);
    EXPECT_EQ(Constants::PLAYER_2, 1);
    EXPECT_EQ(Constants::PLAYER_3, 2);
    EXPECT_EQ(Constants::PLAYER_4, 3);
    EXPECT_EQ(Constants::PASS_DIRECTN_LEFT, 0);
    EXPECT_EQ(Constants::PASS_DIRECTN_RIGHT, 1);
    EXPECT_EQ(Constants::PASS_DIRECTN_ACROSS, 2);
}

TEST(Constants, ThemeNamesAreTheStoredTexts) {
    struct Row {
        const char* constant;
        const char* name;
    };
    // The last row is the stem that the five background names share: "background_bg0" followed by
    // 1 gives "background_bg01", and so on up to 5, which agrees with the count checked after the
    // loop.
    const Row rows[] = {
        {Constants::CARD_FRONT_THEME_SET_1, "set_01"},
        {Constants::CARD_FRONT_THEME_SET_6, "set_06"},
        {Constants::CARD_BACK_THEME_1, "back_01"},
        {Constants::CARD_BACK_THEME_7, "back_07"},
        {Constants::BACKGROUND_THEME_1, "background_bg01"},
        {Constants::BACKGROUND_THEME_2, "background_bg02"},
        {Constants::BACKGROUND_THEME_3, "background_bg03"},
        {Constants::BACKGROUND_THEME_4, "background_bg04"},
        {Constants::BACKGROUND_THEME_5, "background_bg05"},
        {Constants::BACKGROUND_THEME, "background_bg0"},
    };
    // STREQ compares the characters; a plain EXPECT_EQ on two char pointers would compare
    // addresses.
    for (const Row& row : rows) EXPECT_STREQ(row.constant, row.name);
    EXPECT_EQ(Constants::NO_OF_BACKGROUND_THEMES, 5);
}

// A value saved under one text cannot be found under another, so the keys are compared letter for
// letter, "tricCards" and "handslPlayed" included.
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
    // The set swallows repeats. If two rows shared a text, its size would fall below the 34 rows,
    // and two settings would overwrite each other in the store.
    std::set<std::string> keys;
    for (const Row& row : rows) {
        EXPECT_STREQ(row.constant, row.key);
        keys.insert(row.key);
    }
    EXPECT_EQ(keys.size(), std::size(rows));
}

TEST(FirstLaunch, WithAnEmptyStoreSoundIsOnTheRatePromptShowsTheDefaultThemesAndThePassDirectionIsLeft) {
    game::testing::FrontFixture f("GameScene");
    auto* gp = f.component<game::GamePlayScript>("GameScene");
    ASSERT_NE(gp, nullptr);
    // Drops whatever the scene's start has played, so the count below belongs to this one call.
    f.clearSounds();
    gp->playSound(1);
    EXPECT_EQ(f.plays(game::testing::CLICK), 1u) << "sound is on";
    gp->showRateUsDlg();
    EXPECT_TRUE(gp->mRateDlg->isShowing()) << "not rated yet";
    const auto* table = f.world.find("Table")->getComponent<engine::Sprite>();
    EXPECT_EQ(table->pictureName(), "Backgrounds/pattern6");
    EXPECT_EQ(game::CardManager::Instance()->backPicture(), "Themes/back1");
    // Pass direction 0 comes from the missing key, so exactly the first of the three arrows may be
    // active.
    gp->onNewGame();  // a new game shows the stored pass direction
    EXPECT_TRUE(gp->mArrows[0]->activeSelf()) << "the left arrow";
    EXPECT_FALSE(gp->mArrows[1]->activeSelf());
    EXPECT_FALSE(gp->mArrows[2]->activeSelf());
    // This check comes last so that it covers the sound, the rate dialog, the themes and the new
    // game above.
    EXPECT_TRUE(f.prefsStore->values().empty()) << "reading the defaults stores nothing";
}

TEST(FirstLaunch, StoredValuesUnderTheKeysChangeWhatTheGameDoes) {
    // The same checks with the opposite values stored under the literal keys: the game reads them there.
    game::testing::FrontFixture f("GameScene", {{"isSoundEnabled", 0},
                                                {"isAppRated", 1},
                                                {"cardBg", std::string("back3")},
                                                {"gameBg", std::string("pattern2")},
                                                {"passDirection", 2}});
    // Flags and the direction are stored as integers, the theme choices as texts.
    auto* gp = f.component<game::GamePlayScript>("GameScene");
    ASSERT_NE(gp, nullptr);
    f.clearSounds();
    gp->playSound(1);
    EXPECT_EQ(f.plays(game::testing::CLICK), 0u) << "sound is off";
    gp->showRateUsDlg();
    EXPECT_FALSE(gp->mRateDlg->isShowing()) << "already rated";
    // The store holds the bare name; the game puts the folder in front, so "pattern2" becomes
    // "Backgrounds/pattern2" and "back3" becomes "Themes/back3".
    EXPECT_EQ(f.world.find("Table")->getComponent<engine::Sprite>()->pictureName(), "Backgrounds/pattern2");
    EXPECT_EQ(game::CardManager::Instance()->backPicture(), "Themes/back3");
    gp->onNewGame();
    EXPECT_TRUE(gp->mArrows[2]->activeSelf()) << "the across arrow";
    EXPECT_FALSE(gp->mArrows[0]->activeSelf());
}
