/*
 * Opens a window with a hardware or software SDL renderer and runs the engine's loop in it. open()
 * builds everything through start(); run() then repeats one cycle: work out when the next frame is
 * due, wait while handling events, step the world, draw and present. Events reach the loop through
 * shared state: handle() sets mMustDraw, mQuit or mMinimized and can bring the wake-up time
 * forward. mKind decides how frames are paced, redrawn and presented, and it is final once
 * createRenderer() has returned. Teardown runs against the order of creation, because textures
 * need the renderer and the renderer needs the window.
 */
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "backends/sdl/draw_list_renderer.h"
#include "backends/sdl/frame_pacing.h"
#include "backends/sdl/render_stack.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_platform.h"
#include "backends/sdl/transform_cache.h"
#include "backends/sdl/wake_event.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui_root.h"

namespace backends::sdl {

namespace {

// With vsync the present waits for the display; the cap only guards against a driver that does not.
constexpr double VSYNC_CAP_INTERVAL = 1 / 120.0;
// The software renderer is created without vsync, so this interval is what limits its frame rate.
constexpr double SOFTWARE_INTERVAL = 1 / 60.0;
// The longest single wait, so a clock change or a lost wake-up never stalls the loop for long.
constexpr double LONGEST_WAIT = 3600.0;

// An X or Wayland display named in the environment, or a console GPU SDL could draw on directly.
bool anyDisplayInSight() {
    // A variable that is set but empty counts as unset.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    std::error_code ec;
    // With the error code passed in, a missing directory gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("card")) return true;
    return false;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(engine::World& world, const SdlOptions& options,
                                             SdlOpenError& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend(world, options));
    // On failure the half-started object is destroyed here; the destructor copes by checking what
    // exists.
    if (!b->start(error)) return nullptr;
    return b;
}

// With the last frame at minus infinity, the frame-rate cap cannot delay the first frame.
SdlBackend::SdlBackend(engine::World& world, const SdlOptions& options)
    : mWorld(world), mOptions(options), mLoop(world), mLastFrame(-NEVER) {}

// Each step relies on the ones before it: video before the renderer probe, hints before the
// window, the renderer before the screen size and the render stack. noDisplay is set for failures
// to find a display, and left alone when the window or renderer cannot be made.
bool SdlBackend::start(SdlOpenError& error) {
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    // Naming a driver in SDL_VIDEODRIVER skips this check, so a driver that needs no display can
    // still be used.
    if (!chosenDriver && !anyDisplayInSight()) {
        error.noDisplay = true;
        error.message = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    // A click on a window without focus still reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error.noDisplay = true;
        error.message = SDL_GetError();
        return false;
    }
    // Set at once, so the failure returns below still lead to SDL_Quit() in the destructor.
    mSdlStarted = true;
    // SDL falls back to drivers that show nothing; they count as a display only when asked for by name.
    if (std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        !chosenDriver && (current == "offscreen" || current == "dummy")) {
        error.noDisplay = true;
        error.message = "SDL found only its \"" + current + "\" video driver";
        return false;
    }
    // Zero point of wallSeconds(), which needs both values.
    mStartCounter = SDL_GetPerformanceCounter();
    mCounterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());

    RendererDecision decision = chooseRenderer(probeRenderer());
    mKind = decision.kind;
    applyRendererHints(mKind);

    mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(mOptions.width, 1), std::max(mOptions.height, 1),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        error.message = std::string("could not open a window: ") + SDL_GetError();
        return false;
    }
    // Small enough to stay usable, never above the size asked for.
    SDL_SetWindowMinimumSize(mWindow, std::min(mOptions.width, 480), std::min(mOptions.height, 270));
    // The icon is optional: one that cannot be loaded is passed over and the window opens without
    // it.
    if (mOptions.icon)
        if (SDL_Surface* icon = IMG_Load(mOptions.icon->c_str())) {
            SDL_SetWindowIcon(mWindow, icon);
            // SDL keeps its own copy of the icon, so the surface can be freed straight away.
            SDL_FreeSurface(icon);
        }
    // May turn mKind from Hardware to Software, which is why the code below reads mKind and not
    // decision.kind.
    if (!createRenderer()) {
        error.message = std::string("could not create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    engine::logInfo(std::string("Renderer: ") + (mKind == RendererKind::Software ? "software" : "hardware") +
                    " (SDL render driver \"" + (info.name ? info.name : "?") + "\" on video driver \"" +
                    SDL_GetCurrentVideoDriver() + "\"; " + decision.reason + ")");

    auto platform = std::make_unique<SdlPlatform>(mWindow);
    // Ownership moves to the engine a few lines down; this plain pointer is kept for passing on
    // size changes.
    mPlatform = platform.get();
    mWake = WakeEvent::open();
    platform->setWakeEvent(mWake);
    engine::setPlatform(std::move(platform));
    // SDL starts with text input on: off until a text field asks for it, so keys stay keys.
    SDL_StopTextInput();
    // Must follow both the renderer, whose output is measured, and the platform, which is told the
    // result.
    updateScreenSize();

    mStack = std::make_unique<RenderStack>(mRenderer, mKind == RendererKind::Software);
    // The software renderer draws into the window's own surface, which keeps its pixels between frames.
    mStack->draw().setPartialRedraw(mKind == RendererKind::Software);
    mInput = std::make_unique<SdlInput>();
    return true;
}

// Tries hardware first when that was chosen, then falls back to software. The hints are applied
// again before the second attempt, since those in force were set for the hardware kind.
bool SdlBackend::createRenderer() {
    if (mKind == RendererKind::Hardware) {
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (mRenderer) {
            mMinInterval = VSYNC_CAP_INTERVAL;
            return true;
        }
        engine::logWarn(std::string("No hardware renderer (") + SDL_GetError() +
                        "); using the software renderer");
        mKind = RendererKind::Software;
        applyRendererHints(mKind);
    }
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    mMinInterval = SOFTWARE_INTERVAL;
    return mRenderer != nullptr;
}

// Also runs after a failed start(), so each part is checked first. The stack goes before the
// renderer that owns its textures, the platform before the window it was given, and SDL itself
// last.
SdlBackend::~SdlBackend() {
    mStack.reset();
    if (mPlatform) engine::setPlatform(nullptr);
    if (mWake) mWake->close();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mSdlStarted) {
        IMG_Quit();
        SDL_Quit();
    }
}

const DrawListRenderer& SdlBackend::drawList() const {
    return mStack->draw();
}

// The counters are subtracted as integers before the conversion, which keeps the fraction exact
// however large the raw counter is. At 10,000,000 ticks a second, 15,000,000 ticks give 1.5 s.
double SdlBackend::wallSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - mStartCounter) / mCounterFrequency;
}

// Works in renderer pixels, which on a high-DPI display can outnumber the window's own units. If
// the output size is unavailable or empty, the window size stands in.
void SdlBackend::updateScreenSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(mWindow, &w, &h);
    engine::UIRoot::setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    if (mPlatform) mPlatform->setScreenSize(w, h);
}

void SdlBackend::setPaused(bool paused) {
    // Several events can report the same change, for instance minimized and hidden; the platform
    // and the world hear of it once.
    if (paused == mPaused) return;
    mPaused = paused;
    engine::logInfo(paused ? "Application paused" : "Application resumed");
    engine::platform().setPaused(paused);
    mWorld.setApplicationPaused(paused);
}

// Applies one event. If it calls for a frame, `wake` is moved earlier so that waitUntil() stops in
// time; it is never moved later.
void SdlBackend::handle(const SDL_Event& e, double& wake) {
    bool draw = false;
    // The window's pixels may be gone or of another size: the next frame is drawn whole.
    auto drawWhole = [&] {
        mStack->draw().invalidate();
        draw = true;
    };
    switch (e.type) {
        case SDL_QUIT:
            mQuit = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateScreenSize();
                    drawWhole();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    drawWhole();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Keeps run() from drawing and from counting animations as motion until the
                    // window is back.
                    mMinimized = true;
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    mMinimized = false;
                    setPaused(false);
                    drawWhole();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Lets go of buttons still held when the focus leaves, so that a press does
                    // not stay stuck; a frame follows if the call returns true.
                    draw = mInput->releaseHeldMouse(mWorld.input());
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            drawWhole();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Texture contents are gone: load everything again.
            if (TransformCache* t = mStack->transforms()) t->clear();
            // Both caches are emptied: the transform cache, where there is one, holds copies made
            // from these pictures.
            mStack->textures().clear();
            drawWhole();
            break;
        default: {
            // Asked before the input code, so a wake-up is not treated as input.
            if (mWake && mWake->take(e)) {
                draw = true;  // something waits for the next frame's poll (a message of the room service)
                break;
            }
            int ww = 0, wh = 0;
            SDL_GetWindowSize(mWindow, &ww, &wh);
            // Output pixels per window unit, for converting positions: a window 800 units wide
            // with 1600 pixels of output gives 2. A zero-sized window gives 1 instead of a
            // division by zero.
            engine::Vec2 output = engine::UIRoot::screenSize();
            engine::Vec2 ppp{ww > 0 ? output.x / static_cast<float>(ww) : 1.0f,
                             wh > 0 ? output.y / static_cast<float>(wh) : 1.0f};
            draw = mInput->handle(e, mWorld.input(), ppp, output);
            break;
        }
    }
    if (draw) {
        mMustDraw = true;
        // As soon as the frame-rate cap allows. With a last frame at 10.000 s and a 1/60 s
        // interval, an event at 10.005 s wakes the loop at about 10.017 s, and one at 11 s wakes
        // it immediately.
        wake = std::min(wake, std::max(wallSeconds(), mLastFrame + mMinInterval));
    }
}

