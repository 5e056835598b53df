#include "engine/ui/button_message.h"

#include "engine/core/game_object.h"

namespace engine {

void ButtonMessage::setTarget(GameObject* target) {
    mTarget = target ? target->weak() : WeakRef<GameObject>{};
}

int ButtonMessage::send() {
    GameObject* target = mTarget.get();
    if (!target || mFunctionName.empty()) return 0;
    // A click nobody listens for is not a fault: the target decides which clicks it handles.
    return target->sendMessage(mFunctionName, GameObject::Receiver::Optional);
}

}  // namespace engine
