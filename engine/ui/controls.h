#pragma once
// Controls: a button (click), a toggle (on/off) and a slider (0..1, optionally in steps). Each needs a
// BoxCollider on its object to receive the pointer.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

class GameObject;

class Button : public Component {
public:
    Button() { setReceivesUpdates(false); }
    explicit Button(std::function<void()> onClick) : Button() { mOnClick.push_back(std::move(onClick)); }
    void addOnClick(std::function<void()> fn) { mOnClick.push_back(std::move(fn)); }
    // Runs the click handlers (also used by keyboard shortcuts and tests).
    void click();
    bool pressed() const { return mPressed; }

    void onPointerPress(bool isPressed, const PointerEvent&) override { mPressed = isPressed; }
    void onPointerClick(const PointerEvent&) override { click(); }

private:
    std::vector<std::function<void()>> mOnClick;
    bool mPressed = false;
};

class Toggle : public Component {
public:
    Toggle() { setReceivesUpdates(false); }
    bool value() const { return mValue; }
    // Sets the state; the change handlers run when it changes (notify false to set quietly).
    void setValue(bool v, bool notify = true);
    void addOnChange(std::function<void(bool)> fn) { mOnChange.push_back(std::move(fn)); }
    // The object shown while the toggle is on (a check mark).
    void setCheckmark(GameObject* mark);

    void onPointerClick(const PointerEvent&) override { setValue(!mValue); }

private:
    void showMark();
    bool mValue = false;
    GameObject* mCheckmark = nullptr;
    std::vector<std::function<void(bool)>> mOnChange;
};

class Slider : public Component {
public:
    Slider() { setReceivesUpdates(false); }
    float value() const { return mValue; }
    void setValue(float v, bool notify = true);
    // 0 or 1: moves freely; n >= 2: snaps to n positions 0, 1/(n-1), ..., 1.
    void setNumberOfSteps(int n) { mSteps = n; }
    int numberOfSteps() const { return mSteps; }
    void addOnChange(std::function<void(float)> fn) { mOnChange.push_back(std::move(fn)); }
    // The thumb moves along the object's local x from -length/2 (value 0) to +length/2 (value 1).
    void setThumb(GameObject* thumb, float length);

    void onPointerPress(bool isPressed, const PointerEvent& e) override;
    void onPointerDrag(Vec2 delta, const PointerEvent& e) override;

private:
    void setFromWorld(Vec3 world);
    void placeThumb();
    float mValue = 0;
    int mSteps = 0;
    GameObject* mThumb = nullptr;
    float mLength = 200;
    std::vector<std::function<void(float)>> mOnChange;
};

}  // namespace engine
