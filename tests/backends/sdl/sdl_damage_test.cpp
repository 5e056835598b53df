#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "backends/sdl/damage.h"
#include "backends/sdl/draw_list_renderer.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"
#include "backends/sdl/transform_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

using namespace backends::sdl;
using engine::Vec2;
using engine::Vec3;

namespace {

// Stand-ins for the widgets that drew the calls.
const int widgets[4] = {};
const int *const A = &widgets[0], *const B = &widgets[1], *const C = &widgets[2], *const D = &widgets[3];

DrawCall copyAt(const int* source, int x, int y, uint64_t picture = 1) {
    DrawCall c;
    c.kind = DrawCall::Kind::Copy;
    c.source = source;
    c.textureId = picture;
    c.rect = {x, y, 10, 10};
    c.computeBounds();
    return c;
}

bool contains(const std::vector<SDL_Rect>& areas, const SDL_Rect& r) {
    for (const SDL_Rect& a : areas) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&a, &r, &cut) && SDL_RectEquals(&cut, &r)) return true;
    }
    return false;
}

int64_t totalArea(const std::vector<SDL_Rect>& areas) {
    int64_t n = 0;
    for (const SDL_Rect& a : areas) n += static_cast<int64_t>(a.w) * a.h;
    return n;
}

}  // namespace

TEST(ChangedAreas, NothingChangedMarksNothing) {
    std::vector<DrawCall> frame{copyAt(A, 0, 0), copyAt(B, 50, 50), copyAt(C, 100, 0)};
    EXPECT_TRUE(changedAreas(frame, frame).empty());
    EXPECT_TRUE(changedAreas({}, {}).empty());
}

// Each way a frame can differ, and the rectangles that must then be drawn again.
TEST(ChangedAreas, MarksTheOldAndNewPlaceOfWhatChanged) {
    const DrawCall a = copyAt(A, 0, 0), b = copyAt(B, 50, 50), c = copyAt(C, 100, 0), d = copyAt(D, 200, 200),
                   moved = copyAt(B, 60, 50);
    // Two that overlap in {55, 55, 5, 5}.
    const DrawCall under = copyAt(C, 55, 55);
    struct Case {
        const char* what;
        std::vector<DrawCall> before, after;
        std::vector<SDL_Rect> marked;  // each must be inside the result
        int64_t atMost;                // and the result no larger than this
    };
    const Case cases[] = {
        {"moved", {a, b, c}, {a, moved, c}, {b.bounds, moved.bounds}, 2 * 100},
        {"new picture", {a, b, c}, {a, copyAt(B, 50, 50, 2), c}, {b.bounds}, 2 * 100},
        {"appeared", {a, c}, {a, b, c}, {b.bounds}, 100},
        {"disappeared", {a, b, c}, {a, c}, {b.bounds}, 100},
        {"last one gone", {a, b, c}, {a, b}, {c.bounds}, 100},
        {"first one new", {b, c}, {a, b, c}, {a.bounds}, 100},
        // A change of order changes what is on top where two overlap.
        {"swapped", {a, b, under}, {a, under, b}, {{55, 55, 5, 5}}, 100},
        // Brought to the top past all the others: only it is drawn again, not all it passed.
        {"to the top", {a, b, c, d}, {b, c, d, a}, {a.bounds}, 100},
        {"all new", {a}, {b, c}, {a.bounds, b.bounds, c.bounds}, 3 * 100},
    };
    for (const Case& k : cases) {
        std::vector<SDL_Rect> areas = changedAreas(k.before, k.after);
        for (const SDL_Rect& r : k.marked) EXPECT_TRUE(contains(areas, r)) << k.what;
        EXPECT_LE(totalArea(areas), k.atMost) << k.what << ": calls that did not change were marked";
    }
}

