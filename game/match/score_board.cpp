/*
 * Fills a table with the scores of up to five rounds and the totals, announces the result of a
 * finished game and counts down between deals. show() does the filling and, after a completed
 * round, starts the repeating countStep(), which at its end stops itself and calls the hide
 * listeners. Those listeners sit in one list for the whole process and are filtered by world. The
 * end of the count does not close the board by itself: hide() is a separate call.
 */
#include "game/match/score_board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/names.h"
#include "game/rules/player.h"

namespace game {

using engine::GameObject;
using engine::Label;

namespace {

// A listener hears the boards of its own world only: devices of a simulated room share the process.
struct Listener {
    int id;
    std::function<void()> fn;
    engine::World* world;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> l;
    return l;
}
int gNextListener = 1;

void setActive(GameObject* o, bool active) {
    if (o) o->setActive(active);
}

// A missing row, cell or label is skipped silently, so callers need not check the scene.
void setText(GameObject* cellParent, std::size_t child, const std::string& text) {
    if (!cellParent) return;
    GameObject* cell = cellParent->child(child);
    if (!cell) return;
    if (Label* l = cell->getComponent<Label>()) l->setText(text);
}

}  // namespace

ScoreBoard::ScoreBoard() {
    setReceivesUpdates(false);
    named(messages::COUNT_STEP, &ScoreBoard::countStep);
}

// The world current at this moment is stored with the listener, so subscribe while the listener's
// own world is current. Only the returned id can remove it again.
int ScoreBoard::subscribeScoreBoardHide(std::function<void()> fn) {
    int id = gNextListener++;
    listeners().push_back({id, std::move(fn), engine::currentWorldOrNull()});
    return id;
}

void ScoreBoard::unsubscribeScoreBoardHide(int id) {
    std::erase_if(listeners(), [id](const Listener& l) { return l.id == id; });
}

void ScoreBoard::raiseScoreBoardHide() {
    // Because of the copy, a listener removed by an earlier one during this same raise is still
    // called.
    auto copy = listeners();  // a listener may unsubscribe
    engine::World* current = engine::currentWorldOrNull();
    for (auto& l : copy)
        if (l.world == current) l.fn();
}

namespace {

// "%.1f" of the value, grouped: the general path, for values too large to count in tenths.
std::string formatN1Printed(double rounded) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", std::fabs(rounded));
    std::string s(buf);
    std::size_t dot = s.find('.');
    std::string whole = s.substr(0, dot), frac = s.substr(dot);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: 1234567 gets
        // them before the 2 and the 5. The sign is added afterwards, as it would otherwise be
        // counted as a digit.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (rounded < 0 ? "-" : "") + grouped + frac;
}

// Below this many tenths, the double nearest tenths / 10 lies far closer to it than 0.05, so "%.1f"
// prints exactly the digits of the count of tenths: they can be written out without printf.
constexpr double COUNTED_TENTHS_LIMIT = 1e15;

}  // namespace

