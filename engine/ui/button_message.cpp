#include "engine/ui/button_message.h"

#include "engine/core/game_object.h"

namespace engine {

void ButtonMessage::setTarget(GameObject* target) {
    mTarget = target ? target->weak() : WeakRef<GameObject>{};
}

int ButtonMessage::send() {
    GameObject* target = mTarget.get();
    if (!target || mFunctionName.empty()) return 0;
    return target->sendMessage(mFunctionName);
}

}  // namespace engine