TEST(ChangedAreas, EveryAttributeOfACallCounts) {
    const DrawCall base = copyAt(A, 20, 20);
    const std::vector<std::function<void(DrawCall&)>> changes{
        [](DrawCall& c) { c.tint.r = 200; },
        [](DrawCall& c) { c.tint.a = 128; },
        [](DrawCall& c) { c.blend = SDL_BLENDMODE_NONE; },
        [](DrawCall& c) { c.textureId = 99; },
        [](DrawCall& c) { c.rect.x += 1; },
        [](DrawCall& c) { c.kind = DrawCall::Kind::CopyEx; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        DrawCall changed = base;
        changes[i](changed);
        EXPECT_FALSE(changedAreas({base}, {changed}).empty()) << "change " << i;
    }
    DrawCall turned = base;
    turned.kind = DrawCall::Kind::CopyEx;
    turned.frect = {20, 20, 10, 10};
    DrawCall turnedMore = turned;
    turnedMore.angle = 1;
    EXPECT_FALSE(changedAreas({turned}, {turnedMore}).empty());
    DrawCall mirrored = turned;
    mirrored.flip = SDL_FLIP_HORIZONTAL;
    EXPECT_FALSE(changedAreas({turned}, {mirrored}).empty());
}

// A call turned about its centre touches its turned bounding box, not its upright rectangle.
TEST(DrawCallBounds, CoverTheTurnedPicture) {
    DrawCall c;
    c.kind = DrawCall::Kind::CopyEx;
    c.frect = {100, 100, 100, 20};
    c.angle = 90;
    c.computeBounds();
    // Turned upright: 20 wide, 100 high about the centre (150, 110).
    EXPECT_LE(c.bounds.x, 140);
    EXPECT_GE(c.bounds.x + c.bounds.w, 160);
    EXPECT_LE(c.bounds.y, 60);
    EXPECT_GE(c.bounds.y + c.bounds.h, 160);
    EXPECT_LE(c.bounds.w, 30);
}

TEST(MergeAreas, JoinsNeighboursKeepsDistantPiecesAndCutsToTheScreen) {
    const SDL_Rect screen{0, 0, 1000, 1000};
    // Overlapping: one rectangle.
    auto joined = mergeAreas({{0, 0, 100, 100}, {50, 50, 100, 100}}, screen);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(contains(joined, {0, 0, 150, 150}));
    // Far apart: two, not the box around both.
    auto apart = mergeAreas({{0, 0, 50, 50}, {900, 900, 50, 50}}, screen);
    EXPECT_EQ(apart.size(), 2u);
    EXPECT_EQ(totalArea(apart), 2 * 50 * 50);
    // Off the screen: cut; wholly off: dropped.
    auto cut = mergeAreas({{-20, -20, 40, 40}, {2000, 0, 10, 10}}, screen);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&cut[0], std::array<SDL_Rect, 1>{{{0, 0, 20, 20}}}.data()));
    // Most of the screen: the whole screen.
    auto most = mergeAreas({{0, 0, 1000, 700}}, screen);
    EXPECT_TRUE(coversScreen(most, screen));
    // Many pieces: a few at most.
    std::vector<SDL_Rect> many;
    for (int i = 0; i < 20; ++i) many.push_back({i * 45, (i * 137) % 900, 10, 10});
    EXPECT_LE(mergeAreas(many, screen, 8).size(), 8u);
    EXPECT_TRUE(mergeAreas({}, screen).empty());
}

namespace {

// One world drawn onto two software-rendered surfaces: by a renderer that redraws only what changed
// and by one that draws every frame whole. After every step the two must be equal pixel for pixel.
class PartialRedraw : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 200;

    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<TextureCache> textures;
        std::unique_ptr<TextCache> texts;
        std::unique_ptr<TransformCache> transforms;
        std::unique_ptr<DrawListRenderer> draw;

