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

private:
    Vec2 mReferenceResolution{1280, 720};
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
};

// Marks the object that dragged cards are moved under while they are held.
class DragDropRoot : public Component {
public:
    DragDropRoot() { setReceivesUpdates(false); }
};

}  // namespace engine
