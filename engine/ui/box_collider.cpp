/*
 * Tests points and boxes against each other in world space, and builds the axis-aligned world box
 * around a collider whose object may be turned or scaled.
 */
#include "engine/ui/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

// Ignores z; a point on the edge counts as inside.
bool Bounds::contains2D(Vec3 p) const {
    return std::abs(p.x - center.x) <= extents.x && std::abs(p.y - center.y) <= extents.y;
}

bool Bounds::overlaps(const Bounds& a, const Bounds& b) {
    auto axis = [](float ca, float ea, float cb, float eb) { return std::abs(ca - cb) <= ea + eb; };
    return axis(a.center.x, a.extents.x, b.center.x, b.extents.x) &&
           axis(a.center.y, a.extents.y, b.center.y, b.extents.y) &&
           axis(a.center.z, a.extents.z, b.center.z, b.extents.z);
}

Bounds BoxCollider::worldBounds() const {
    const GameObject& o = gameObject();
    Vec3 h = mSize * 0.5f;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives +x, -y, +z. A turned box can
    // have its extremes at any corner, so all eight are tried.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{mCenter.x + ((i & 1) ? h.x : -h.x), mCenter.y + ((i & 2) ? h.y : -h.y),
                    mCenter.z + ((i & 4) ? h.z : -h.z)};
        Vec3 w = o.localToWorld(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
