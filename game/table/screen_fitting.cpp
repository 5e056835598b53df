#include "game/table/screen_fitting.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace game {

using namespace engine;

void UIRootScaler::awake() {
    // Made with the scene, so a scene started again has the same objects as a new one.
    for (const char* name : {"LetterboxTop", "LetterboxBottom", "LetterboxLeft", "LetterboxRight"}) {
        GameObject& bar = world().createObject(name, &gameObject());
        bar.addComponent<Sprite>("UI/bar").setDepth(LETTERBOX_DEPTH);
        bar.addComponent<BoxCollider>();  // what lies under a bar is not there to be pressed
        bar.setActive(false);
        mBars.push_back(&bar);
    }
}

void UIRootScaler::start() {
    mScaler = gameObject().getComponent<CanvasScaler>();
    Init();
}

void UIRootScaler::placeLetterbox() {
    const UIRoot* root = gameObject().getComponent<UIRoot>();
    if (!root || mBars.size() != 4) return;
    // The canvas's edges in the root's own units (its origin is the layout's centre).
    const Vec3 topLeft = gameObject().worldToLocal(root->screenToUI({0, 0}));
    const Vec3 bottomRight = gameObject().worldToLocal(root->screenToUI(mScreen));
    const float hx = mStage.x * 0.5f, hy = mStage.y * 0.5f;
    struct Span {
        float x0, x1, y0, y1;
    };
    const Span spans[4] = {{topLeft.x, bottomRight.x, hy, topLeft.y},
                           {topLeft.x, bottomRight.x, bottomRight.y, -hy},
                           {topLeft.x, -hx, -hy, hy},
                           {hx, bottomRight.x, -hy, hy}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Span& b = spans[i];
        const float w = b.x1 - b.x0, h = b.y1 - b.y0;
        GameObject& bar = *mBars[i];
        bar.setActive(w > 0.5f && h > 0.5f);
        if (!bar.activeSelf()) continue;
        bar.setLocalPosition({(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f, 0});
        // A hair wider than the gap, so no line of the scene shows at a rounded edge.
        bar.getComponent<Sprite>()->setSize({w + 2, h + 2});
        bar.getComponent<BoxCollider>()->setSize({w + 2, h + 2, 0});
    }
}

void UIRootScaler::update() {
    if (UIRoot::screenSize() != mScreen || UIRoot::bottomInset() != mBottomInset) Init();
}

// 1920 x 1080 is about 1.78 and gives 720, 1280 x 800 is 1.6 and gives 800, 1024 x 768 is about
// 1.33 and gives 960.
int UIRootScaler::heightFor(float aspect) const {
    if (aspect >= 1.7f || aspect > 1.6f) return tenXNinHeight;
    if (aspect == 1.6f) return tenXSixtenHeight;
    return fourXThreeHeight;
}

float UIRootScaler::fittedHeight(Vec2 screen, float bottomInset) const {
    if (screen.x <= 0 || screen.y <= 0) return static_cast<float>(heightFor(1.0f));
    const float height = static_cast<float>(heightFor(screen.x / screen.y));
    // Never more than half the screen goes to the inset: a layout squeezed into a sliver is no use.
    const float free = screen.y - std::clamp(bottomInset, 0.0f, screen.y * 0.5f);
    // UI units per pixel that fit the layout across the screen and into the free height.
    const float unitsPerPixel = std::max(mLayout.x / screen.x, mLayout.y / free);
    const float needed = unitsPerPixel * screen.y;
    return needed > height + 0.5f ? needed : height;  // rounding never moves a height that fits
}

void UIRootScaler::Init() {
    mScreen = UIRoot::screenSize();
    mBottomInset = UIRoot::bottomInset();
    float aspect = mScreen.y > 0 ? mScreen.x / mScreen.y : 1.0f;
    logInfo("cam.aspect : " + std::to_string(aspect));
    const float fitted = fittedHeight(mScreen, mBottomInset);
    if (static_cast<float>(heightFor(aspect)) == fitted) {
        ChangeUIRootHeight(heightFor(aspect));
    } else if (mScaler) {
        mScaler->setReferenceResolution({mScaler->referenceResolution().x, fitted});
    }
    // The layout's centre goes to the middle of the part of the screen above the inset.
    const float inset = std::clamp(mBottomInset, 0.0f, mScreen.y * 0.5f);
    if (mScaler) mScaler->setOriginOffset({0, -inset * 0.5f});
    placeLetterbox();
    if (const UIRoot* root = gameObject().getComponent<UIRoot>(); root && !mBackdrops.empty()) {
        const Vec2 canvas = root->canvasSize();
        const float most = std::min(mStage.x / mLayout.x, mStage.y / mLayout.y);
        const float cover = std::clamp(std::max(canvas.x / mLayout.x, canvas.y / mLayout.y), 1.0f, most);
        for (Sprite* backdrop : mBackdrops) backdrop->setSize({mLayout.x * cover, mLayout.y * cover});
    }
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
