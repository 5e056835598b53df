/*
 * Draws small worlds through DrawListRenderer onto an in-memory surface and reads single pixels
 * back, to check where sprites and labels land, in which colour and in which order. SetUp writes
 * plain pictures into a temporary asset folder, then builds the renderer, the caches and the draw
 * list on top of one another; a test adds objects to mWorld, calls draw() and probes the surface
 * with at(). The bool parameter decides whether a TransformCache takes part, and the same pixels
 * are expected either way. Screen size, asset folder and logging are shared by the whole process,
 * so TearDown sets them again for the next test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
using engine::Color;
using engine::Vec2;

namespace {

struct Rgb {
    int r, g, b;
};

// A 200 x 200 software-rendered surface with an asset folder of plain pictures, drawn with and
// without the transform cache.
class SoftwareDraw : public ::testing::TestWithParam<bool> {
protected:
    // One screen unit is one pixel and place 0 is the middle, so a sprite at x = 20 is expected
    // around pixel column 100 + 20 = 120.
    static constexpr int SIZE = 200;

    void SetUp() override {
        engine::setLogToStderr(false);
        mSavedScreen = engine::UIRoot::screenSize();
        engine::UIRoot::setScreenSize({SIZE, SIZE});
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        mFolder = std::filesystem::temp_directory_path() /
                  ("trickfour-draw-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder / "Test");
        picture("Test/red", 0xffff0000, 64, 64);
        picture("Test/white", 0xffffffff, 64, 64);
        picture("Test/blue", 0xff0000ff, 64, 64);
        // A PNG signature and a size header, then nothing a decoder can read.
        const std::string damaged("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40 and then nothing", 41);
        // Binary mode keeps the line-end bytes of the signature as they are. The temporary stream
        // closes at the end of the statement, so the file is complete before a test loads it.
        std::ofstream(mFolder / "Test/damaged.png", std::ios::binary) << damaged;
        engine::resources().setAssetFolder(mFolder);

        mTarget = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = SDL_CreateSoftwareRenderer(mTarget);
        ASSERT_NE(mRenderer, nullptr) << SDL_GetError();
        mTextures = std::make_unique<TextureCache>(mRenderer);
        mTexts = std::make_unique<TextCache>(mRenderer, findFonts(std::nullopt));
        // In the run without the cache mTransforms stays null, and the renderer is handed that
        // null pointer.
        if (GetParam()) mTransforms = std::make_unique<TransformCache>(mRenderer);
        mDraw = std::make_unique<DrawListRenderer>(mRenderer, *mTextures, *mTexts, mTransforms.get());
    }

    void TearDown() override {
        // Users go before what they use: the draw list refers to the caches, the caches hold
        // textures of the renderer, and the renderer draws into the surface, which therefore goes
        // last.
        mDraw.reset();
        mTransforms.reset();
        mTexts.reset();
        mTextures.reset();
        // A failed assertion in SetUp skips the test but still leads here, so the renderer may be
        // null.
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mTarget);
        engine::resources().setAssetFolder(std::nullopt);
        engine::UIRoot::setScreenSize(mSavedScreen);
        std::filesystem::remove_all(mFolder);
        engine::setLogToStderr(true);
    }

    void picture(const std::string& path, Uint32 argb, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        ASSERT_EQ(IMG_SavePNG(s, (mFolder / (path + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
    }

    engine::Sprite& sprite(const std::string& picture, engine::Vec3 pos, Vec2 size, float angle = 0,
                           int depth = 0) {
        engine::GameObject& o = mWorld.createObject(picture);
        o.setLocalPosition(pos);
        o.setLocalEuler({0, 0, angle});
        engine::Sprite& s = o.addComponent<engine::Sprite>(picture);
        s.setSize(size);
        s.setDepth(depth);
        return s;
    }

    void draw() { mDraw->draw(mWorld); }

    // Reads one pixel of the surface without its alpha. The pitch counts bytes, not pixels, so the
    // row is found through a byte pointer before x is applied to 32-bit pixels. For example
    // 0xffff0000 becomes {255, 0, 0}.
    Rgb at(int x, int y) const {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(mTarget->pixels) + y * mTarget->pitch);
        Uint32 p = row[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    // The limits leave room for a background that is dark but not black: the alpha test below
    // reckons with 13 red and 23 green.
    static bool isClear(Rgb c) { return c.r < 30 && c.g < 40 && c.b < 40; }
    static bool isRed(Rgb c) { return c.r > 230 && c.g < 20 && c.b < 20; }
    static bool isWhite(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }

    engine::World mWorld;
    std::filesystem::path mFolder;
    Vec2 mSavedScreen{};
    SDL_Surface* mTarget = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<TextureCache> mTextures;
    std::unique_ptr<TextCache> mTexts;
    std::unique_ptr<TransformCache> mTransforms;
    std::unique_ptr<DrawListRenderer> mDraw;
};

}  // namespace

// Centred on its place, stretched to its size (times the object's scale), nothing outside.
TEST_P(SoftwareDraw, SpriteCoversItsSizeAroundItsPlace) {
    engine::Sprite& s = sprite("Test/red", {20, 0, 0}, {100, 50});
    // Scaling doubles the height of 50, so the sprite covers columns 70 to 170 and rows 50 to 150.
    // The probes lie 2 pixels or more inside those edges and 4 pixels outside them, which keeps
    // edge smoothing out of the result.
    s.gameObject().setLocalScale({1, 2, 1});
    draw();
    EXPECT_EQ(mDraw->lastDrawn(), 1);
    for (auto [x, y] : {std::pair{120, 100}, {72, 52}, {168, 148}})
        EXPECT_TRUE(isRed(at(x, y))) << x << "," << y;
    for (auto [x, y] : {std::pair{66, 100}, {174, 100}, {120, 46}, {120, 154}})
        EXPECT_TRUE(isClear(at(x, y))) << x << "," << y;
}

// Turned 45 degrees about its centre: the corners reach out along the axes, the old corners are empty.
TEST_P(SoftwareDraw, TurnedSpriteTurnsAboutItsCentre) {
    sprite("Test/red", {0, 0, 0}, {100, 100}, 45);
    draw();
    // Half the diagonal of a 100 pixel square is about 70.7, so 62 along an axis is inside only
    // when the square is turned.
    EXPECT_TRUE(isRed(at(100 + 62, 100)));
    EXPECT_TRUE(isRed(at(100, 100 - 62)));
    // A point is inside the turned square when its distances along both axes add up to less than
    // 70.7; here 45 + 45 = 90.
    EXPECT_TRUE(isClear(at(100 + 45, 100 + 45)));
    EXPECT_TRUE(isClear(at(100 - 45, 100 - 45)));
    if (mTransforms) {
        EXPECT_EQ(mTransforms->size(), 1u);
    }
}

// The colour multiplies the white picture, so green leaves no red. Alpha mixes with the
// background: half of 255 and half of 13 give 134 for red, with a tolerance of 4 for rounding.
TEST_P(SoftwareDraw, ColourTintsAndAlphaFades) {
    sprite("Test/white", {-50, 0, 0}, {60, 60}).setColor({0, 1, 0, 1});
    sprite("Test/white", {50, 0, 0}, {60, 60}).setColor({1, 1, 1, 0.5f});
    draw();
    Rgb green = at(50, 100);
    EXPECT_LT(green.r, 10);
    EXPECT_GT(green.g, 245);
    Rgb half = at(150, 100);
    EXPECT_NEAR(half.r, (255 + 13) / 2, 4);
    EXPECT_NEAR(half.g, (255 + 23) / 2, 4);
}

// The red sprite is created first but has the higher depth, so drawing in order of creation would
// put blue on top and fail.
TEST_P(SoftwareDraw, HigherDepthDrawsOnTop) {
    sprite("Test/red", {0, 0, 0}, {80, 80}, 0, 5);
    sprite("Test/blue", {10, 0, 0}, {80, 80}, 0, 1);
    draw();
    EXPECT_TRUE(isRed(at(100, 100)));
    // Red ends at column 140, blue at column 150.
    Rgb edge = at(145, 100);  // only the blue one reaches here
    EXPECT_GT(edge.b, 230);
}

// A quarter fill shows the quarter clockwise from the top: the top-right of the picture.
TEST_P(SoftwareDraw, RadialFillSweepsClockwiseFromTheTop) {
    engine::Sprite& ring = sprite("Test/white", {0, 0, 0}, {100, 100});
    ring.setFillMode(engine::FillMode::Radial);
    ring.setFillAmount(0.25f);
    draw();
    EXPECT_TRUE(isWhite(at(130, 70)));
    EXPECT_TRUE(isClear(at(70, 70)));
    EXPECT_TRUE(isClear(at(130, 130)));
    EXPECT_TRUE(isClear(at(70, 130)));
    // The same sprite is drawn again with another amount, so this also fails if a cached result of
    // the earlier fill is reused or the old frame is left standing.
    ring.setFillAmount(0.75f);
    draw();
    EXPECT_TRUE(isWhite(at(130, 130)));
    EXPECT_TRUE(isWhite(at(70, 130)));
    EXPECT_TRUE(isClear(at(70, 70)));
    ring.setFillAmount(0);
    draw();
    EXPECT_TRUE(isClear(at(130, 70)));
}

// Both kinds of failure leave the frame without a draw, but only the damaged file is checked for a
// log message here.
TEST_P(SoftwareDraw, MissingAndDamagedPicturesDrawNothing) {
    engine::LogCapture log;
    sprite("Test/none", {0, 0, 0}, {100, 100});
    sprite("Test/damaged", {0, 0, 0}, {100, 100});
    draw();
    EXPECT_EQ(mDraw->lastDrawn(), 0);
    EXPECT_TRUE(isClear(at(100, 100)));
    EXPECT_TRUE(log.contains("Could not load picture \"Test/damaged\""));
    draw();
    EXPECT_EQ(log.count("Could not load picture \"Test/damaged\""), 1u);  // once, not every frame
}

// A picture made in memory (a download) draws its own pixels; its texture goes once no sprite holds it.
TEST_P(SoftwareDraw, APictureOfPixelsDrawsThemAndItsTextureGoesWithIt) {
    // Left column red, right column white (RGBA, row by row).
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 255, 255, 255,
                                            255, 0, 0, 255, 255, 255, 255, 255};
    auto pixels = engine::makePixelPicture(2, 2, rgba);
    ASSERT_TRUE(pixels);
    engine::Sprite& s = sprite("Test/blue", {0, 0, 0}, {100, 100});
    s.setPicture(pixels);
    draw();
    // Each source pixel is stretched over 50 columns, with its centre at 75 or 125. The probes lie
    // outside those centres, so the colours stay pure even if the scaling blends neighbours.
    EXPECT_TRUE(isRed(at(70, 100)));
    EXPECT_TRUE(isWhite(at(130, 100)));
    // Test/blue was replaced before the first frame, so its texture was never made and only the
    // one for the pixels counts.
    ASSERT_EQ(mTextures->size(), 1u);
    std::weak_ptr<const engine::Picture> watch = pixels;
    pixels.reset();
    s.setPicture(std::string("Test/red"));
    // With the test's own pointer given up and the sprite on another picture, nothing may still
    // own the pixels; a texture cache that held a shared pointer would fail here.
    EXPECT_TRUE(watch.expired());
    // The next in-memory picture sweeps the texture of the one nobody holds.
    auto next = engine::makePixelPicture(1, 1, {0, 0, 255, 255});
    sprite("Test/blue", {0, 0, 0}, {10, 10}, 0, 3).setPicture(next);
    draw();
    EXPECT_EQ(mTextures->size(), 2u);  // Test/red's and the second one's: the first one's is gone
    EXPECT_TRUE(isRed(at(70, 100)));
}

// Text is drawn centred, from its place rightwards (Left) or leftwards (Right).
TEST_P(SoftwareDraw, LabelsAlignOnTheirPlace) {
    if (!mTexts->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    engine::GameObject& o = mWorld.createObject("label");
    engine::Label& label = o.addComponent<engine::Label>("HHHH", 30);
    // Counts the columns in [from, to) that have at least one white pixel in rows 80 to 119, where
    // the label's line is expected. The break makes a tall stroke count once.
    auto brightColumns = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 80; y < 120; ++y)
                if (isWhite(at(x, y))) {
                    ++n;
                    break;
                }
        return n;
    };
    struct Case {
        engine::TextAlign align;
        bool left, right;
    };
    for (const Case& c :
         {Case{engine::TextAlign::Center, true, true}, Case{engine::TextAlign::Left, false, true},
          Case{engine::TextAlign::Right, true, false}}) {
        label.setAlign(c.align);
        draw();
        // Columns 99 and 100 are left out, and up to 5 bright columns on the wrong side are
        // allowed, so a glyph edge at the anchor does not decide the result.
        EXPECT_EQ(brightColumns(0, 99) > 5, c.left) << static_cast<int>(c.align);
        EXPECT_EQ(brightColumns(101, SIZE) > 5, c.right) << static_cast<int>(c.align);
    }
    label.setAlpha(0);
    draw();
    EXPECT_EQ(brightColumns(0, SIZE), 0);
}

// The cache keeps what a frame drew and lets go of what it did not.
class SoftwareDrawCached : public SoftwareDraw {};

// This needs the cache, so its suite is instantiated with true alone.
TEST_P(SoftwareDrawCached, HoldsOneFramesPictures) {
    ASSERT_NE(mTransforms, nullptr);
    engine::Sprite& a = sprite("Test/red", {0, 0, 0}, {100, 100}, 30);
    sprite("Test/blue", {0, 0, 0}, {64, 64});  // drawn as it is: not cached
    draw();
    // A second equal frame must find the turned picture again rather than add another entry.
    draw();
    EXPECT_EQ(mTransforms->size(), 1u);
    // The angle is part of what is cached: 31 degrees needs a new entry, and the one for 30 must
    // go, or the size would be 2.
    a.gameObject().setLocalEuler({0, 0, 31});
    draw();
    EXPECT_EQ(mTransforms->size(), 1u);
    a.gameObject().setActive(false);
    draw();
    EXPECT_EQ(mTransforms->size(), 0u);
}

// Runs each SoftwareDraw test twice, and the lambda names the runs after the parameter.
INSTANTIATE_TEST_SUITE_P(Caching, SoftwareDraw, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithTransformCache" : "Direct"; });
INSTANTIATE_TEST_SUITE_P(TransformCache, SoftwareDrawCached, ::testing::Values(true));
