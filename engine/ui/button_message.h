#pragma once
// A click on the object sends a named message to a target object (every component of the target
// that registered that name runs it). Needs a BoxCollider on its object to receive the pointer.

#include <string>

#include "engine/core/alive.h"
#include "engine/core/component.h"

namespace engine {

class GameObject;

class ButtonMessage : public Component {
public:
    ButtonMessage() { setReceivesUpdates(false); }
    explicit ButtonMessage(std::string functionName) : ButtonMessage() {
        mFunctionName = std::move(functionName);
    }

    // A target that is destroyed later reads as none.
    void setTarget(GameObject* target);
    GameObject* target() const { return mTarget.get(); }
    const std::string& functionName() const { return mFunctionName; }
    void setFunctionName(std::string name) { mFunctionName = std::move(name); }

    // Sends the message; nothing without a target. A message the target does not handle is dropped
    // quietly. Returns the number of components that handled it.
    int send();
    void onPointerClick(const PointerEvent&) override { send(); }

private:
    WeakRef<GameObject> mTarget;
    std::string mFunctionName = "onClick";
};

}  // namespace engine
