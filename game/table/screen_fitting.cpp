/*
 * Adapts the canvas height to the screen's shape and plays picture sequences on a sprite.
 * UIRootScaler compares the screen size on each update and recomputes only when it has changed.
 * WalkAnim counts a timer down and swaps the picture when it runs out.
 */
#include "game/table/screen_fitting.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace game {

using namespace engine;

void UIRootScaler::start() {
    mScaler = gameObject().getComponent<CanvasScaler>();
    Init();
}

void UIRootScaler::update() {
    if (UIRoot::screenSize() != mScreen) Init();
}

// 1920 x 1080 is about 1.78 and gives 720, 1280 x 800 is 1.6 and gives 800, 1024 x 768 is about
// 1.33 and gives 960.
int UIRootScaler::heightFor(float aspect) const {
    if (aspect >= 1.7f || aspect > 1.6f) return tenXNinHeight;
    if (aspect == 1.6f) return tenXSixtenHeight;
    return fourXThreeHeight;
}

void UIRootScaler::Init() {
    mScreen = UIRoot::screenSize();
    // A screen height of 0 would divide by zero; the aspect then counts as 1, which selects the
    // tallest canvas.
    float aspect = mScreen.y > 0 ? mScreen.x / mScreen.y : 1.0f;
    logInfo("cam.aspect : " + std::to_string(aspect));
    ChangeUIRootHeight(heightFor(aspect));
}

void UIRootScaler::ChangeUIRootHeight(int height) {
    if (!mScaler) return;
    // Only the height changes; the reference width is kept.
    mScaler->setReferenceResolution({mScaler->referenceResolution().x, static_cast<float>(height)});
}

bool UIRootScaler::isItaNotchDevice() {
    const Platform& p = platform();
    if (p.screenHeight() <= 0) return false;
    return static_cast<float>(p.safeArea().height) / static_cast<float>(p.screenHeight()) < 1.0f;
}

void WalkAnim::start() {
    if (!mRenderer) mRenderer = gameObject().getComponent<Sprite>();
    currentFrame = 1;
    // Worked out only here, so a later change of fps has no effect until start runs again. A rate
    // of 0 or less falls back to 0.1 s.
    mInterval = fps > 0 ? 1.0f / static_cast<float>(fps) : 0.1f;
    if (mRenderer && !frames.empty()) mRenderer->setPicture(frames.front());
}

void WalkAnim::update() {
    if (timer > 0) timer -= world().clock().deltaTime();
    if (timer <= 0) {
        timer = 0;
        NextFrame();
    }
}

void WalkAnim::NextFrame() {
    const int n = static_cast<int>(frames.size());
    if (n == 0) return;
    // currentFrame counts from 1 and wraps: with three pictures it goes 1, 2, 3, 1. The index
    // below therefore subtracts 1.
    currentFrame = currentFrame < n ? currentFrame + 1 : 1;
    if (mRenderer) {
        mRenderer->setPicture(frames[static_cast<std::size_t>(currentFrame - 1)]);
        mRenderer->setColor(Color::white());
    }
    timer = mInterval;
    // A wake-up at the next change, so a loop that sleeps while nothing is due shows it on time.
    after(mInterval, [] {});
}

}  // namespace game
