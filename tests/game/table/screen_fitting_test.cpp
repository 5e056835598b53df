/*
 * Checks the scaler that picks a canvas reference height from the window's aspect, and the
 * component that cycles a sprite through a list of pictures. The scaler's choice is first tried by
 * itself, then in a running world, where it must reach the CanvasScaler on the same object. The
 * tests that build a world advance it through the headless backend, so results are read after
 * frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"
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
    // Above 1.6 the height is 720, at 1.6 it is 800 and below that 960; 1.61 and 1.59 pin both
    // sides of the single middle value.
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
    hb.runFor(0.1);
    // 1024 by 768 has an aspect of 1.33, hence 960; the later 1920 by 1080 has 1.78, hence 720.
    // The width stays 1280.
    EXPECT_EQ(scaler.referenceResolution(), (Vec2{1280, 960}));
    UIRoot::setScreenSize({1920, 1080});
    hb.loop().stepFixed();
    EXPECT_EQ(scaler.referenceResolution(), (Vec2{1280, 720}));
}

TEST(UIRootScaler, NotchMeansASafeAreaShorterThanTheScreen) {
    auto pf = std::make_unique<HeadlessPlatform>();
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
    // Forty frames at about six per picture give some seven entries, more than the checks below
    // need.
    for (int frame = 0; frame < 40; ++frame) {
        hb.loop().stepFixed();
        if (shown.empty() || shown.back() != sprite.pictureName()) shown.push_back(sprite.pictureName());
    }
    // The first image gives way on the first frame; then each stays about 0.1 s (6 frames at 60 Hz).
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"Anim/b", "Anim/c", "Anim/a", "Anim/b"}));
}
