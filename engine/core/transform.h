#pragma once
// Local placement of an object relative to its parent. Rotation is Euler angles in degrees; positions
// and scales compose through the parent's z rotation (the table is a 2D scene drawn in 3D space).

#include "engine/core/vec.h"

namespace engine {

// The cosine and sine of one angle, kept for as long as the angle stays the same: objects are placed
// through their parents' rotations many times a frame, and the angle changes far less often.
class RotationCache {
public:
    // Rotates (x, y) by `degrees` around z; the same result as rotateZ, bit for bit.
    Vec3 rotate(Vec3 v, float degrees) const;

private:
    mutable float mDegrees = 0;
    mutable double mCos = 1, mSin = 0;
};

struct Transform {
    Vec3 localPosition{};
    Vec3 localEuler{};
    Vec3 localScale = Vec3::one();
    RotationCache toParent;    // by localEuler.z
    RotationCache fromParent;  // by -localEuler.z
};

// Rotates (x, y) by `degrees` around z.
Vec3 rotateZ(Vec3 v, float degrees);

}  // namespace engine
