/*
 * Shows a private table while its seats fill: the code to share, a row for each seat, a message
 * and the Start and Leave buttons. tablePanel builds the widgets and stores pointers to those that
 * change; the show methods then update them. The dialog decides nothing about the table itself:
 * button presses go out through mOnStart and mOnLeave, and the caller says when Start appears.
 */
#include "game/frontend/table_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frontend/widget_builders.h"

namespace game {

using namespace engine;

void TablePanel::showTable(const std::string& code) {
    mCodeText = code;
    if (mCode) mCode->setText(mCodeText);
    show();
}

// Replaces the whole list on each call. Rows past the end of `seats` lose their avatar and read
// "...", and seats beyond ROWS are not shown.
void TablePanel::showSeats(const std::vector<Seat>& seats) {
    mShownNames.clear();
    for (std::size_t i = 0; i < ROWS; ++i) {
        const bool used = i < seats.size();
        if (mAvatars[i]) {
            mAvatars[i]->gameObject().setActive(used);
            if (used) mAvatars[i]->setPicture("Avatars/" + std::to_string(seats[i].avatar));
        }
        std::string text = used ? seats[i].name : "";
        // The marks go on the label only. For Ann, who is both this player and the owner, the
        // label reads "Ann (you)  - owner" while names() returns plain "Ann".
        if (used && seats[i].self) text += " (you)";
        if (used && seats[i].owner) text += "  - owner";
        if (used) mShownNames.push_back(seats[i].name);
        if (mNames[i]) mNames[i]->setText(used ? text : "...");
    }
}

void TablePanel::showStart(bool shown) {
    if (mStart) mStart->setActive(shown);
}

void TablePanel::showMessage(const std::string& text) {
    mMessageText = text;
    if (mMessage) mMessage->setText(text);
}

std::vector<std::string> TablePanel::names() const {
    return mShownNames;
}

bool TablePanel::startShown() const {
    return mStart && mStart->activeSelf();
}

TablePanel& tablePanel(World& w, GameObject& root, GameObject& controller, int depth) {
    TablePanel& dialog = controller.addComponent<TablePanel>();
    constexpr Vec2 SIZE{760, 620};
    const scene::Modal modal = scene::modal(w, root, "TablePanel", SIZE, depth);
    GameObject& dim = *modal.dim;
    GameObject& panel = *modal.panel;
    modal.dim->addComponent<FocusGroup>();  // Tab and Enter among the panel's controls
    const int d = depth + 2;
    scene::label(w, &panel, "title", "Your table", {0, 262, 0}, 34, d);
    scene::label(w, &panel, "hint", "Friends join with this code", {0, 200, 0}, 24, d);
    dialog.mCode = &scene::label(w, &panel, "code", "", {0, 140, 0}, 72, d, {1.0f, 0.87f, 0.45f, 1});
    dialog.mCode->setBold(true);
    for (std::size_t i = 0; i < TablePanel::ROWS; ++i) {
        // Rows are 62 apart from y = 60, so the 52-unit avatars leave gaps of 10. Row 3 is at -126
        // and ends at -152; a row 4 at -188 would run into the message at -195, so more rows need
        // a new layout.
        const float y = 60.0f - 62.0f * static_cast<float>(i);
        dialog.mAvatars[i] =
            &scene::sprite(w, &panel, "avatar" + std::to_string(i), "Avatars/1", {-250, y, 0}, {52, 52}, d);
        Label& name = scene::label(w, &panel, "name" + std::to_string(i), "...", {-205, y, 0}, 28, d);
        name.setAlign(TextAlign::Left);
        dialog.mNames[i] = &name;
    }
    dialog.mMessage = &scene::label(w, &panel, "message", "", {0, -195, 0}, 24, d, {1.0f, 0.8f, 0.5f, 1});
    // The callback is looked up at the click, not now, so mOnStart and mOnLeave may be set after
    // the panel is built, and a press before that does nothing.
    dialog.mStart = &scene::button(w, &panel, "Start", "UI/button_green", "Start", {-130, -255, 0}, {220, 64},
                                   d, [&dialog] {
                                       if (dialog.mOnStart) dialog.mOnStart();
                                   });
    scene::button(w, &panel, "Leave", "UI/button_red", "Leave", {130, -255, 0}, {220, 64}, d, [&dialog] {
        if (dialog.mOnLeave) dialog.mOnLeave();
    });
    // Start stays hidden until showStart(true).
    dialog.mStart->setActive(false);
    // The dimmer is the dialog's panel, so hiding it takes everything on it away too.
    dialog.mDialog = &dim;
    dim.setActive(false);
    return dialog;
}

}  // namespace game
