#include "engine/core/transform.h"

#include <numbers>

namespace engine {

Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

}  // namespace engine
