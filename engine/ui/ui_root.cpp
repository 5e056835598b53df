/*
 * Converts between screen pixels and UI space using one screen size shared by all roots, plus each
 * root's own scaler and transform.
 */
#include "engine/ui/ui_root.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
Vec2 gScreen{1280, 720};
}

void UIRoot::setScreenSize(Vec2 pixels) {
    // A size with a zero or negative side is ignored and the previous one stays, since
    // pixelSizeAdjustment divides by the height.
    if (pixels.x > 0 && pixels.y > 0) gScreen = pixels;
}

Vec2 UIRoot::screenSize() {
    return gScreen;
}

float UIRoot::pixelSizeAdjustment() const {
    const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
    if (!scaler || scaler->referenceResolution().y <= 0) return 1.0f;
    // A reference height of 720 on a 1440-pixel-high screen gives 0.5.
    return scaler->referenceResolution().y / gScreen.y;
}

Vec2 UIRoot::canvasSize() const {
    float k = pixelSizeAdjustment();
    return {gScreen.x * k, gScreen.y * k};
}

Vec3 UIRoot::screenToUI(Vec2 screen) const {
    float k = pixelSizeAdjustment();
    Vec3 local{(screen.x - gScreen.x * 0.5f) * k, (gScreen.y * 0.5f - screen.y) * k, 0};
    return gameObject().localToWorld(local);
}

Vec2 UIRoot::uiToScreen(Vec3 ui) const {
    float k = pixelSizeAdjustment();
    Vec3 local = gameObject().worldToLocal(ui);
    return {local.x / k + gScreen.x * 0.5f, gScreen.y * 0.5f - local.y / k};
}

}  // namespace engine
