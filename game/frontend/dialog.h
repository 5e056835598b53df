#pragma once
// A dialog of a screen: a component on its screen controller's object that shows and hides one panel.
// This base shows a panel by activating it; the sliding dialogs move theirs instead. hide(true) is a
// dialog's own hide, with whatever completion notice it sends; hide(false) is its quiet variant
// (hideEx) where it has one. mIsShowing changes when a show or hide starts, not when it ends.

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class Dialog : public engine::Component {
public:
    Dialog() { setReceivesUpdates(false); }
    // A dialog that sends `hideMessage` to the components of its object when it is hidden while showing.
    explicit Dialog(std::string hideMessage) : mHideMessage(std::move(hideMessage)) {
        setReceivesUpdates(false);
    }

    virtual void show();
    virtual void hide(bool notify = true);
    bool isShowing() const { return mIsShowing; }

    engine::GameObject* mDialog = nullptr;  // the panel

protected:
    std::string mHideMessage;
    bool mIsShowing = false;
};

}  // namespace game
