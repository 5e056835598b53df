#pragma once
// Every name the game's code finds, creates, loads or calls something by: the scenes, the objects
// looked up or made by name, and the messages components answer to (`named`) and are sent, invoked
// or cancelled by. One constant per name, on the lowest floor so that every floor can use it.

namespace game {

// Scenes, registered by the builders in game/scenes. Each scene's controller sits on an object of
// the scene's own name.
inline constexpr const char* TITLE_SCENE = "TitleScene";
inline constexpr const char* GAME_SCENE = "GameScene";
inline constexpr const char* ABOUT_SCENE = "AboutScene";

namespace objects {
// Each scene's canvas root.
inline constexpr const char* TITLE_SCREEN = "TitleScreen";
inline constexpr const char* GAME_SCREEN = "GameScreen";
inline constexpr const char* ABOUT_SCREEN = "AboutScreen";
// The game scene's parts that are known by name.
inline constexpr const char* DRAG_ROOT = "DragRoot";
inline constexpr const char* HAND_AREA = "PlayerCollider";  // let go over it, a card stays in the hand
inline constexpr const char* PASS_AREA = "pass_colliider";  // the pass selection's slots
// The singletons' objects.
inline constexpr const char* DECK_MANAGER = "DeckManager";
inline constexpr const char* CARD_MANAGER = "CardManager";
inline constexpr const char* THEME_MANAGER = "ThemeManager";
}  // namespace objects

namespace messages {
// The match controller's.
inline constexpr const char* DEAL_CARDS = "dealCards";
inline constexpr const char* ON_SEE_CARDS = "onSeeCards";
inline constexpr const char* START_TURN_TIMER = "startTurnTimer";
inline constexpr const char* START_BID_TIMER = "startBidTimer";
inline constexpr const char* DEAL_CARDS_FOR_NEW_ROUND = "dealCardsForNewRound";
inline constexpr const char* ON_HIDE_RESTART_DLG = "onHideRestartDlg";    // the restart prompt has gone
inline constexpr const char* ON_HIDE_THEME_DIALOG = "onHideThemeDialog";  // the theme selector has gone
inline constexpr const char* ON_BACK = "onBack";
inline constexpr const char* ON_INTERSTITIAL_CLOSED = "onInterstitialClosed";
inline constexpr const char* ON_INTERSTITIAL_CLOSE_TIMED_OUT = "onInterstitialCloseTimedOut";
inline constexpr const char* SHOW_SCORE_BOARD_ON_TRICK_COMPLETE = "showScoreBoardOnTrickComplete";
// The score board's count-down between deals.
inline constexpr const char* COUNT_STEP = "countStep";
// The deck's build.
inline constexpr const char* INITIALIZE_DECK = "InitializeDeck";
// The title screen's controller.
inline constexpr const char* SHOW_INTERSTITIAL_AD = "showInterstitialAd";
inline constexpr const char* ON_INIT_COMPLETE = "OnInitComplete";
inline constexpr const char* SHOW_APP_OPEN_AD = "showAppOpenAd";
}  // namespace messages

}  // namespace game
