#pragma once
// Local placement of an object relative to its parent. Rotation is Euler angles in degrees; positions
// and scales compose through the parent's z rotation (the table is a 2D scene drawn in 3D space).

#include "engine/core/vec.h"

namespace engine {

struct Transform {
    Vec3 localPosition{};
    Vec3 localEuler{};
    Vec3 localScale = Vec3::one();
};

// Rotates (x, y) by `degrees` around z.
Vec3 rotateZ(Vec3 v, float degrees);

}  // namespace engine
