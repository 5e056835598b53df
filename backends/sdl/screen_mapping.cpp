#include "backends/sdl/screen_mapping.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_root.h"

namespace backends::sdl {

using engine::Vec2;
using engine::Vec3;

ScreenMapping ScreenMapping::forWorld(engine::World& world) {
    ScreenMapping m;
    m.mScreen = engine::UIRoot::screenSize();
    for (engine::GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (const auto* root = o->getComponent<engine::UIRoot>()) {
            m.mRoot = root;
            break;
        }
    }
    // The canvas scale, measured through the mapping itself so a scaled root object counts too.
    Vec2 a = m.toScreen({0, 0, 0}), b = m.toScreen({1, 0, 0});
    float ppu = std::hypot(b.x - a.x, b.y - a.y);
    m.mPixelsPerUnit = std::isfinite(ppu) && ppu > 0 ? ppu : 1.0f;
    return m;
}

Vec2 ScreenMapping::toScreen(Vec3 world) const {
    if (mRoot) return mRoot->uiToScreen(world);
    return {world.x + mScreen.x * 0.5f, mScreen.y * 0.5f - world.y};
}

Placement ScreenMapping::place(const engine::DrawItem& item, Vec2 sizeUnits) const {
    Placement p;
    p.centre = toScreen(item.position);
    p.size = {std::abs(sizeUnits.x * item.scale.x) * mPixelsPerUnit,
              std::abs(sizeUnits.y * item.scale.y) * mPixelsPerUnit};
    // World angles turn counter-clockwise with y up; on the y-down screen that is the other way.
    p.angle = -static_cast<double>(item.rotationZ);
    p.flipX = item.scale.x < 0;
    p.flipY = item.scale.y < 0;
    return p;
}

}  // namespace backends::sdl
