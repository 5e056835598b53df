#pragma once
// Fixed values shared by the whole game: seat ids, pass directions, theme names and the keys under
// which values are kept in the preference store. Nothing changes them at run time.

#include <cstdint>

namespace game {

struct Constants {
    // Seat ids: the seat index of a local game.
    static constexpr std::int32_t PLAYER_USER = 0;  // the local human, bottom
    static constexpr std::int32_t PLAYER_2 = 1;     // left
    static constexpr std::int32_t PLAYER_3 = 2;     // top
    static constexpr std::int32_t PLAYER_4 = 3;     // right

    // Pass directions, stored under PREF_KEY_PASS_DIRECTION.
    static constexpr std::int32_t PASS_DIRECTN_LEFT = 0;
    static constexpr std::int32_t PASS_DIRECTN_RIGHT = 1;
    static constexpr std::int32_t PASS_DIRECTN_ACROSS = 2;

    // Theme names; the first of each family is the theme in force at start.
    static constexpr const char* CARD_FRONT_THEME_SET_1 = "set_01";
    static constexpr const char* CARD_FRONT_THEME_SET_2 = "set_02";
    static constexpr const char* CARD_FRONT_THEME_SET_3 = "set_03";
    static constexpr const char* CARD_FRONT_THEME_SET_4 = "set_04";
    static constexpr const char* CARD_FRONT_THEME_SET_5 = "set_05";
    static constexpr const char* CARD_FRONT_THEME_SET_6 = "set_06";
    static constexpr const char* CARD_BACK_THEME_1 = "back_01";
    static constexpr const char* CARD_BACK_THEME_2 = "back_02";
    static constexpr const char* CARD_BACK_THEME_3 = "back_03";
    static constexpr const char* CARD_BACK_THEME_4 = "back_04";
    static constexpr const char* CARD_BACK_THEME_5 = "back_05";
    static constexpr const char* CARD_BACK_THEME_6 = "back_06";
    static constexpr const char* CARD_BACK_THEME_7 = "back_07";
    static constexpr const char* BACKGROUND_THEME_1 = "background_bg01";
    static constexpr const char* BACKGROUND_THEME_2 = "background_bg02";
    static constexpr const char* BACKGROUND_THEME_3 = "background_bg03";
    static constexpr const char* BACKGROUND_THEME_4 = "background_bg04";
    static constexpr const char* BACKGROUND_THEME_5 = "background_bg05";
    // The prefix the background catalogue appends the numbers 1 to NO_OF_BACKGROUND_THEMES to.
    static constexpr const char* BACKGROUND_THEME = "background_bg0";
    static constexpr std::int32_t NO_OF_BACKGROUND_THEMES = 5;