        void open(bool partial) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
            renderer = SDL_CreateSoftwareRenderer(surface);
            textures = std::make_unique<TextureCache>(renderer);
            texts = std::make_unique<TextCache>(renderer, findFonts(std::nullopt));
            transforms = std::make_unique<TransformCache>(renderer);
            draw = std::make_unique<DrawListRenderer>(renderer, *textures, *texts, transforms.get());
            draw->setPartialRedraw(partial);
        }
        void close() {
            draw.reset();
            transforms.reset();
            texts.reset();
            textures.reset();
            if (renderer) SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        Uint32 pixel(int x, int y) const {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                   y * surface->pitch)[x];
        }
        void setPixel(int x, int y, Uint32 v) {
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x] = v;
        }
    };

    void SetUp() override {
        engine::setLogToStderr(false);
        mSavedScreen = engine::UIRoot::screenSize();
        engine::UIRoot::setScreenSize({W, H});
        mFolder = std::filesystem::temp_directory_path() /
                  ("trickfour-damage-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder / "Test");
        gradient("Test/card", 60, 84, true);
        gradient("Test/badge", 40, 40, false);
        engine::resources().setAssetFolder(mFolder);
        mPartial.open(true);
        mWhole.open(false);
    }
    void TearDown() override {
        mPartial.close();
        mWhole.close();
        engine::resources().setAssetFolder(std::nullopt);
        engine::UIRoot::setScreenSize(mSavedScreen);
        std::filesystem::remove_all(mFolder);
        engine::setLogToStderr(true);
    }

    // A picture whose every pixel differs from its neighbours, so a shift by one pixel shows; with a
    // transparent corner when not opaque.
    void gradient(const std::string& path, int w, int h, bool opaque) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 a = opaque || x + y > 12 ? 0xff : 0x40;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    a << 24 | static_cast<Uint32>(x * 4 % 256) << 16 | static_cast<Uint32>(y * 3 % 256) << 8 |
                    static_cast<Uint32>((x * y) % 256);
            }
        ASSERT_EQ(IMG_SavePNG(s, (mFolder / (path + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
    }

    engine::Sprite& sprite(const std::string& picture, Vec3 pos, Vec2 size, float angle = 0, int depth = 0) {
        engine::GameObject& o = mWorld.createObject(picture);
        o.setLocalPosition(pos);
        o.setLocalEuler({0, 0, angle});
        engine::Sprite& s = o.addComponent<engine::Sprite>(picture);
        s.setSize(size);
        s.setDepth(depth);
        return s;
    }

    // Draws the frame both ways; the whole-frame renderer is told the frame is new each time.
    bool drawBoth() {
        mWhole.draw->invalidate();
        mWhole.draw->draw(mWorld);
        return mPartial.draw->draw(mWorld);
    }
    // Number of pixels in which the two surfaces differ.
    int differing() const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += (mPartial.pixel(x, y) & 0xffffff) != (mWhole.pixel(x, y) & 0xffffff);
        return n;
    }

    engine::World mWorld;
    std::filesystem::path mFolder;
    Vec2 mSavedScreen{};
    Target mPartial, mWhole;
};

}  // namespace

// A card flies, turns and shrinks across others, a badge fades and changes colour, a ring fills, a
// label counts, and objects change depth, hide and come back: frame after frame the partly redrawn
// surface equals the whole frame.
TEST_F(PartialRedraw, EqualsTheWholeFrameThroughEveryKindOfChange) {
    engine::Sprite& flying = sprite("Test/card", {-120, 40, 0}, {60, 84}, 0, 5);
    engine::Sprite& still = sprite("Test/card", {0, 0, 0}, {60, 84}, 10, 3);
    sprite("Test/card", {90, -30, 0}, {60, 84}, 0, 1);
    engine::Sprite& badge = sprite("Test/badge", {-60, -60, 0}, {40, 40}, 0, 4);
    engine::Sprite& ring = sprite("Test/badge", {120, 60, 0}, {50, 50}, 0, 2);
    ring.setFillMode(engine::FillMode::Radial);
    engine::GameObject& labelObject = mWorld.createObject("count");
    labelObject.setLocalPosition({0, 80, 0});
    engine::Label& label = labelObject.addComponent<engine::Label>("0", 20);
    label.setDepth(6);

    ASSERT_TRUE(drawBoth());
    EXPECT_TRUE(mPartial.draw->drewWholeFrame());
    EXPECT_EQ(differing(), 0);
    for (int frame = 1; frame <= 40; ++frame) {
        float t = static_cast<float>(frame) / 40.0f;
        flying.gameObject().setLocalPosition({-120 + 240 * t, 40 - 70 * t, 0});
        flying.gameObject().setLocalEuler({0, 0, 9.0f * static_cast<float>(frame)});
        flying.gameObject().setLocalScale({1 - 0.4f * t, 1 - 0.4f * t, 1});
        badge.setAlpha(1 - t * 0.8f);
        if (frame % 7 == 0) badge.setColor({0.5f, 1, 0.5f, badge.color().a});
        ring.setFillAmount(t);
        label.setText(std::to_string(frame / 3));
        if (frame == 15) still.setDepth(9);
        if (frame == 20) still.gameObject().setActive(false);
        if (frame == 26) still.gameObject().setActive(true);
        if (frame == 30) flying.setFlipX(true);
        drawBoth();
        ASSERT_EQ(differing(), 0) << "frame " << frame;
        EXPECT_FALSE(mPartial.draw->drewWholeFrame()) << "frame " << frame;
    }
}

