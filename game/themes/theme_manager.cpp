/*
 * Steps through numbered theme names and has cards redrawn after a step. A Change method for
 * fronts or backs first moves its number, stores the new name, then walks the deck through
 * ChangeTheme(). The numbers are static while the names belong to the instance, so a name put in
 * by a setter does not alter where the next step goes.
 */
#include "game/themes/theme_manager.h"

#include "engine/log/log.h"
#include "game/cards/card_manager.h"
#include "game/cards/constants.h"
#include "game/cards/deck_manager.h"

namespace game {

namespace {

// number := number + 1, back to 1 past the wrap point; the name is prefix + number.
std::string step(std::int32_t& number, std::int32_t wrap, const char* prefix) {
    // The number moves before the test, so with a wrap of 3 a stored 2 gives "set_03" and a stored
    // 3 becomes 4, then 1, giving "set_01".
    number += 1;
    if (number > wrap) number = 1;
    return prefix + std::to_string(number);
}

}  // namespace

ThemeManager::ThemeManager()
    : Set1CardFrontAtlas("Cards/"),
      Set2CardFrontAtlas("Cards/"),
      Set3CardFrontAtlas("Cards/"),
      Set4CardFrontAtlas("Cards/"),
      Set5CardFrontAtlas("Cards/"),
      Set6CardFrontAtlas("Cards/"),
      CardBackAtlas("Themes/"),
      BackGroundThemeAtlas("Backgrounds/"),
      mCurrentCardFrontTheme(Constants::CARD_FRONT_THEME_SET_1),
      mCurrentCardBackTheme(Constants::CARD_BACK_THEME_1),
      mCurrentBackGroundTheme(Constants::BACKGROUND_THEME_1) {
    setReceivesUpdates(false);
}

void ThemeManager::start() {
    PopulateBackGroundThemes();
}

void ThemeManager::PopulateBackGroundThemes() {
    // Clearing first keeps a second call from doubling the list; it also invalidates pointers
    // handed out by GetBackGroundTheme().
    mBackGroundThemes.clear();
    for (std::int32_t i = 1; i <= Constants::NO_OF_BACKGROUND_THEMES; ++i)
        mBackGroundThemes.emplace_back(Constants::BACKGROUND_THEME + std::to_string(i));
}

BackGroundTheme* ThemeManager::GetBackGroundTheme(const std::string& name) {
    for (BackGroundTheme& t : mBackGroundThemes)
        if (t.ThemeName() == name) return &t;
    // The list is empty until it has been populated, so a lookup before start() ends here.
    return nullptr;
}

void ThemeManager::UpdateNextCardFrontTheme() {
    mCurrentCardFrontTheme = step(misCardFrontThemeId, CARD_FRONT_WRAP, CARD_FRONT_THEME_SET);
}

void ThemeManager::UpdateNextCardBackTheme() {
    mCurrentCardBackTheme = step(misCardBackThemeId, CARD_BACK_WRAP, CARD_BACK_THEME);
}

void ThemeManager::UpdateNextBackGroundTheme() {
    mCurrentBackGroundTheme = step(misBackGroundThemeId, BACKGROUND_WRAP, Constants::BACKGROUND_THEME);
}

void ThemeManager::ChangeCardFrontTheme() {
    UpdateNextCardFrontTheme();
    ChangeTheme();
}

void ThemeManager::ChangeCardBackTheme() {
    UpdateNextCardBackTheme();
    ChangeTheme();
}

void ThemeManager::ChangeBackGroundTheme() {
    engine::logInfo("Change BackgroundTheme");
    UpdateNextBackGroundTheme();
}

void ThemeManager::ChangeTheme() {
    // With no deck registered there is nothing to redraw, and the step already taken by the caller
    // stands.
    DeckManager* deck = DeckManager::existing();
    if (!deck) return;
    CardManager* faces = CardManager::Instance();
    for (Card* card : deck->CardDeck()) faces->UpdateCardTheme(card);
}

}  // namespace game
