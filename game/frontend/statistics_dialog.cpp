/*
 * Shows the stored record as caption and value rows and guards its reset with a question. refresh
 * loads the record, rows formats it, and the values go to the labels by index, so mValues must be
 * filled in the order rows lists them.
 */
#include "game/frontend/statistics_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"

namespace game {

namespace {

std::string tenths(std::int32_t value) {
    char text[32];
    // The sign is written apart because integer division drops it for small values: -3 / 10 is 0,
    // yet the text must be "-0.3". 125 gives "12.5".
    std::snprintf(text, sizeof text, "%s%d.%d", value < 0 ? "-" : "", std::abs(value / 10),
                  std::abs(value % 10));
    return text;
}

}  // namespace

StatisticsDialog::Rows StatisticsDialog::rows(const Statistics& s) {
    // Adding half the divisor rounds to the nearest percent: 2 won of 3 is (200 + 1) / 3 = 67. The
    // product is widened first so that it cannot overflow an int, and no percentage is shown
    // before the first game, which avoids dividing by zero.
    std::string won = std::to_string(s.gamesWon);
    if (s.gamesPlayed > 0)
        won +=
            " (" +
            std::to_string((static_cast<long long>(s.gamesWon) * 100 + s.gamesPlayed / 2) / s.gamesPlayed) +
            " %)";
    return {{
        {"Games played", std::to_string(s.gamesPlayed)},
        {"Games won", won},
        {"Bids made exactly", std::to_string(s.bidsExact)},
        {"Bids beaten", std::to_string(s.bidsBeaten)},
        {"Bids missed", std::to_string(s.bidsMissed)},
        {"Best game total", s.gamesPlayed > 0 ? tenths(s.bestTotalTenths) : "-"},
        {"Winning run", std::to_string(s.winRun)},
        {"Best winning run", std::to_string(s.bestWinRun)},
        {"Games with a hint", std::to_string(s.gamesWithHint)},
    }};
}

void StatisticsDialog::refresh() {
    const Rows r = rows(Statistics::load());
    for (std::size_t i = 0; i < ROWS; ++i)
        if (mValues[i]) mValues[i]->setText(r[i].second);
}

void StatisticsDialog::show() {
    refresh();
    if (mConfirm) mConfirm->setActive(false);
    Dialog::show();
}

void StatisticsDialog::hide(bool notify) {
    if (mConfirm) mConfirm->setActive(false);
    Dialog::hide(notify);
}

void StatisticsDialog::askReset() {
    if (isShowing() && mConfirm) mConfirm->setActive(true);
}

void StatisticsDialog::onResetYes() {
    // A Yes without an open question clears nothing. Passing this test also proves mConfirm is not
    // null, so it is used unchecked below.
    if (!isConfirming()) return;
    Statistics::reset();
    mConfirm->setActive(false);
    refresh();
}

void StatisticsDialog::onResetNo() {
    if (mConfirm) mConfirm->setActive(false);
}

bool StatisticsDialog::isConfirming() const {
    return mConfirm && mConfirm->activeSelf();
}

}  // namespace game
