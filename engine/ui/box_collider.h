#pragma once
// A box around the object (centre and size in local units) that pointer hits and overlap tests use.
// Switched off (setEnabled(false)) it takes no pointer events and overlaps nothing.

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

// An axis-aligned box in world space, by centre and extents (half sizes).
struct Bounds {
    Vec3 center{};
    Vec3 extents{};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains2D(Vec3 p) const;
    // True when the boxes overlap on all three axes; touching counts.
    static bool overlaps(const Bounds& a, const Bounds& b);
};

class BoxCollider : public Component {
public:
    BoxCollider() { setReceivesUpdates(false); }
    explicit BoxCollider(Vec3 size, Vec3 center = {}) : mSize(size), mCenter(center) {
        setReceivesUpdates(false);
    }

    Vec3 size() const { return mSize; }
    void setSize(Vec3 s) { mSize = s; }
    Vec3 center() const { return mCenter; }
    void setCenter(Vec3 c) { mCenter = c; }
    // The world box that holds the transformed local box.
    Bounds worldBounds() const;

private:
    Vec3 mSize{100, 100, 0};
    Vec3 mCenter{};
};

}  // namespace engine
