#include "engine/core/transform.h"

#include <numbers>

namespace engine {

namespace {
Vec3 rotateBy(Vec3 v, double c, double s) {
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}
double radians(float degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const double r = radians(degrees);
    return rotateBy(v, std::cos(r), std::sin(r));
}

Vec3 RotationCache::rotate(Vec3 v, float degrees) const {
    if (degrees == 0) return v;
    if (degrees != mDegrees) {
        const double r = radians(degrees);
        mCos = std::cos(r);
        mSin = std::sin(r);
        mDegrees = degrees;
    }
    return rotateBy(v, mCos, mSin);
}

}  // namespace engine
