#pragma once
// The theme selector's tiles and what a stored choice shows: a card-back tile "backN" is the picture
// "Themes/backN", which face-down cards show; a background tile "patternN" shows "Themes/patternN" in
// the selector and puts "Backgrounds/patternN" on the table. The tile names are the values stored
// under "cardBg" and "gameBg".

#include <array>
#include <string>
#include <string_view>

namespace game::themes {

inline constexpr std::array<const char*, 7> CARD_BACK_TILES{"back1", "back2", "back3", "back4",
                                                            "back5", "back6", "back7"};
inline constexpr std::array<const char*, 6> BACKGROUND_TILES{"pattern1", "pattern2", "pattern3",
                                                             "pattern4", "pattern5", "pattern6"};

inline constexpr const char* TILE_PICTURES = "Themes/";
inline constexpr const char* TABLE_PICTURES = "Backgrounds/";

bool isCardBackTile(std::string_view name);
bool isBackgroundTile(std::string_view name);

// The stored choice when a tile carries it; otherwise the default tile, with a warning naming the
// stored value (a damaged or hand-edited preference file, or a tile that no longer exists).
std::string chosenCardBack();
std::string chosenBackground();

// The picture face-down cards show, and the table's picture, for the stored choices.
std::string cardBackPicture();
std::string tableBackgroundPicture();

}  // namespace game::themes
