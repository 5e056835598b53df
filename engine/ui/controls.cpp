/*
 * Toggle and Slider follow one order: store the new value, update the object that shows it, then
 * run the change handlers, so handlers find both in step. Pointer input goes through the same
 * setters as direct calls.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace engine {

void Button::click() {
    auto handlers = mOnClick;  // a handler may load a scene or add handlers
    for (auto& fn : handlers) fn();
}

void Toggle::setValue(bool v, bool notify) {
    if (v == mValue) return;
    mValue = v;
    showMark();
    if (notify) {
        auto handlers = mOnChange;
        for (auto& fn : handlers) fn(v);
    }
}

void Toggle::setCheckmark(GameObject* mark) {
    mCheckmark = mark;
    showMark();
}

void Toggle::showMark() {
    if (mCheckmark) mCheckmark->setActive(mValue);
}

void Slider::setValue(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. The guard also keeps the divisor from being
    // 0.
    if (mSteps >= 2) v = std::round(v * static_cast<float>(mSteps - 1)) / static_cast<float>(mSteps - 1);
    bool changed = v != mValue;
    mValue = v;
    placeThumb();
    if (changed && notify) {
        auto handlers = mOnChange;
        for (auto& fn : handlers) fn(v);
    }
}

void Slider::setThumb(GameObject* thumb, float length) {
    mThumb = thumb;
    // setFromWorld divides by the length, so it must stay above 0.
    mLength = length > 0 ? length : 1;
    placeThumb();
}

void Slider::placeThumb() {
    if (!mThumb) return;
    Vec3 p = mThumb->localPosition();
    p.x = (mValue - 0.5f) * mLength;
    mThumb->setLocalPosition(p);
}

void Slider::setFromWorld(Vec3 world) {
    Vec3 local = gameObject().worldToLocal(world);
    // Inverse of placeThumb: with length 200, local x 50 gives 0.75. Points past either end are
    // clamped in setValue.
    setValue(local.x / mLength + 0.5f);
}

void Slider::onPointerPress(bool isPressed, const PointerEvent& e) {
    if (isPressed) setFromWorld(e.world);
}

void Slider::onPointerDrag(Vec2, const PointerEvent& e) {
    setFromWorld(e.world);
}

}  // namespace engine
