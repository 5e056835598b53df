/*
 * Checks the calculations behind drawing that need no window or renderer: the outline of a radial
 * fill, the choice between hardware and software rendering, the time of the next frame, and the
 * mapping from canvas units to pixels. Most tests walk a table of cases and name the failing one
 * in the message. Only the mapping tests touch shared state, the UI screen size, and ScreenSize
 * puts that back when they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "backends/sdl/frame_pacing.h"
#include "backends/sdl/radial_fill.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/screen_mapping.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_root.h"

using namespace backends::sdl;
using engine::Vec2;

namespace {
// Compares each axis on its own, with room for float rounding.
bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
}

// Restores the UI's screen size after a test that sets its own.
struct ScreenSize {
    // Members are initialised before the constructor body runs, so this reads the old size before
    // it is replaced.
    Vec2 saved = engine::UIRoot::screenSize();
    explicit ScreenSize(Vec2 s) { engine::UIRoot::setScreenSize(s); }
    ~ScreenSize() { engine::UIRoot::setScreenSize(saved); }
};
}  // namespace

// The polygon lives in a unit square around (0, 0) with y up: centre, top middle, the corners
// passed, then the end point. A fill of 0.125 is 45 degrees and ends exactly on a corner, which
// must appear once and not twice. Amounts below 0 count as 0 and above 1 as 1.
TEST(RadialFill, SweepsClockwiseFromTheTopThroughTheCorners) {
    struct Case {
        float fill;
        std::vector<Vec2> expected;
    };
    const std::vector<Case> cases{
        {0.0f, {}},
        {-0.5f, {}},
        {0.125f, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}}},
        {0.25f, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}}},
        {0.5f, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}}},
        {1.0f, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0.5f}}},
        {2.0f, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0.5f}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> got = radialFillPolygon(c.fill);
        ASSERT_EQ(got.size(), c.expected.size()) << "fill " << c.fill;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(near(got[i], c.expected[i]))
                << "fill " << c.fill << " point " << i << ": " << got[i].x << ", " << got[i].y;
    }
    // A small fill leans right of the top (clockwise), on the top edge.
    std::vector<Vec2> small = radialFillPolygon(0.05f);
    // 0.05 of a turn is 18 degrees, so the end point is about (0.16, 0.5) and no corner has been
    // passed.
    ASSERT_EQ(small.size(), 3u);
    EXPECT_GT(small[2].x, 0.0f);
    EXPECT_FLOAT_EQ(small[2].y, 0.5f);
}

TEST(RendererChoice, HardwareOnlyWhereTheDisplayOffersIt) {
    // GLX and Present appear here too, so neither may count as a sign of hardware; DRI2, DRI3 or
    // NV-GLX in the lists below does.
    const std::vector<std::string> xvfb{"MIT-SHM", "XInputExtension", "RENDER", "RANDR", "Present", "GLX"};
    const std::vector<std::string> xorgGpu{"MIT-SHM", "DRI3", "Present", "GLX"};
    const std::vector<std::string> xorgNvidia{"MIT-SHM", "NV-GLX", "GLX"};
    const std::vector<std::string> oldDri{"DRI2", "GLX"};
    struct Case {
        RendererProbe probe;
        RendererKind expected;
    };
    // An explicit "software" or "hardware" beats everything else, while an unknown word is
    // ignored. Next comes the X11 extension list, which outranks the last flag, a GPU in the
    // machine. That flag decides only on Wayland or when no list could be had.
    const std::vector<Case> cases{
        {{"", "x11", true, xvfb, false}, RendererKind::Software},
        {{"", "x11", true, xvfb, true}, RendererKind::Software},  // a GPU in the machine, but not for Xvfb
        {{"", "x11", true, xorgGpu, true}, RendererKind::Hardware},
        {{"", "x11", true, xorgNvidia, true}, RendererKind::Hardware},
        {{"", "x11", true, oldDri, false}, RendererKind::Hardware},
        {{"", "wayland", false, {}, true}, RendererKind::Hardware},
        {{"", "wayland", false, {}, false}, RendererKind::Software},
        {{"", "x11", false, {}, true}, RendererKind::Hardware},  // the server could not be asked
        {{"software", "x11", true, xorgGpu, true}, RendererKind::Software},
        {{"hardware", "x11", true, xvfb, false}, RendererKind::Hardware},
        {{"bogus", "x11", true, xvfb, false}, RendererKind::Software},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        RendererDecision d = chooseRenderer(cases[i].probe);
        EXPECT_EQ(d.kind, cases[i].expected) << "case " << i << ": " << d.reason;
        EXPECT_FALSE(d.reason.empty());
    }
}

TEST(FramePacing, SleepsUntilTheNextDueEventAndCapsTheFrameRate) {
    const double cap = 1 / 60.0;
    struct Case {
        const char* what;
        PacingState s;
        double expected;
    };
    // Times are in seconds; until counts from now and is empty when nothing is due.
    auto state = [&](double now, double last, bool mustDraw, bool moving, bool fixed,
                     std::optional<double> until) {
        PacingState s;
        s.now = now;
        s.lastFrame = last;
        s.minInterval = cap;
        s.mustDraw = mustDraw;
        s.moving = moving;
        s.drawingFixedFrames = fixed;
        s.untilNextEvent = until;
        return s;
    };
    // A frame is due at once when something must be drawn or moves, otherwise at the next event,
    // but never sooner than cap after the last one. With work due at 10 and a frame at 9.999, the
    // answer is 9.999 + 0.0167, about 10.016. With a last frame at 8 that limit has passed, so it
    // is now, 10.
    const std::vector<Case> cases{
        {"idle, nothing due", state(10, 9, false, false, false, std::nullopt), NEVER},
        {"idle, a timer in 5 s", state(10, 9, false, false, false, 5.0), 15.0},
        {"next-frame work right after a frame", state(10, 9.999, false, false, false, 0.0), 9.999 + cap},
        {"moving, just drew", state(10, 9.995, false, true, false, std::nullopt), 9.995 + cap},
        {"moving, long since the last frame", state(10, 8, false, true, false, 3.0), 10.0},
        {"input after a long idle", state(10, 2, true, false, false, std::nullopt), 10.0},
        {"fixed frames never idle", state(10, 9.99, false, false, true, std::nullopt), 9.99 + cap},
        {"first frame", state(0, -NEVER, true, false, false, std::nullopt), 0.0},
    };
    for (const Case& c : cases) {
        // The difference of two infinities is not a number, so an endless wait is compared
        // exactly.
        if (std::isinf(c.expected))
            EXPECT_EQ(nextFrameTime(c.s), c.expected) << c.what;
        else
            EXPECT_NEAR(nextFrameTime(c.s), c.expected, 1e-9) << c.what;
    }
}

// A planned sleep from 10 to 15 must fit in one clock step, with less than 0.1 to spare. Where
// either end is infinite, or the sleep is shorter than 0.1, the limit stays at 0.1.
TEST(FramePacing, PlannedSleepIsSteppedOverInOneGo) {
    EXPECT_GE(maxClockStep(10.0, 15.0, 0.1), 5.0);
    EXPECT_LT(maxClockStep(10.0, 15.0, 0.1), 5.1);
    EXPECT_DOUBLE_EQ(maxClockStep(10.0, NEVER, 0.1), 0.1);
    EXPECT_DOUBLE_EQ(maxClockStep(-NEVER, 3.0, 0.1), 0.1);
    EXPECT_DOUBLE_EQ(maxClockStep(10.0, 10.01, 0.1), 0.1);
}

TEST(ScreenMapping, CanvasUnitsToPixelsThroughTheUiRoot) {
    // Declared first, so the old size returns only after the world is gone.
    ScreenSize screen({2560, 1440});
    engine::World w;
    engine::GameObject& root = w.createObject("UI Root");
    root.addComponent<engine::UIRoot>();
    root.addComponent<engine::CanvasScaler>(Vec2{1280, 720});
    ScreenMapping m = ScreenMapping::forWorld(w);
    // 2560 / 1280 gives 2 pixels per unit. World y points up and screen y down, so (100, 50)
    // becomes (1280 + 200, 720 - 100).
    EXPECT_FLOAT_EQ(m.pixelsPerUnit(), 2.0f);
    EXPECT_TRUE(near(m.toScreen({0, 0, 0}), {1280, 720}));
    EXPECT_TRUE(near(m.toScreen({100, 50, 0}), {1480, 620}));

    engine::DrawItem item;
    item.position = {-640, 360, 0};
    item.rotationZ = 30;
    item.scale = {-1.5f, 0.5f, 1};
    Placement p = m.place(item, {100, 200});
    EXPECT_TRUE(near(p.centre, {0, 0}));
    // The size takes the scale without its sign: 100 * 1.5 * 2 = 300 and 200 * 0.5 * 2 = 200. The
    // minus sign survives only as flipX.
    EXPECT_TRUE(near(p.size, {300, 200}));
    EXPECT_DOUBLE_EQ(p.angle, -30.0);  // counter-clockwise in the world is clockwise-negative on screen
    EXPECT_TRUE(p.flipX);
    EXPECT_FALSE(p.flipY);
}

TEST(ScreenMapping, OneUnitPerPixelAroundTheCentreWithoutARoot) {
    ScreenSize screen({800, 600});
    engine::World w;
    ScreenMapping m = ScreenMapping::forWorld(w);
    EXPECT_FLOAT_EQ(m.pixelsPerUnit(), 1.0f);
    // Half the screen left of and below the centre is the bottom-left corner, where screen y is
    // largest.
    EXPECT_TRUE(near(m.toScreen({-400, -300, 0}), {0, 600}));
}
