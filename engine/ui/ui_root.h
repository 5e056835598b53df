#pragma once
// The root of a UI canvas: maps screen pixels (origin top-left, y down) to UI units (origin at the
// screen centre, y up). A CanvasScaler on the same object sets the canvas height in UI units; without
// one, one UI unit is one pixel.

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

class CanvasScaler : public Component {
public:
    CanvasScaler() { setReceivesUpdates(false); }
    explicit CanvasScaler(Vec2 referenceResolution) : mReferenceResolution(referenceResolution) {
        setReceivesUpdates(false);
    }
    Vec2 referenceResolution() const { return mReferenceResolution; }
    void setReferenceResolution(Vec2 r) { mReferenceResolution = r; }
    // Where the canvas's origin lies on the screen: pixels from the screen's centre, y down (0, 0 by
    // default). A layout that leaves a strip of the screen free moves its centre off the strip.
    Vec2 originOffset() const { return mOriginOffset; }
    void setOriginOffset(Vec2 pixels) { mOriginOffset = pixels; }

private:
    Vec2 mReferenceResolution{1280, 720};
    Vec2 mOriginOffset{};
};

class UIRoot : public Component {
public:
    UIRoot() { setReceivesUpdates(false); }
    // UI units per screen pixel.
    float pixelSizeAdjustment() const;
    // The canvas size in UI units for the current screen.
    Vec2 canvasSize() const;
    Vec3 screenToUI(Vec2 screen) const;
    Vec2 uiToScreen(Vec3 ui) const;

    // The screen size the mapping uses, set by the backend at start and on every resize.
    static void setScreenSize(Vec2 pixels);
    static Vec2 screenSize();
    // Pixels at the bottom of the screen that something drawn over every scene covers (an ad banner);
    // layouts keep their content above them. 0 when nothing covers the bottom.
    static void setBottomInset(float pixels);
    static float bottomInset();

private:
    // The canvas origin's place on the screen, in pixels from the top-left corner.
    Vec2 originPixel() const;
};

// Marks the object that dragged cards are moved under while they are held.
class DragDropRoot : public Component {
public:
    DragDropRoot() { setReceivesUpdates(false); }
};

}  // namespace engine
