#pragma once
// A dialog panel of a screen: shown and hidden by its screen's controller. A hide with notification
// sends the dialog's hide message ("onHideRestartDlg", ...) to every component of the controller's
// object once the panel is hidden.

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class Dialog : public engine::Component {
public:
    Dialog() { setReceivesUpdates(false); }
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
