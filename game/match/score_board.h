#pragma once
// The scoreboard: per-deal scores and totals of the four seats, a ten-second count-down between
// deals, and the winner after the fifth deal.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace game {

class Player;

class ScoreBoard : public engine::Component {
public:
    // What the board shows before any deal is scored: a deal's cell, a total, the count's first
    // number, a seat's picture.
    static constexpr const char* EMPTY_CELL = "-";
    static constexpr const char* NO_TOTAL = "0.0";
    static constexpr const char* FIRST_COUNT = "10";
    static constexpr const char* FIRST_AVATAR = "Avatars/1";

    ScoreBoard();

    // `winAnims`: each listed seat's winner animation (null: none), hidden at every show; the first
    // seat's shows when it wins the game.
    void show(const std::vector<Player*>& onlinePlayers, const std::map<int, int>& avatarIDList, int rounds,
              bool isGameFinished, bool roundCompleted,
              const std::vector<engine::GameObject*>& winAnims = {});
    void hide();
    bool isShowing();

    // The notification raised when the count-down ends; listeners subscribe while enabled.
    static int subscribeScoreBoardHide(std::function<void()> fn);
    static void unsubscribeScoreBoardHide(int id);

    // Formats a score with one decimal and group separators ("1,234.5", "-4.0").
    static std::string formatN1(float value);
    // The winning seat: the first (lowest index) of the seats with the largest total; 0 when empty.
    static int chooseWinner(const std::vector<float>& totals);
    // Stops a running count-down without raising onScoreBoardHide.
    void stopCountDown();
    // Hidden, and every cell, text and control back to how the scene built the board (a scene played
    // again from its beginning).
    void restoreFirstState();
    bool isCountingDown() const;
    // The next show()'s count-down starts from `seconds` instead of 10 (an online deal's end, whose
    // next deal comes sooner: the board reads how long it really has); one show only.
    void countNextShowFrom(int seconds) { mNextFirstCount = seconds; }
    // After a private table's game: who is in for the next one at the table (empty: the line hides);
    // `canPress`: "Play again" shows (not once this device is in).
    void showRematch(const std::string& text, bool canPress);
    const std::string& rematchText() const { return mRematchShown; }

    bool mIsShowing = false;
    engine::GameObject* mDialog = nullptr;
    std::array<engine::GameObject*, 5> mScoreRows{};
    engine::GameObject* mResRow = nullptr;
    std::vector<engine::GameObject*> mPlayersGO;
    engine::GameObject* mResDialog = nullptr;
    engine::Label* mResTitle = nullptr;
    engine::Label* mMsg = nullptr;
    engine::GameObject* homeButton = nullptr;
    engine::GameObject* rematchButton = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::GameObject* mWinResultAnim = nullptr;
    engine::GameObject* mLoseResultAnim = nullptr;
    engine::GameObject* youText = nullptr;
    engine::GameObject* timerText = nullptr;
    engine::Label* timerCount = nullptr;
    engine::Label* mRematchText = nullptr;
    int timerSeconds = 9;
    bool mGameFinished = false;

private:
    int mNextFirstCount = 10;
    std::string mRematchShown;
    void countStep();
    static void raiseScoreBoardHide();
};

}  // namespace game
