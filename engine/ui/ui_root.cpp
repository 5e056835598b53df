/*
 * Maps between screen pixels and UI units from one screen size shared by every canvas and the
 * scaler beside each root. Nothing is cached, so a resize or a new offset counts from the next
 * call.
 */
#include "engine/ui/ui_root.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {
Vec2 gScreen{1280, 720};
float gBottomInset = 0;
}  // namespace

void UIRoot::setScreenSize(Vec2 pixels) {
    // A zero or negative size is ignored, which keeps the later divisions by gScreen.y defined.
    if (pixels.x > 0 && pixels.y > 0) gScreen = pixels;
}

Vec2 UIRoot::screenSize() {
    return gScreen;
}

void UIRoot::setBottomInset(float pixels) {
    gBottomInset = std::isfinite(pixels) && pixels > 0 ? pixels : 0;
}

float UIRoot::bottomInset() {
    return gBottomInset;
}

Vec2 UIRoot::originPixel() const {
    const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
    const Vec2 offset = scaler ? scaler->originOffset() : Vec2{};
    return {gScreen.x * 0.5f + offset.x, gScreen.y * 0.5f + offset.y};
}

float UIRoot::pixelSizeAdjustment() const {
    const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
    if (!scaler || scaler->referenceResolution().y <= 0) return 1.0f;
    // Only heights count: a reference height of 720 on a 1440-pixel-high screen gives 0.5.
    return scaler->referenceResolution().y / gScreen.y;
}

Vec2 UIRoot::canvasSize() const {
    float k = pixelSizeAdjustment();
    return {gScreen.x * k, gScreen.y * k};
}

Vec3 UIRoot::screenToUI(Vec2 screen) const {
    const float k = pixelSizeAdjustment();
    const Vec2 o = originPixel();
    // Subtracting from o.y flips the axis: with no scaler on a 1280x720 screen, pixel (0, 0)
    // becomes local (-640, 360).
    Vec3 local{(screen.x - o.x) * k, (o.y - screen.y) * k, 0};
    return gameObject().localToWorld(local);
}

Vec2 UIRoot::uiToScreen(Vec3 ui) const {
    const float k = pixelSizeAdjustment();
    const Vec2 o = originPixel();
    Vec3 local = gameObject().worldToLocal(ui);
    return {local.x / k + o.x, o.y - local.y / k};
}

}  // namespace engine
