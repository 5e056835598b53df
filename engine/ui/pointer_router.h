#pragma once
// Sends pointer events to widgets. A press goes to the topmost object under the pointer that has an
// enabled BoxCollider (topmost = highest widget depth on that object; later objects win ties). The
// release and every move of that pointer go to the same object until the release; a release over the
// same object is also a click. Each pointer id is tracked on its own.

#include <unordered_map>

#include "engine/core/alive.h"
#include "engine/core/vec.h"
#include "engine/input/input.h"

namespace engine {

class GameObject;
class World;
class UIRoot;

class PointerRouter {
public:
    void route(World& world);
    // The topmost object with an enabled collider under a UI point, or null.
    static GameObject* hitTest(World& world, Vec3 uiPoint);
    // Screen pixels to UI units through the first active UI root (1:1 around the centre without one).
    static Vec3 screenToWorld(World& world, Vec2 screen);
    // The object the pointer is holding, if any.
    GameObject* heldBy(int pointerId) const;
    bool holds(const GameObject& object) const;
    bool anyHeld() const { return !mHeld.empty(); }

private:
    void dispatch(World& world, PointerEvent e);
    std::unordered_map<int, WeakRef<GameObject>> mHeld;
};

}  // namespace engine
