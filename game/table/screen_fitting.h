#pragma once
// Fitting the screens to the device: the canvas takes its reference height from the screen's aspect
// ratio (so a narrower screen gets a taller canvas and the table still fits across), the notch test,
// and a flip-book animator for scene decorations.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {
class CanvasScaler;
class Sprite;
}  // namespace engine

namespace game {

class UIRootScaler : public engine::Component {
public:
    void start() override;
    // A desktop window can change its shape: the canvas follows it.
    void update() override;

    // Logs the aspect, picks the height for it and applies it.
    void Init();
    void ChangeUIRootHeight(int height);
    // The reference height for an aspect ratio (width / height).
    int heightFor(float aspect) const;
    // True when the safe area is shorter than the screen.
    static bool isItaNotchDevice();

    int tenXNinHeight = 720;     // 16:9 and wider
    int tenXSixtenHeight = 800;  // exactly 16:10
    int fourXThreeHeight = 960;  // narrower
    engine::CanvasScaler* mScaler = nullptr;

private:
    engine::Vec2 mScreen{};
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