// Sleeps in SDL's event wait and handles what arrives, until `wake` is reached or a quit event
// comes. `wake` is a local copy that handle() may shorten, so the remaining time is worked out
// anew on each pass.
void SdlBackend::waitUntil(double wake) {
    while (!mQuit) {
        double remaining = std::min(wake - wallSeconds(), LONGEST_WAIT);
        SDL_Event e;
        int got = 0;
        if (remaining <= 0) {
            // Once the time is up, the queue is still emptied before returning, so waiting input
            // is part of the coming frame.
            got = SDL_PollEvent(&e);
            if (!got) return;
        } else {
            // Rounded up: 0.4 ms cut down to 0 would turn the last stretch into a busy loop.
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(remaining * 1000.0)));
            if (!got) {
                // After a full LONGEST_WAIT the loop returns even if nothing is due, which also
                // covers a `wake` of infinity; run() then plans afresh.
                if (wallSeconds() >= wake || remaining >= LONGEST_WAIT) return;
                continue;  // woke a little early: wait out the rest
            }
        }
        handle(e, wake);
    }
}

void SdlBackend::drawFrame(bool capture) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    bool changed = mStack->draw().draw(mWorld);
    uint64_t drawn = SDL_GetPerformanceCounter();
    // The pixels are read before present(), because a hardware back buffer is undefined
    // afterwards.
    if (capture && !mOptions.screenshot.empty()) {
        if (saveScreenshot())
            mScreenshotSaved = true;
        else
            mScreenshotFailed = true;
    }
    uint64_t t1 = SDL_GetPerformanceCounter();
    present(changed);
    countChangedPixels();
    // Saving the screenshot is not part of drawing the frame.
    uint64_t spent = (drawn - t0) + (SDL_GetPerformanceCounter() - t1);
    double ms = static_cast<double>(spent) * 1000.0 / mCounterFrequency;
    // Stops collecting after a million samples, about 4 MB, so a long session does not grow
    // without limit.
    if (mDrawMillis.size() < 1'000'000) mDrawMillis.push_back(static_cast<float>(ms));
    if (++mFramesDrawn == 1) {
        auto since = std::chrono::steady_clock::now() - mOptions.started;
        engine::logInfo("first frame drawn after " +
                        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
                        " ms");
    }
}

// Adds up the repainted and the shown pixels for the closing statistics: one 100 by 100 area on a
// 1000 by 1000 target counts as 1 %. The products are formed as doubles, so they cannot overflow
// an int.
void SdlBackend::countChangedPixels() {
    const std::vector<SDL_Rect>& areas = mStack->draw().changedAreas();
    if (areas.empty()) ++mFramesUnchanged;
    for (const SDL_Rect& r : areas) mPixelsDrawn += static_cast<double>(r.w) * r.h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    mPixelsShown += static_cast<double>(w) * h;
}

// A software frame drawn in pieces skips SDL_RenderPresent(). The renderer queues its commands, so
// they must be flushed into the window surface before its rectangles are copied out.
void SdlBackend::present(bool changed) {
    // Nothing new: the window goes on showing the frame it shows.
    if (!changed) return;
    if (mKind == RendererKind::Hardware || mStack->draw().drewWholeFrame()) {
        SDL_RenderPresent(mRenderer);
        return;
    }
    // The pieces drawn again are copied to the window; the rest of it already shows the same pixels.
    SDL_RenderFlush(mRenderer);
    const std::vector<SDL_Rect>& areas = mStack->draw().changedAreas();
    // If the partial update is refused, the whole surface is presented instead.
    if (SDL_UpdateWindowSurfaceRects(mWindow, areas.data(), static_cast<int>(areas.size())) != 0)
        SDL_RenderPresent(mRenderer);
}