// With nothing changed nothing is drawn: a pixel painted onto the target stays. A change elsewhere
// redraws only there; a change over the pixel paints it over.
TEST_F(PartialRedraw, DrawsOnlyWhatChanged) {
    engine::Sprite& left = sprite("Test/card", {-100, 0, 0}, {60, 84});
    engine::Sprite& right = sprite("Test/card", {100, 0, 0}, {60, 84});
    ASSERT_TRUE(drawBoth());
    const int rx = W / 2 + 100, ry = H / 2, lx = W / 2 - 100;
    mPartial.setPixel(rx, ry, 0x00ff00ff);
    mPartial.setPixel(lx, ry, 0x00ff00ff);

    EXPECT_FALSE(mPartial.draw->draw(mWorld));
    EXPECT_TRUE(mPartial.draw->changedAreas().empty());
    EXPECT_EQ(mPartial.pixel(rx, ry) & 0xffffff, 0xff00ffu);

    left.gameObject().setLocalPosition({-101, 0, 0});
    EXPECT_TRUE(mPartial.draw->draw(mWorld));
    EXPECT_EQ(mPartial.pixel(rx, ry) & 0xffffff, 0xff00ffu) << "the unchanged card was drawn again";
    EXPECT_NE(mPartial.pixel(lx, ry) & 0xffffff, 0xff00ffu) << "the moved card was not drawn again";

    right.setColor({1, 0.9f, 0.9f, 1});  // a hover tint
    EXPECT_TRUE(mPartial.draw->draw(mWorld));
    EXPECT_NE(mPartial.pixel(rx, ry) & 0xffffff, 0xff00ffu);
}

// Each change a player can see leads to a redraw of the place where it happened.
TEST_F(PartialRedraw, EveryVisibleChangeIsDrawn) {
    engine::Sprite& card = sprite("Test/card", {0, 0, 0}, {60, 84}, 0, 2);
    sprite("Test/badge", {10, 10, 0}, {40, 40}, 0, 1);
    engine::GameObject& labelObject = mWorld.createObject("caption");
    labelObject.setLocalPosition({0, -60, 0});
    engine::Label& label = labelObject.addComponent<engine::Label>("Deal", 20);
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"move",
         [&] {
             card.gameObject().setLocalPosition({3, 0, 0});
         }},
        {"turn",
         [&] {
             card.gameObject().setLocalEuler({0, 0, 15});
         }},
        {"scale",
         [&] {
             card.gameObject().setLocalScale({0.9f, 0.9f, 1});
         }},
        {"colour",
         [&] {
             card.setColor({0.8f, 0.8f, 1, 1});
         }},
        {"alpha", [&] { card.setAlpha(0.5f); }},
        {"picture", [&] { card.setPicture("Test/badge"); }},
        {"depth", [&] { card.setDepth(0); }},
        {"hidden", [&] { card.gameObject().setActive(false); }},
        {"shown", [&] { card.gameObject().setActive(true); }},
        {"fill",
         [&] {
             card.setFillMode(engine::FillMode::Radial);
             card.setFillAmount(0.3f);
         }},
        {"text", [&] { label.setText("Deal 2"); }},
        {"text colour",
         [&] {
             label.setColor({1, 0.8f, 0.2f, 1});
         }},
    };
    drawBoth();
    for (const auto& [what, change] : changes) {
        if (!mPartial.texts->hasFont() && std::strncmp(what, "text", 4) == 0) continue;
        EXPECT_FALSE(drawBoth()) << "before " << what << ": a frame without a change drew";
        change();
        EXPECT_TRUE(drawBoth()) << what << " was not drawn";
        EXPECT_EQ(differing(), 0) << what;
    }
}

// After invalidate() (an exposed or resized window) the whole frame is drawn even though nothing
// in the world changed.
TEST_F(PartialRedraw, InvalidateDrawsTheWholeFrame) {
    sprite("Test/card", {0, 0, 0}, {60, 84});
    drawBoth();
    EXPECT_FALSE(mPartial.draw->draw(mWorld));
    mPartial.draw->invalidate();
    EXPECT_TRUE(mPartial.draw->draw(mWorld));
    EXPECT_TRUE(mPartial.draw->drewWholeFrame());
    ASSERT_EQ(mPartial.draw->changedAreas().size(), 1u);
    EXPECT_EQ(mPartial.draw->changedAreas()[0].w, W);
    EXPECT_EQ(mPartial.draw->changedAreas()[0].h, H);
}
