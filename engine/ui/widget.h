#pragma once
// Something drawn: a draw depth (higher on top), a colour with alpha, and a size in UI units.
// Exposes the tween properties "color" and "alpha".

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

class Widget : public Component {
public:
    Widget();

    int depth() const { return mDepth; }
    void setDepth(int depth) { mDepth = depth; }
    Color color() const { return mColor; }
    void setColor(Color c) { mColor = c; }
    float alpha() const { return mColor.a; }
    void setAlpha(float a) { mColor.a = a; }
    Vec2 size() const { return mSize; }
    void setSize(Vec2 s) { mSize = s; }

private:
    int mDepth = 0;
    Color mColor = Color::white();
    Vec2 mSize{100, 100};
};

}  // namespace engine
