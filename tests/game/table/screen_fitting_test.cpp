/*
 * Runs the screen-fitting components on a headless backend and checks the canvas height, the
 * layout's place on the screen, the letterbox bars, notch detection and a frame-by-frame sprite
 * animation. The scaler tests build a world and a root object, let the loop run so the components
 * can act, then read the reference resolution or map points between UI units and pixels. The
 * bottom inset, the screen size and the platform are set through static or global calls, so they
 * outlast a single world, and a test that changes the inset or the platform puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/table/screen_fitting.h"

using namespace engine;
using game::UIRootScaler;
using game::WalkAnim;

TEST(UIRootScaler, ReferenceHeightFollowsTheAspect) {
    struct Case {
        float aspect;
        int height;
    };
    UIRootScaler s;
    // The cases close in on 1.6 from both sides: 1.61 gives 720, 1.59 gives 960, and 1.6 itself
    // has its own height of 800. A plain two-way threshold would fail here.
    for (const Case& c : {Case{1.78f, 720}, Case{2.1f, 720}, Case{1.7f, 720}, Case{1.61f, 720},
                          Case{1.6f, 800}, Case{1.59f, 960}, Case{1.33f, 960}, Case{0.56f, 960}})
        EXPECT_EQ(s.heightFor(c.aspect), c.height) << c.aspect;
}

TEST(UIRootScaler, AppliesTheHeightAtStartAndWhenTheWindowChangesShape) {
    World w;
    backends::HeadlessBackend hb(w, {1024, 768});
    GameObject& root = w.createObject("UI Root");
    CanvasScaler& scaler = root.addComponent<CanvasScaler>(Vec2{1280, 720});
    root.addComponent<UIRoot>();
    root.addComponent<UIRootScaler>();
    // The scaler acts while the loop runs, so the height is read only after some frames: 1024/768
    // is about 1.33, which selects 960. The width stays 1280 throughout.
    hb.runFor(0.1);
    EXPECT_EQ(scaler.referenceResolution(), (Vec2{1280, 960}));
    UIRoot::setScreenSize({1920, 1080});
    // One step must be enough to notice the new shape, as 1920/1080 is about 1.78 and brings 720
    // back.
    hb.loop().stepFixed();
    EXPECT_EQ(scaler.referenceResolution(), (Vec2{1280, 720}));
}

TEST(UIRootScaler, NotchMeansASafeAreaShorterThanTheScreen) {
    auto pf = std::make_unique<HeadlessPlatform>();
    // Ownership moves into setPlatform, so this raw pointer is good only while that platform stays
    // installed.
    HeadlessPlatform* p = pf.get();
    setPlatform(std::move(pf));
    p->setScreenSize(1000, 2000);
    EXPECT_FALSE(UIRootScaler::isItaNotchDevice());
    p->setSafeArea({0, 0, 1000, 1900});
    EXPECT_TRUE(UIRootScaler::isItaNotchDevice());
    setPlatform(nullptr);
}

TEST(WalkAnim, ThreeImagesAtTenFramesASecondEachShowForATenth) {
    World w;
    backends::HeadlessBackend hb(w);
    GameObject& o = w.createObject("sparkle");
    Sprite& sprite = o.addComponent<Sprite>();
    WalkAnim& anim = o.addComponent<WalkAnim>();
    anim.fps = 10;
    anim.frames = {"Anim/a", "Anim/b", "Anim/c"};
    std::vector<std::string> shown;
    for (int frame = 0; frame < 40; ++frame) {
        hb.loop().stepFixed();
        // Repeats are dropped, so the list holds the order of the images and not one entry per
        // step. Forty steps at 60 Hz last about 0.67 s, enough for six changes at 10 fps.
        if (shown.empty() || shown.back() != sprite.pictureName()) shown.push_back(sprite.pictureName());
    }
    // The first image gives way on the first frame; then each stays about 0.1 s (6 frames at 60 Hz).
    ASSERT_GE(shown.size(), 6u);
    // Four entries are enough to show the wrap from the last image back to the first.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"Anim/b", "Anim/c", "Anim/a", "Anim/b"}));
}

namespace {

// A scene root as the scene builders make it, on a headless screen of `screen` pixels.
struct FittedRoot {
    explicit FittedRoot(Vec2 screen, float bottomInset = 0) : hb(w, screen) {
        UIRoot::setBottomInset(bottomInset);
        root.addComponent<CanvasScaler>(Vec2{1280, 720});
        ui = &root.addComponent<UIRoot>();
        root.addComponent<UIRootScaler>();
        hb.runFor(0.1);
    }
    // The inset is class-wide and would otherwise shift the layout in whichever test runs next.
    ~FittedRoot() { UIRoot::setBottomInset(0); }
    // Declaration order matters: the backend and the root object are both initialised from the
    // world, so it must come first.
    World w;
    backends::HeadlessBackend hb;
    GameObject& root = w.createObject("UI Root");
    UIRoot* ui = nullptr;
};

}  // namespace

TEST(UIRootScaler, TheWholeLayoutIsOnScreenAboveWhatCoversTheBottom) {
    struct Case {
        Vec2 screen;
        float inset;
        float partHeight;  // 0: the layout needs more than the aspect's height
    };
    // Example for a zero: 1100x680 has an aspect of about 1.62, which alone would give 720. At
    // that height the screen is only about 1165 units wide, too narrow for the layout's 1280, so a
    // greater height is needed.
    for (const Case& c : {Case{{1280, 720}, 0, 720}, Case{{1024, 768}, 0, 960}, Case{{1280, 800}, 0, 800},
                          Case{{1920, 1080}, 0, 720}, Case{{1100, 680}, 0, 0}, Case{{500, 760}, 0, 0},
                          Case{{760, 500}, 0, 960}, Case{{320, 200}, 0, 0}, Case{{1280, 720}, 36, 0},
                          Case{{640, 400}, 30, 0}, Case{{500, 760}, 60, 0}, Case{{2400, 600}, 0, 720}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " inset " +
                     std::to_string(c.inset));
        FittedRoot f(c.screen, c.inset);
        const float height = f.root.getComponent<CanvasScaler>()->referenceResolution().y;
        if (c.partHeight > 0) {
            EXPECT_EQ(height, c.partHeight);
        }
        // Every corner of the layout lands on the screen, above the covered strip.
        for (Vec3 corner : {Vec3{-640, -360, 0}, Vec3{640, -360, 0}, Vec3{-640, 360, 0}, Vec3{640, 360, 0}}) {
            const Vec2 px = f.ui->uiToScreen(corner);
            EXPECT_GE(px.x, -0.5f);
            EXPECT_LE(px.x, c.screen.x + 0.5f);
            EXPECT_GE(px.y, -0.5f);
            // Screen y grows downwards, so the covered strip has the largest y values and the
            // inset is taken off the lower limit. The half pixel absorbs rounding.
            EXPECT_LE(px.y, c.screen.y - c.inset + 0.5f);
        }
        // And it is as large as that allows: it touches the free area's sides or its top and bottom.
        const Vec2 a = f.ui->uiToScreen({-640, 360, 0}), b = f.ui->uiToScreen({640, -360, 0});
        // Where the aspect's height applies, the layout may touch neither pair of edges: 760x500
        // at height 960 draws it about 667x375 pixels. Those cases are therefore let through.
        EXPECT_TRUE(std::abs((b.x - a.x) - c.screen.x) < 1 ||
                    std::abs((b.y - a.y) - (c.screen.y - c.inset)) < 1 || c.partHeight > 0);
        // A press maps back to the place it was drawn.
        const Vec3 back = f.ui->screenToUI(f.ui->uiToScreen({300, -250, 0}));
        EXPECT_NEAR(back.x, 300, 0.01);
        EXPECT_NEAR(back.y, -250, 0.01);
    }
}

TEST(UIRootScaler, TheLetterboxCoversWhatLiesBeyondTheStageAndTakesThePointer) {
    FittedRoot portrait({500, 760});
    GameObject& resting = portrait.w.createObject("RestingDialog", &portrait.root);
    // At 500x760 the 1280 units of width make the screen about 1946 units high, so y reaches about
    // 973 either way. The dialog at 720 would thus be visible and could be pressed if no bar lay
    // over it.
    resting.setLocalPosition({0, 720, 0});  // where a sliding dialog waits, above the layout
    resting.addComponent<Sprite>("UI/panel").setDepth(800);
    resting.addComponent<BoxCollider>(Vec3{600, 400, 0});
    GameObject* hit = PointerRouter::hitTest(portrait.w, {0, 720, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "LetterboxTop");
    EXPECT_EQ(PointerRouter::hitTest(portrait.w, {0, 300, 0}), nullptr);  // the table is open
    ASSERT_NE(PointerRouter::hitTest(portrait.w, {0, -720, 0}), nullptr);

    // A window of the layout's own shape has no bars.
    FittedRoot wide({1280, 720});
    for (const char* name : {"LetterboxTop", "LetterboxBottom", "LetterboxLeft", "LetterboxRight"}) {
        // The bars exist even when they are not needed and are merely inactive, so a missing bar
        // is a failure of its own.
        const GameObject* bar = wide.root.findChild(name);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->activeSelf()) << name;
    }
}
