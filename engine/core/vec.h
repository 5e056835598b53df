/*
 * Small value types for points and colours, with the interpolation and angle folding that work on
 * them.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Exact, component by component: +0 equals -0, and a NaN makes even a vector and its own copy
    // unequal.
    friend bool operator==(Vec3 a, Vec3 b) = default;
    static Vec3 one() { return {1, 1, 1}; }
};

// Red, green, blue, alpha, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
};

// t is not clamped, so values outside 0..1 extrapolate: lerp(10, 20, 1.5) is 25.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Angle in degrees folded into [0, 360).
inline float normalizeDegrees(float deg) {
    // Angles already in range (nearly all of them) skip the division: fmod would return them as they are.
    if (deg >= 0.0f && deg < 360.0f) return deg;
    // fmod keeps the sign of deg: 450 gives 90, but -450 gives -90, which the next step turns into
    // 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -0.000001 rounds to exactly 360 when 360 is added, which
    // is outside the range.
    if (r >= 360.0f) r = 0;
    return r;
}

}  // namespace engine
