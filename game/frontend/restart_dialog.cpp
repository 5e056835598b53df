/*
 * Slides the restart prompt out, sending its message when the slide ends or, through the base
 * class, sending none.
 */
#include "game/frontend/restart_dialog.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace game {

void RestartDialog::hide(bool notify) {
    if (!notify) {
        hideEx();
        return;
    }
    slideOut(engine::Ease::Linear, 0, [this] {
        engine::logInfo("OnHide");
        gameObject().sendMessage(HIDE_MESSAGE);
    });
}

void RestartDialog::hideEx() {
    // Qualified, since a plain hide(false) would come back here without end.
    SlidingDialog::hide(false);
}

}  // namespace game
