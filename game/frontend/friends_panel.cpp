#include "game/frontend/friends_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/frontend/table_request.h"
#include "game/frontend/widget_builders.h"
#include "net/protocol/table_code.h"

namespace game {

using namespace engine;

void FriendsPanel::show() {
    Dialog::show();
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
    const auto code = trickfour::net::normalizeTableCode(mCode ? mCode->text() : "");
    if (!code) return showMessage(BAD_CODE);
    requestTable({TableMode::JoinTable, *code});
    hide();
    if (mStartTable) mStartTable();
}

FriendsPanel& friendsPanel(World& w, GameObject& root, GameObject& controller, int depth) {
    FriendsPanel& dialog = controller.addComponent<FriendsPanel>();
    constexpr Vec2 SIZE{1000, 680};
    const scene::Modal modal = scene::modal(w, root, "FriendsPanel", SIZE, depth);
    GameObject& dim = *modal.dim;
    GameObject& panel = *modal.panel;
    const int d = depth + 2;
    scene::label(w, &panel, "title", "Play with friends", {0, 290, 0}, 40, d);
    dialog.mName = scene::nameControl(w, &panel, {40, 215, 0}, 360, d);
    scene::button(w, &panel, "NewTable", "UI/button_green", "New table", {0, 125, 0}, {320, 72}, d,
                  [&dialog] { dialog.onNewTable(); });
    scene::label(w, &panel, "joinCaption", "or join a friend's table by its code", {0, 60, 0}, 26, d);
    dialog.mCode = &scene::tableCodeField(w, &panel, {-110, -5, 0}, d);
    dialog.mCode->addOnSubmit([&dialog](const std::string&) { dialog.onJoinTable(); });
    scene::button(w, &panel, "JoinTable", "UI/button_blue", "Join table", {160, -5, 0}, {220, 72}, d,
                  [&dialog] { dialog.onJoinTable(); });
    scene::tableCodeKeys(w, &panel, *dialog.mCode, {0, -80, 0}, d);
    dialog.mMessage = &scene::label(w, &panel, "message", "", {0, -228, 0}, 24, d, {1.0f, 0.8f, 0.5f, 1});
    scene::button(w, &panel, "Close", "UI/button_red", "Close", {0, -285, 0}, {200, 60}, d,
                  [&dialog] { dialog.hide(); });
    dialog.mDialog = &dim;
    dim.setActive(false);
    return dialog;
}

}  // namespace game
