#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "backends/sdl/draw_list_renderer.h"
#include "backends/sdl/sdl_backend.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

using backends::sdl::SdlBackend;

namespace {

// Records what the game would see: pause notifications and back-key presses.
struct Witness : engine::Component {
    std::vector<bool> pauses;
    int backPresses = 0;
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    void update() override {
        if (world().input().backKeyDown()) ++backPresses;
    }
};

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL's offscreen video driver, asked for by name: a real window and renderer without a display.
class OffscreenBackend : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        backends::sdl::SdlOptions options;
        options.width = 320;
        options.height = 180;
        backends::sdl::SdlOpenError error;
        mBackend = SdlBackend::open(mWorld, options, error);
        ASSERT_NE(mBackend, nullptr) << error.message;
        mWitness = &mWorld.createObject("witness").addComponent<Witness>();
    }
    void TearDown() override {
        mBackend.reset();
        unsetenv("SDL_VIDEODRIVER");
        engine::setLogToStderr(true);
    }
    engine::World mWorld;
    std::unique_ptr<SdlBackend> mBackend;
    Witness* mWitness = nullptr;
};

}  // namespace

TEST_F(OffscreenBackend, MinimisingPausesAndEscapeIsTheBackKey) {
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(esc);
    // Quit once the frames after those events have run.
    mWitness->after(0.05, [] { engine::platform().quit(); });
    EXPECT_EQ(mBackend->run(), 0);
    EXPECT_EQ(mWitness->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(mWitness->backPresses, 1);
    EXPECT_FALSE(engine::platform().isPaused());
    EXPECT_EQ(engine::platform().screenWidth(), 320);
    EXPECT_EQ(engine::platform().orientation(), engine::ScreenOrientation::LandscapeLeft);
}

// Nothing moves and one timer is due in 0.3 s: the loop sleeps until it instead of drawing frame
// after frame (a busy loop would draw about 18 frames in that time).
TEST_F(OffscreenBackend, SleepsWhileNothingIsDue) {
    mWitness->after(0.3, [] { engine::platform().quit(); });
    EXPECT_EQ(mBackend->run(), 0);
    EXPECT_GE(mWorld.now(), 0.3 - 1e-6);
    EXPECT_LE(mBackend->framesDrawn(), 4);
}

// Quits on the first frame after the one that had another thread wake the loop.
struct WakeWitness : engine::Component {
    std::atomic<bool> woken{false};
    double wokenInFrame = -1;
    double quitAt = -1;
    void update() override {
        if (!woken || world().now() <= wokenInFrame || quitAt >= 0) return;
        quitAt = world().now();
        engine::platform().quit();
    }
};

// At 0.2 s a thread wakes the loop; nothing else is due until the 5 s fail-safe, so without the
// wake-up the loop would sleep until then.
TEST_F(OffscreenBackend, AWakeFromAnotherThreadRunsAFrameAtOnce) {
    auto& witness = mWorld.createObject("wake witness").addComponent<WakeWitness>();
    std::function<void()> wake = engine::platform().waker();
    std::thread waker;
    mWitness->after(0.2, [&] {
        witness.wokenInFrame = mWorld.now();
        waker = std::thread([&witness, wake] {
            witness.woken = true;
            wake();
        });
    });
    mWitness->after(5.0, [] { engine::platform().quit(); });
    EXPECT_EQ(mBackend->run(), 0);
    if (waker.joinable()) waker.join();
    EXPECT_GT(witness.quitAt, witness.wokenInFrame);
    EXPECT_LT(witness.quitAt, 2.0) << "the wake-up did not end the idle sleep";
}

TEST_F(OffscreenBackend, TheWindowClosingEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(mBackend->run(), 0);
}

namespace {

// Each frame, what the frame before it drew; from its second frame on it exposes the window once.
struct FrameWatch : engine::Component {
    SdlBackend* backend = nullptr;
    int exposeAtFrame = 0;
    int frame = 0;
    std::vector<bool> drew, whole;  // for frames 1 .. n-1
    void update() override {
        if (++frame > 1) {
            drew.push_back(!backend->drawList().changedAreas().empty());
            whole.push_back(backend->drawList().drewWholeFrame());
        }
        if (frame == exposeAtFrame) push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    }
};

// Frames in which nothing changes draw nothing; an exposed window is drawn whole on the next frame.
class OffscreenFrames : public ::testing::TestWithParam<int> {};

TEST_P(OffscreenFrames, NothingChangedDrawsNothingAnExposedWindowIsDrawnWhole) {
    const int exposeAt = GetParam();  // 0: never
    engine::setLogToStderr(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("TRICKFOUR_RENDERER", "software", 1);
    engine::World world;
    backends::sdl::SdlOptions options;
    options.width = 320;
    options.height = 180;
    options.frames = 5;
    options.fixedStep = true;
    backends::sdl::SdlOpenError error;
    auto backend = SdlBackend::open(world, options, error);
    ASSERT_NE(backend, nullptr) << error.message;
    auto& watch = world.createObject("watch").addComponent<FrameWatch>();
    watch.backend = backend.get();
    watch.exposeAtFrame = exposeAt;
    EXPECT_EQ(backend->run(), 0);
    watch.drew.push_back(!backend->drawList().changedAreas().empty());
    watch.whole.push_back(backend->drawList().drewWholeFrame());
    backend.reset();
    unsetenv("TRICKFOUR_RENDERER");
    unsetenv("SDL_VIDEODRIVER");
    engine::setLogToStderr(true);

    // Frame 1 draws the first picture whole; after that only the frame after the exposure draws.
    ASSERT_EQ(watch.drew.size(), 5u);
    for (int f = 1; f <= 5; ++f) {
        bool expected = f == 1 || (exposeAt > 0 && f == exposeAt + 1);
        EXPECT_EQ(watch.drew[static_cast<std::size_t>(f - 1)], expected) << "frame " << f;
        EXPECT_EQ(watch.whole[static_cast<std::size_t>(f - 1)], expected) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Exposure, OffscreenFrames, ::testing::Values(0, 3),
                         [](const auto& info) { return info.param ? "ExposedAtFrame3" : "NeverExposed"; });

}  // namespace
