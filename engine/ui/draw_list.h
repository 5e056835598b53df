#pragma once
// What a backend draws this frame: every enabled sprite and label on an active object, with its world
// placement, in draw order: depth ascending, then creation order; an object a pointer holds (a card
// being dragged) comes after all the rest.

#include <vector>

#include "engine/core/vec.h"

namespace engine {

class World;
class Sprite;
class Label;

struct DrawItem {
    const Sprite* sprite = nullptr;  // exactly one of sprite and label is set
    const Label* label = nullptr;
    Vec3 position{};
    float rotationZ = 0;  // degrees, counter-clockwise
    Vec3 scale = Vec3::one();
    int depth = 0;
    int layer = 0;  // 1 while a pointer holds the object
};

std::vector<DrawItem> collectDrawItems(World& world);

}  // namespace engine
