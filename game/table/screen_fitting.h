#pragma once
// Fitting the screens to the device: the canvas takes its reference height from the screen's aspect
// ratio (so a narrower screen gets a taller canvas and the table still fits across), the notch test,
// and a flip-book animator for scene decorations.
//
// Beyond the three heights, the whole layout stays on screen: where the aspect's height would crop
// the layout's canvas (an aspect between 16:10 and 16:9, anything narrower than 4:3, a portrait
// window) the canvas grows until it fits, the layout centred; and while something covers the bottom
// of the screen (an ad banner, UIRoot::bottomInset) the layout fits in the part above it, centred
// there. What lies beyond the layout's stage (the backgrounds' extent, where dialogs rest off screen)
// is covered by dark bars that also take the pointer: the letterbox.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {
class CanvasScaler;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class UIRootScaler : public engine::Component {
public:
    void awake() override;
    void start() override;
    // A desktop window can change its shape: the canvas follows it.
    void update() override;

    // Logs the aspect, picks the height for it and applies it.
    void Init();
    void ChangeUIRootHeight(int height);
    // The reference height for an aspect ratio (width / height).
    int heightFor(float aspect) const;
    // The reference height that keeps the whole layout (mLayout) on a screen of `screen` pixels whose
    // bottom `bottomInset` pixels are covered: at least heightFor the screen's aspect.
    float fittedHeight(engine::Vec2 screen, float bottomInset) const;
    // True when the safe area is shorter than the screen.
    static bool isItaNotchDevice();

    int tenXNinHeight = 720;     // 16:9 and wider
    int tenXSixtenHeight = 800;  // exactly 16:10
    int fourXThreeHeight = 960;  // narrower
    engine::CanvasScaler* mScaler = nullptr;
    // The canvas the scene's layout is drawn for, in UI units: what must be on screen whole.
    engine::Vec2 mLayout{1280, 720};
    // The scenery around it (the backgrounds' extent): beyond it the letterbox bars cover the canvas.
    engine::Vec2 mStage{1280 * 1.4f, 720 * 1.4f};
    static constexpr int LETTERBOX_DEPTH = 15000;  // over every scene's widgets, under the ads
    // Backdrops drawn for the layout's canvas: each is sized to cover the canvas on screen (no more
    // than the stage), so a window of the layout's own shape shows the picture at its own size.
    std::vector<engine::Sprite*> mBackdrops;

private:
    // Sizes the four bars to the canvas beyond the stage (a bar with nothing to cover is hidden).
    void placeLetterbox();
    engine::Vec2 mScreen{};
    float mBottomInset = 0;
    std::vector<engine::GameObject*> mBars;  // top, bottom, left, right
};

class WalkAnim : public engine::Component {
public:
    void start() override;
    void update() override;
    void NextFrame();

    int fps = 10;
    std::vector<std::string> frames;  // picture paths, shown in order
    float timer = 0;
    int currentFrame = 1;
    engine::Sprite* mRenderer = nullptr;  // the sprite on the same object unless set

private:
    float mInterval = 0.1f;
};

}  // namespace game
