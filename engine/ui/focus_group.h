#pragma once
// Keyboard focus among the controls of a screen or a dialog. Tab, Shift+Tab and the arrows move the
// focus (Right and Down forward, Left and Up back, in reading order: top to bottom, then left to
// right), Enter or Space presses the focused control as a click would. The focus shows as a ring
// around the control once a key has moved it. While a text field has the focus (text input on), Enter
// and Space are the field's. Enter presses only a control the player has seen
// chosen: the preferred one (Play on the title screen), or one a key moved the focus to; so an
// Enter meant for something else never answers a question that just appeared.
//
// A control is an active object with a Button or a Toggle and an enabled BoxCollider under the
// group's object, and it belongs to the nearest group above it. Of the groups on screen only one
// answers the keys: among those whose focused control a click would reach (nothing with a collider
// lies over it), the one drawn highest. So a dialog's group takes over while it is up, and a screen's
// group is quiet while a dialog, a dimmer or an ad covers it.

#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace engine {

class GameObject;
class Sprite;

class FocusGroup : public Component {
public:
    static constexpr const char* RING_PICTURE = "UI/focus_ring";
    static constexpr float RING_MARGIN = 10;  // UI units around the control's collider

    void awake() override;
    void update() override;

    // The group's controls in reading order.
    std::vector<GameObject*> controls() const;
    // The focused control: the one set, while it is still a control, else the preferred one, else the
    // first. Null when the group has none.
    GameObject* focused() const;
    void focus(GameObject* control);
    // The control focused when the group is first used (Play on the title screen); Enter presses it.
    void setPreferred(GameObject* control) { mPreferred = control; }
    // Whether the arrows move the focus (a screen whose arrows mean something else: Tab only).
    void setArrowsMove(bool on) { mArrows = on; }
    // The group that answers the keys this frame, or null.
    static FocusGroup* answering(World& world);
    // Presses the focused control: a button's click, a toggle's change.
    void press();

private:
    bool reachable(const GameObject& control) const;
    int drawnDepth(const GameObject& control) const;
    // This frame's keys move the focus or press the focused control (when this group answers).
    void followKeys(const std::vector<Key>& keys);
    void placeRing();
    GameObject* mFocused = nullptr;
    GameObject* mPreferred = nullptr;
    GameObject* mRing = nullptr;
    bool mShowRing = false;
    bool mArrows = true;
};

}  // namespace engine
