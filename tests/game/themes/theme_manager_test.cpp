/*
 * Checks how the theme manager steps through its card fronts, card backs and backgrounds, looks
 * backgrounds up by name, keeps to one instance and re-renders the deck. The current theme numbers
 * are static and outlive a world, so they are set to known values before the instance is fetched.
 * Most checks go through a small fixture with an empty world, while the rendering test builds a
 * real deck and marks its pictures to see which ones get drawn again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../deck_test_support.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_template.h"
#include "game/themes/theme_manager.h"

using game::ThemeManager;

namespace {

// A fresh process as far as the catalogue is concerned: the class-wide numbers back at 1.
struct Catalogue {
    // The world member already exists when this body runs, and the numbers are reset before the
    // instance is asked for, so it starts from the first theme of each kind.
    Catalogue() {
        ThemeManager::misCardFrontThemeId = 1;
        ThemeManager::misCardBackThemeId = 1;
        ThemeManager::misBackGroundThemeId = 1;
        themes = ThemeManager::Instance();
        world.runFrame(0);
    }
    engine::World world;
    // Not owned: the manager's object belongs to the world above, so the pointer must not be used
    // once this fixture is gone.
    ThemeManager* themes = nullptr;
};

}  // namespace

TEST(ThemeCycles, EachKindStepsThroughItsNamesAndWraps) {
    struct Case {
        const char* kind;
        // Pointers to members let one loop drive all three kinds: one makes the step, the other
        // reads the name it led to.
        void (ThemeManager::*step)();
        const std::string& (ThemeManager::*current)() const;
        const char* start;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"front sets wrap after three",
         &ThemeManager::UpdateNextCardFrontTheme,
         &ThemeManager::CurrentCardFrontTheme,
         "set_01",
         {"set_02", "set_03", "set_01", "set_02"}},
        {"backs wrap after seven",
         &ThemeManager::UpdateNextCardBackTheme,
         &ThemeManager::CurrentCardBackTheme,
         "back_01",
         {"back_02", "back_03", "back_04", "back_05", "back_06", "back_07", "back_01"}},
        {"backgrounds wrap after five",
         &ThemeManager::UpdateNextBackGroundTheme,
         &ThemeManager::CurrentBackGroundTheme,
         "background_bg01",
         {"background_bg02", "background_bg03", "background_bg04", "background_bg05", "background_bg01",
          "background_bg02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new fixture for each case resets all three numbers, so the start name does not depend
        // on how far the case before it stepped.
        Catalogue cat;
        EXPECT_EQ((cat.themes->*c.current)(), c.start);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            (cat.themes->*c.step)();
            // The getter returns a reference, but the vector stores a copy, so later steps cannot
            // alter names already seen.
            seen.push_back((cat.themes->*c.current)());
        }
        EXPECT_EQ(seen, c.steps);
    }
}

TEST(ThemeCatalogue, BackgroundListAndLookup) {
    Catalogue cat;
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(cat.themes->backGroundThemes().size(), 5u);
    EXPECT_EQ(cat.themes->backGroundThemes()[0].ThemeName(), "background_bg01");
    game::BackGroundTheme* third = cat.themes->GetBackGroundTheme("background_bg03");
    // The lookup returns the address of the list's own entry and not a copy, so such a pointer
    // should not be kept across a rebuild of the list.
    EXPECT_EQ(third, &cat.themes->backGroundThemes()[2]);
    EXPECT_EQ(cat.themes->GetBackGroundTheme("background_bg06"), nullptr);
    EXPECT_EQ(cat.themes->GetBackGroundTheme("Background_bg03"), nullptr) << "exact, case-sensitive";
    cat.themes->PopulateBackGroundThemes();
    EXPECT_EQ(cat.themes->backGroundThemes().size(), 5u) << "rebuilt, not appended";
}

TEST(ThemeCatalogue, OneInstanceLivesAcrossScenes) {
    Catalogue cat;
    EXPECT_EQ(cat.themes->gameObject().name(), "ThemeManager");
    EXPECT_TRUE(cat.themes->gameObject().isPersistent());
    engine::GameObject& second = cat.world.createObject("another");
    second.addComponent<ThemeManager>();
    // No frame runs in between, so the duplicate has to be recognised while the component is being
    // added.
    EXPECT_TRUE(second.isDestroyed()) << "a later duplicate destroys its own object";
    EXPECT_EQ(ThemeManager::SharedInstance(), cat.themes);
}

// A card step re-renders the cards still in the deck's list; a background step renders nothing.
TEST(ThemeCatalogue, CardStepsReRenderTheDeckAndBackgroundStepsDoNot) {
    testing_cards::BuiltDeck built;
    // Fixes the starting point for the check further down: the single front step in the loop leads
    // from number 1 to set_02.
    ThemeManager::misCardFrontThemeId = 1;
    ThemeManager* themes = ThemeManager::Instance();
    built.world.runFrame(0.02);
    // Looks the card up in the deck's list on each call, so it works only while the list still
    // holds the cards. After the shuffle the test goes through the drawn cards instead.
    auto backOf = [&](std::size_t i) {
        return built.deck->CardDeck()[i]
            ->gameObject()
            .findChild(game::CardElements::CARD_BACK)
            ->getComponent<engine::Sprite>();
    };
    // The same back picture is expected after a front step and after a back step, so the test
    // shows that a render took place, not that the picture changed.
    const std::string rendered = backOf(0)->pictureName();
    auto scribble = [&] {
        for (std::size_t i = 0; i < built.deck->CardDeck().size(); ++i) backOf(i)->setPicture("scribble");
    };
    struct Case {
        const char* name;
        void (ThemeManager::*change)();
        bool reRenders;
    };
    const Case cases[] = {{"front", &ThemeManager::ChangeCardFrontTheme, true},
                          {"back", &ThemeManager::ChangeCardBackTheme, true},
                          {"background", &ThemeManager::ChangeBackGroundTheme, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks every back anew before each change. Otherwise a render left over from the case
        // before could pass for one made by this case.
        scribble();
        (themes->*c.change)();
        for (std::size_t i = 0; i < 52; ++i)
            ASSERT_EQ(backOf(i)->pictureName(), c.reRenders ? rendered : "scribble");
    }
    EXPECT_EQ(themes->CurrentCardFrontTheme(), "set_02");

    // After a draw-shuffle the deck's list is empty and the step reaches no card.
    game::CardList drawn = game::DeckManager::ShuffleDeck(built.deck->CardDeck(), built.world.random());
    for (game::Card* card : drawn)
        card->gameObject()
            .findChild(game::CardElements::CARD_BACK)
            ->getComponent<engine::Sprite>()
            ->setPicture("x");
    themes->ChangeCardBackTheme();
    // The cards still exist and keep their marker, which shows that the step reaches cards through
    // the deck's list and not by searching the world.
    for (game::Card* card : drawn)
        EXPECT_EQ(card->gameObject()
                      .findChild(game::CardElements::CARD_BACK)
                      ->getComponent<engine::Sprite>()
                      ->pictureName(),
                  "x");
}
