#pragma once
// Local placement of an object relative to its parent. Rotation is Euler angles in degrees; positions
// and scales compose through the parent's z rotation (the table is a 2D scene drawn in 3D space).

#include <bit>
#include <cstdint>
#include <numbers>

#include "engine/core/vec.h"

namespace engine {

// The cosine and sine of one angle, kept for as long as the angle stays the same: objects are placed
// through their parents' rotations many times a frame, and the angle changes far less often.
class RotationCache {
public:
    // Rotates (x, y) by `degrees` around z; the same result as rotateZ, bit for bit.
    Vec3 rotate(Vec3 v, float degrees) const {
        if (degrees == 0) return v;
        if (degrees != mDegrees) refresh(degrees);
        return {static_cast<float>(v.x * mCos - v.y * mSin), static_cast<float>(v.x * mSin + v.y * mCos),
                v.z};
    }

private:
    void refresh(float degrees) const;
    mutable float mDegrees = 0;
    mutable double mCos = 1, mSin = 0;
};

struct Transform {
    Vec3 localPosition{};
    Vec3 localEuler{};
    Vec3 localScale = Vec3::one();
    RotationCache toParent;    // by localEuler.z
    RotationCache fromParent;  // by -localEuler.z
    // Steps that would change nothing are skipped: a unit scale multiplies and divides exactly, and a
    // zero angle turns nothing, so the results are bit for bit those of the full steps.

    // A point of this space in the parent's space: scaled, turned by the z angle, moved. Through a
    // placement that changes nothing, only a -0 would change (-0 + 0 is +0).
    Vec3 toParentSpace(Vec3 p) const {
        if (passesDown() && !hasMinusZero(p)) return p;
        if (!unitScale()) p = {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
        return toParent.rotate(p, localEuler.z) + localPosition;
    }
    // A point of the parent's space in this space (a zero scale gives 0 on its axis).
    Vec3 fromParentSpace(Vec3 p) const {
        if (passesDown()) return p;
        p = fromParent.rotate(p - localPosition, -localEuler.z);
        if (unitScale()) return p;
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
    }
    bool unitScale() const { return localScale.x == 1 && localScale.y == 1 && localScale.z == 1; }

    // True when fromParentSpace gives every point back as it is: no move (+0 on each axis, since
    // x - (+0) is x bit for bit while x - (-0) turns -0 into +0), no turn, unit scale. Cards sit under
    // such placements, so most placements through the parent chain cost nothing. Kept until the
    // owner changes a field and calls changed().
    bool passesDown() const {
        if (mPassesDown < 0) learnPassesDown();
        return mPassesDown == 1;
    }
    void changed() { mPassesDown = -1; }
    static bool hasMinusZero(Vec3 p) {
        constexpr std::uint32_t MINUS_ZERO = 0x80000000u;
        return std::bit_cast<std::uint32_t>(p.x) == MINUS_ZERO ||
               std::bit_cast<std::uint32_t>(p.y) == MINUS_ZERO ||
               std::bit_cast<std::uint32_t>(p.z) == MINUS_ZERO;
    }

private:
    void learnPassesDown() const;
    mutable std::int8_t mPassesDown = -1;  // -1: not known yet
};

// Rotates (x, y) by `degrees` around z.
Vec3 rotateZ(Vec3 v, float degrees);

inline double degreesToRadians(float degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace engine