std::string ScoreBoard::formatN1(float value) {
    // One decimal, rounded half away from zero, with thousands separators.
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    double rounded = tenths / 10.0;
    if (rounded == 0) rounded = 0;  // no "-0.0"
    if (!(std::fabs(tenths) < COUNTED_TENTHS_LIMIT)) return formatN1Printed(rounded);
    // Written from the right: the tenth, the point, then the whole part in groups of three.
    char buf[32];
    // The longest text has 14 whole digits, 4 commas, the point, the tenth and a sign: 21 of the
    // 32 characters.
    char* end = buf + sizeof buf;
    char* p = end;
    // 1234.56 arrives here as 12346 tenths. The steps below write 6, the point, 4, 3, 2, a comma
    // and 1 from right to left, which reads 1,234.6.
    auto n = static_cast<std::uint64_t>(std::fabs(tenths));
    *--p = static_cast<char>('0' + n % 10);
    *--p = '.';
    n /= 10;
    int digits = 0;
    // Runs at least once, so 0.5 still gets its leading zero.
    do {
        if (digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        ++digits;
    } while (n > 0);
    if (rounded < 0) *--p = '-';
    return std::string(p, end);
}

void ScoreBoard::show(const std::vector<Player*>& onlinePlayers, const std::map<int, int>& avatarIDList,
                      int rounds, bool isGameFinished, bool roundCompleted,
                      const std::vector<engine::GameObject*>& winAnims) {
    const int n = static_cast<int>(onlinePlayers.size());
    mIsShowing = true;
    engine::logInfo("PlayerCount: " + std::to_string(n) + "rounds: " + std::to_string(rounds) +
                    " onlinePlayers lenght: " + std::to_string(n) +
                    "isGameFinished: " + (isGameFinished ? "True" : "False"));
    std::vector<float> totals(static_cast<std::size_t>(n), 0.0f);
    for (int k = 0; k < n; ++k) {
        Player* p = onlinePlayers[static_cast<std::size_t>(k)];
        if (!p) continue;
        // Round d goes to row d - 1 and seat k to child k + 1, so child 0 of a row is not written.
        // A round score of 0 shows EMPTY_CELL, while a total of 0 shows as 0.0.
        for (int d = 1; d <= std::min(rounds, 5); ++d) {
            float s = p->score(d);
            setText(mScoreRows[static_cast<std::size_t>(d - 1)], static_cast<std::size_t>(k + 1),
                    s == 0 ? EMPTY_CELL : formatN1(s));
        }
        float total = p->getScoreSum();
        setText(mResRow, static_cast<std::size_t>(k + 1), formatN1(total));
        totals[static_cast<std::size_t>(k)] = total;
    }
    setActive(rematchButton, false);
    setActive(homeButton, false);
    setActive(closeButton, true);
    setActive(mWinResultAnim, false);
    setActive(mLoseResultAnim, false);
    for (GameObject* anim : winAnims) setActive(anim, false);
    setActive(youText, true);

    setActive(timerText, roundCompleted);
    if (timerCount) timerCount->gameObject().setActive(roundCompleted);
    // The table's scoreboard view opened during the count between deals leaves that count running:
    // the next deal still starts when it ends.
    if (roundCompleted || !isCountingDown()) {
        // The label stays one ahead of timerSeconds: a first count of 10 stores 9 and shows 10.
        timerSeconds = mNextFirstCount - 1;
        if (timerCount) timerCount->setText(std::to_string(mNextFirstCount));
    }
    // Back to 10, so a different first count holds for a single show().
    mNextFirstCount = 10;
    if (roundCompleted) {
        // Cancelling first keeps two counts from ticking side by side.
        stopCountDown();
        invokeRepeating(messages::COUNT_STEP, 1.0, 1.0);
    }
    mGameFinished = false;

    if (isGameFinished) {
        // A finished game has no next deal to count to, so a count, even one started just above,
        // is dropped before it can reach the hide listeners.
        stopCountDown();
        const int winner = chooseWinner(totals);
        setActive(rematchButton, true);
        setActive(homeButton, true);
        setActive(closeButton, false);
        setActive(timerText, false);
        if (timerCount) timerCount->gameObject().setActive(false);
        setActive(youText, false);
        if (winner == 0) {
            if (n > 0 && onlinePlayers[0] && !winAnims.empty()) setActive(winAnims[0], true);
            setActive(mWinResultAnim, true);
            setActive(mLoseResultAnim, false);
            if (mResTitle) mResTitle->setText("Congrats!");
            if (mMsg) mMsg->setText("You won this game");
        } else {
            setActive(mLoseResultAnim, true);
            setActive(mWinResultAnim, false);
            if (mResTitle) mResTitle->setText("Sorry!");
            if (mMsg) mMsg->setText("You lost this game");
        }
        mGameFinished = true;
    }

    engine::logError("pre profile pic");
    for (const auto& [k, a] : avatarIDList) {
        if (k < 0 || static_cast<std::size_t>(k) >= mPlayersGO.size() ||
            !mPlayersGO[static_cast<std::size_t>(k)])
            continue;
        if (GameObject* pic = mPlayersGO[static_cast<std::size_t>(k)]->findChild("profilePic"))
            if (auto* s = pic->getComponent<engine::Sprite>()) s->setPicture("Avatars/" + std::to_string(a));
    }
    engine::logError("post profile pic");
    setActive(mDialog, true);
}

// The highest total wins, and a tie goes to the lower seat because only a strictly greater total
// takes over: 4, 7, 7 gives seat 1. An empty list gives 0.
int ScoreBoard::chooseWinner(const std::vector<float>& totals) {
    int winner = 0;
    for (std::size_t k = 1; k < totals.size(); ++k)
        if (totals[k] > totals[static_cast<std::size_t>(winner)]) winner = static_cast<int>(k);
    return winner;
}

void ScoreBoard::stopCountDown() {
    cancelInvoke(messages::COUNT_STEP);
}

bool ScoreBoard::isCountingDown() const {
    return isInvoking(messages::COUNT_STEP);
}

void ScoreBoard::restoreFirstState() {
    stopCountDown();
    hide();
    for (GameObject* row : mScoreRows)
        for (std::size_t k = 1; k <= 4; ++k) setText(row, k, EMPTY_CELL);
    for (std::size_t k = 1; k <= 4; ++k) setText(mResRow, k, NO_TOTAL);
    if (mResTitle) mResTitle->setText("");
    if (mMsg) mMsg->setText("");
    if (timerCount) timerCount->setText(FIRST_COUNT);
    for (GameObject* o : {rematchButton, homeButton, closeButton, mWinResultAnim, mLoseResultAnim, youText,
                          timerText, timerCount ? &timerCount->gameObject() : nullptr})
        setActive(o, true);
    for (GameObject* head : mPlayersGO) {
        if (GameObject* pic = head ? head->findChild("profilePic") : nullptr)
            if (auto* s = pic->getComponent<engine::Sprite>()) s->setPicture(FIRST_AVATAR);
        setActive(head ? head->findChild("winnerAnim") : nullptr, false);  // a seat's winner animation
    }
    timerSeconds = 9;
    mNextFirstCount = 10;
    // Cleared before showRematch(), which then leaves the rematch button as it was set above.
    mGameFinished = false;
    showRematch("", true);
}

// An empty text hides the label. The button follows canPress only on the board of a finished game,
// because show() keeps it hidden in the other cases.
void ScoreBoard::showRematch(const std::string& text, bool canPress) {
    mRematchShown = text;
    if (mRematchText) {
        mRematchText->setText(text);
        mRematchText->gameObject().setActive(!text.empty());
    }
    if (mGameFinished) setActive(rematchButton, canPress);
}

// Leaves a running count alone, so that count still ends by calling the listeners.
void ScoreBoard::hide() {
    mIsShowing = false;
    setActive(mDialog, false);
}

bool ScoreBoard::isShowing() {
    engine::logInfo(std::string("ResultScreen isShowing: ") + (mIsShowing ? "True" : "False"));
    return mIsShowing;
}

// From a first count of 10, ten ticks take timerSeconds from 9 to -1 while the label goes from 9
// to 0; the eleventh tick reaches -2 and ends the count.
void ScoreBoard::countStep() {
    timerSeconds -= 1;
    if (timerSeconds > -2) {
        if (timerCount) timerCount->setText(std::to_string((timerSeconds + 1) % 60));
        return;
    }
    engine::logInfo("Count down finished");
    // Stops before the listeners are called, so that a new count started by a listener through
    // show() is not cancelled afterwards.
    stopCountDown();
    raiseScoreBoardHide();
}

}  // namespace game