bool SdlBackend::saveScreenshot() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    std::string file = mOptions.screenshot.string();
    // The extension decides the format, ignoring case: ".PNG" is written as PNG, and whatever is
    // not ".png" as BMP.
    if (ok)
        ok = lower(mOptions.screenshot.extension().string()) == ".png" ? IMG_SavePNG(s, file.c_str()) == 0
                                                                       : SDL_SaveBMP(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    if (ok)
        engine::logInfo("Screenshot saved to " + file);
    else
        engine::logError("Could not save the screenshot to " + file + ": " + SDL_GetError());
    return ok;
}

void SdlBackend::logFrameStats() const {
    // Past this point there is at least one sample and one drawn frame, which the divisions and
    // sorted.back() below rely on.
    if (mDrawMillis.empty()) return;
    std::vector<float> sorted = mDrawMillis;
    std::sort(sorted.begin(), sorted.end());
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // Takes the sample at the rounded-down position, without interpolating: with 101 samples the
    // 95th percentile is index 95, with 10 it is index 8.
    auto at = [&](double q) {
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    char line[256];
    std::snprintf(
        line, sizeof line,
        "Frames: %d drawn; draw time mean %.2f ms, median %.2f ms, 95th percentile %.2f ms, max %.2f "
        "ms; %d unchanged, %.1f %% of the pixels drawn again, %.1f pictures resampled a frame",
        mFramesDrawn, mean, static_cast<double>(at(0.5)), static_cast<double>(at(0.95)),
        static_cast<double>(sorted.back()), mFramesUnchanged,
        mPixelsShown > 0 ? 100.0 * mPixelsDrawn / mPixelsShown : 0.0,
        mStack->transforms() ? static_cast<double>(mStack->transforms()->resampled()) / mFramesDrawn : 0.0);
    engine::logInfo(line);
}

int SdlBackend::run() {
    const bool fixedFrames = mOptions.frames > 0;
    while (!mQuit && !engine::platform().isQuitRequested()) {
        PacingState s;
        s.now = wallSeconds();
        s.lastFrame = mLastFrame;
        s.minInterval = mMinInterval;
        s.mustDraw = mMustDraw;
        // While minimized, animations do not ask for frames, so the loop can sleep until the next
        // event.
        s.moving = !mMinimized && (mWorld.tweens().anyMoving(mWorld.now()) || mWorld.hasNextFrameWork());
        s.drawingFixedFrames = fixedFrames || mOptions.fixedStep;
        s.untilNextEvent = mLoop.realTimeUntilNextEvent();
        // waitUntil() gets a copy, so `planned` still holds the original plan when the clock step
        // is limited below, even if input cut the wait short.
        double planned = nextFrameTime(s);
        waitUntil(planned);
        if (mQuit) break;

        double now = wallSeconds();
        if (mOptions.fixedStep)
            mLoop.stepFixed();
        else
            mLoop.stepRealTime(now, maxClockStep(mLastFrame, planned, engine::FrameLoop::MAX_REAL_STEP));
        // The time from before the step is stored, so the cap measures from one frame's start to
        // the next and not from the end of the work.
        mLastFrame = now;
        mMustDraw = false;
        // The world has been stepped, but nothing is drawn, and the frame does not count towards
        // mOptions.frames.
        if (mMinimized) continue;
        // Known before drawing so that the screenshot is taken from this frame: with frames = 3 it
        // becomes true when two have been drawn.
        bool last = fixedFrames && mFramesDrawn + 1 >= mOptions.frames;
        drawFrame(last);
        if (last) break;
    }
    // Ended another way (window closed, the game quit): the screenshot shows the final state.
    if (!mOptions.screenshot.empty() && !mScreenshotSaved && !mScreenshotFailed) {
        // Forces a complete redraw; otherwise an unchanged world would draw nothing and the read
        // could hit undefined back buffer contents.
        mStack->draw().invalidate();
        mStack->draw().draw(mWorld);
        mScreenshotFailed = !saveScreenshot();
    }
    logFrameStats();
    // The result is nonzero when a requested screenshot could not be saved.
    return mScreenshotFailed ? 1 : 0;
}

}  // namespace backends::sdl
