/*
 * Does the trigonometry and the placement test behind the inline fast paths, which call in here
 * only when their kept answer is out of date.
 */
#include "engine/core/transform.h"

#include <cmath>

namespace engine {

Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degreesToRadians(degrees);
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

void Transform::learnPassesDown() const {
    // Compares bits because -0 == 0 is true, yet a -0 offset must not count as no move.
    const bool noMove = std::bit_cast<std::uint32_t>(localPosition.x) == 0 &&
                        std::bit_cast<std::uint32_t>(localPosition.y) == 0 &&
                        std::bit_cast<std::uint32_t>(localPosition.z) == 0;
    mPassesDown = noMove && localEuler.z == 0 && unitScale() ? 1 : 0;
}

void RotationCache::refresh(float degrees) const {
    const double r = degreesToRadians(degrees);
    mCos = std::cos(r);
    mSin = std::sin(r);
    mDegrees = degrees;
}

}  // namespace engine
