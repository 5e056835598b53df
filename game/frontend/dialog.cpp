/*
 * Shows and hides a panel by activation, optionally messaging its own object on hide.
 */
#include "game/frontend/dialog.h"

#include "engine/core/game_object.h"

namespace game {

void Dialog::show() {
    mIsShowing = true;
    if (mDialog) mDialog->setActive(true);
}

void Dialog::hide(bool notify) {
    // Remembered before the flag is cleared, so hiding twice notifies once.
    bool was = mIsShowing;
    mIsShowing = false;
    if (mDialog) mDialog->setActive(false);
    if (notify && was && !mHideMessage.empty()) gameObject().sendMessage(mHideMessage);
}

}  // namespace game