    // Preference keys (text keys of the store). The comment gives the value type and the default a
    // read without a stored value yields; the non-trivial defaults are the PREF_DEFAULT_ values.
    static constexpr const char* PREF_KEY_IS_SOUND_ENABLED = "isSoundEnabled";  // int, 1 = on; 1
    static constexpr const char* PREF_KEY_IS_APP_RATED = "isAppRated";          // int, 1 = rated; 0
    static constexpr const char* PREF_KEY_CARD_BG = "cardBg";                   // text; "back1"
    static constexpr const char* PREF_KEY_GAME_BG = "gameBg";                   // text; "pattern6"
    static constexpr const char* PREF_KEY_PASS_DIRECTION = "passDirection";     // int; LEFT
    static constexpr const char* PREF_KEY_IS_RESUME_GAME = "resume";            // int; 0
    // Stored match (read only by the saved-game restore).
    static constexpr const char* PREF_KEY_P1_CARDS = "p1Cards";  // text, hand form of the card-list text
    static constexpr const char* PREF_KEY_P2_CARDS = "p2Cards";
    static constexpr const char* PREF_KEY_P3_CARDS = "p3Cards";
    static constexpr const char* PREF_KEY_P4_CARDS = "p4Cards";
    static constexpr const char* PREF_KEY_P1_SCORE = "p1Score";  // int
    static constexpr const char* PREF_KEY_P2_SCORE = "p2Score";
    static constexpr const char* PREF_KEY_P3_SCORE = "p3Score";
    static constexpr const char* PREF_KEY_P4_SCORE = "p4Score";
    static constexpr const char* PREF_KEY_TRICK_CARDS = "tricCards";              // text
    static constexpr const char* PREF_KEY_TAKEN_TRICK_CARDS = "takenTrickCards";  // text; ""
    static constexpr const char* PREF_KEY_IS_FIRSTTRICK = "isFirstTrick";         // int, 1 = true
    static constexpr const char* PREF_KEY_IS_HEARTS_BROKEN = "isHeartBroken";     // int, 1 = true
    static constexpr const char* PREF_KEY_CURRENT_SUIT = "currentSuit";           // int, a SUIT value
    static constexpr const char* PREF_KEY_LEAD_PLAYER_INDEX = "leadPlayer";       // int, seat index
    static constexpr const char* PREF_KEY_PASS_CARDS = "passCards";               // text, card-list text
    static constexpr const char* PREF_KEY_IS_DEALING = "isDealing";               // int; 0
    static constexpr const char* PREF_KEY_IS_NEW_TRICK = "isNewTrick";            // int; 0
    static constexpr const char* PREF_KEY_IS_GAME_FINISHED = "isGameFinished";    // int, 1 = finished; 0
    static constexpr const char* PREF_KEY_PLAYER_SCORE = "playerScore";           // text
    static constexpr const char* PREF_KEY_HANDS_PLAYED = "handslPlayed";          // int
    static constexpr const char* PREF_KEY_IS_PLAYER1_BN = "isP1BlindNil";         // int, 1 = blind nil
    static constexpr const char* PREF_KEY_IS_PLAYER2_BN = "isP2BlindNil";
    static constexpr const char* PREF_KEY_IS_PLAYER3_BN = "isP3BlindNil";
    static constexpr const char* PREF_KEY_IS_PLAYER4_BN = "isP4BlindNil";
    static constexpr const char* PREF_KEY_PLAYER1_BID = "player1Bid";  // int
    static constexpr const char* PREF_KEY_PLAYER2_BID = "player2Bid";
    static constexpr const char* PREF_KEY_PLAYER3_BID = "player3Bid";
    static constexpr const char* PREF_KEY_PLAYER4_BID = "player4Bid";
    static constexpr const char* PREF_KEY_PLAYER1_TRICKS = "player1Tricks";  // int
    static constexpr const char* PREF_KEY_PLAYER2_TRICKS = "player2Tricks";
    static constexpr const char* PREF_KEY_PLAYER3_TRICKS = "player3Tricks";
    static constexpr const char* PREF_KEY_PLAYER4_TRICKS = "player4Tricks";
    static constexpr const char* PREF_KEY_BAGS_US = "bagsUs";  // int
    static constexpr const char* PREF_KEY_BAGS_THEM = "bagsThem";
    static constexpr const char* PREF_KEY_PENALTY_US = "penaltyUs";  // int
    static constexpr const char* PREF_KEY_PENALTY_THEM = "penaltyThem";
    static constexpr const char* PREF_KEY_BONUS_US = "bonusUs";  // int
    static constexpr const char* PREF_KEY_BONUS_THEM = "bonusThem";

    // Defaults of the keys whose default is not 0 or the empty text.
    static constexpr std::int32_t PREF_DEFAULT_IS_SOUND_ENABLED = 1;
    static constexpr const char* PREF_DEFAULT_CARD_BG = "back1";
    static constexpr const char* PREF_DEFAULT_GAME_BG = "pattern6";
    static constexpr std::int32_t PREF_DEFAULT_PASS_DIRECTION = PASS_DIRECTN_LEFT;
};

}  // namespace game
