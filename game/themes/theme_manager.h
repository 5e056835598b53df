#pragma once
// The theme catalogue: the names of the card-front sets, card backs and table backgrounds, the current
// theme of each kind, and a step to the next theme of a kind. It works with names only: the card
// renderer draws its fixed sprites whatever theme is current, and what the player sees is chosen in
// the theme selector, which stores its own keys ("cardBg", "gameBg"). One instance lives for the
// whole process.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/singleton.h"
#include "game/cards/names.h"
#include "game/themes/background_theme.h"

namespace game {

class ThemeManager : public engine::Singleton<ThemeManager> {
public:
    static constexpr const char* OBJECT_NAME = objects::THEME_MANAGER;

    static constexpr std::int32_t NO_OF_CARD_FRONT_THEMES = 6;
    static constexpr std::int32_t NO_OF_CARD_BACK_THEMES = 7;
    static constexpr const char* CARD_FRONT_THEME_SET = "set_0";
    static constexpr const char* CARD_BACK_THEME = "back_0";
    // Where each kind's step wraps back to 1: only the first three front sets are ever reached.
    static constexpr std::int32_t CARD_FRONT_WRAP = 3;
    static constexpr std::int32_t CARD_BACK_WRAP = NO_OF_CARD_BACK_THEMES;
    static constexpr std::int32_t BACKGROUND_WRAP = 5;

    ThemeManager();

    // The registered catalogue, or null (Instance() creates one on demand).
    static ThemeManager* SharedInstance() { return existing(); }

    // The 1-based number of each kind's current theme, shared by every instance.
    static inline std::int32_t misCardFrontThemeId = 1;
    static inline std::int32_t misCardBackThemeId = 1;
    static inline std::int32_t misBackGroundThemeId = 1;

    void start() override;

    // Rebuilds mBackGroundThemes: "background_bg01" ... "background_bg05".
    void PopulateBackGroundThemes();
    // The first entry named exactly `name`, or null.
    BackGroundTheme* GetBackGroundTheme(const std::string& name);

    void UpdateNextCardFrontTheme();
    void UpdateNextCardBackTheme();
    void UpdateNextBackGroundTheme();
    // Step, then re-render the deck's cards.
    void ChangeCardFrontTheme();
    void ChangeCardBackTheme();
    // Step only; nothing is re-rendered.
    void ChangeBackGroundTheme();
    // Re-renders every card still in the deck's list (none once the match has reshuffled).
    void ChangeTheme();
    // The table's picture follows the selector's stored choice, not the catalogue.
    void SetGameSceneBackGround() {}

    const std::string& CurrentCardFrontTheme() const { return mCurrentCardFrontTheme; }
    void setCurrentCardFrontTheme(std::string name) { mCurrentCardFrontTheme = std::move(name); }
    const std::string& CurrentCardBackTheme() const { return mCurrentCardBackTheme; }
    void setCurrentCardBackTheme(std::string name) { mCurrentCardBackTheme = std::move(name); }
    const std::string& CurrentBackGroundTheme() const { return mCurrentBackGroundTheme; }
    void setCurrentBackGroundTheme(std::string name) { mCurrentBackGroundTheme = std::move(name); }

    const std::vector<BackGroundTheme>& backGroundThemes() const { return mBackGroundThemes; }

    // Picture folders of the theme art; no renderer reads them.
    std::string Set1CardFrontAtlas, Set2CardFrontAtlas, Set3CardFrontAtlas, Set4CardFrontAtlas,
        Set5CardFrontAtlas, Set6CardFrontAtlas, CardBackAtlas, BackGroundThemeAtlas;

private:
    std::string mCurrentCardFrontTheme;
    std::string mCurrentCardBackTheme;
    std::string mCurrentBackGroundTheme;
    std::vector<BackGroundTheme> mBackGroundThemes;
};

}  // namespace game
