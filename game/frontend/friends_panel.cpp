/*
 * Turns a press on the panel into a table request for the game scene. Both ways out store the
 * request, close the panel and then call mStartTable; the request has to be in place before that
 * scene starts.
 */
#include "game/frontend/friends_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/frontend/table_request.h"
#include "game/frontend/widget_builders.h"

namespace game {

using namespace engine;

void FriendsPanel::show() {
    Dialog::show();
    // Replaces the text on each opening, so an earlier BAD_CODE does not linger.
    showMessage(takeTableOutcome());
}

void FriendsPanel::hide(bool notify) {
    if (mCode) mCode->blur();
    if (mName.field) mName.field->blur();
    Dialog::hide(notify);
}

void FriendsPanel::showMessage(const std::string& text) {
    mMessageText = text;
    if (mMessage) mMessage->setText(text);
}

void FriendsPanel::onNewTable() {
    requestTable({TableMode::NewTable, {}});
    hide();
    if (mStartTable) mStartTable();
}

void FriendsPanel::onJoinTable() {
    const auto code = mReadCode ? mReadCode(mCode ? mCode->text() : "") : std::nullopt;
    // A refused code leaves the panel open and makes no request. Without mReadCode, each code is
    // refused.
    if (!code) return showMessage(BAD_CODE);
    requestTable({TableMode::JoinTable, *code});
    hide();
    if (mStartTable) mStartTable();
}

}  // namespace game
