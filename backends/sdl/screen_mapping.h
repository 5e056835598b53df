#pragma once
// From the UI's world units to the window's pixels for one frame: through the first active UI root
// (as pointer input is mapped), else one unit per pixel around the screen centre.

#include "engine/core/vec.h"
#include "engine/ui/draw_list.h"

namespace engine {
class World;
class UIRoot;
}  // namespace engine

namespace backends::sdl {

// Where a widget lands on screen: its centre (the object's place), its size in pixels, the clockwise
// screen angle in degrees and the mirroring that negative scales ask for.
struct Placement {
    engine::Vec2 centre;
    engine::Vec2 size;
    double angle = 0;
    bool flipX = false;
    bool flipY = false;
};

class ScreenMapping {
public:
    // Uses UIRoot::screenSize() as the screen.
    static ScreenMapping forWorld(engine::World& world);

    engine::Vec2 toScreen(engine::Vec3 world) const;
    // Pixels per world unit (the canvas scale).
    float pixelsPerUnit() const { return mPixelsPerUnit; }

    // A widget of `sizeUnits` (its own units, before the object's world scale) drawn for `item`.
    Placement place(const engine::DrawItem& item, engine::Vec2 sizeUnits) const;

private:
    const engine::UIRoot* mRoot = nullptr;
    engine::Vec2 mScreen{};
    float mPixelsPerUnit = 1;
};

}  // namespace backends::sdl
