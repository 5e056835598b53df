/*
 * Runs the engine in a browser page: SDL opens a window and renderer on the canvas, and one call
 * per browser frame does the rest. A frame drains SDL's events, passes on a back request, matches
 * the canvas to the page, steps the world by wall-clock time, then draws and presents if something
 * changed. The window, the platform object, the UI root and the cached width and height hold the
 * same size and change together. An object comes only from the factory, which hands it out once
 * SDL, the renderer and the platform are all in place.
 */
#include "backends/web/web_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/render_stack.h"
#include "backends/sdl/sdl_input.h"
#include "backends/web/web_platform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_root.h"

namespace {
// Set by the page's call and cleared by the next frame, so several requests between two frames
// count as one back key.
bool gBackRequested = false;
}

// Called by the page when the browser's back gesture or button was used (index.html).
extern "C" EMSCRIPTEN_KEEPALIVE void trickfour_back_requested() {
    gBackRequested = true;
}

namespace backends::web {

bool takeBackRequest() {
    return std::exchange(gBackRequested, false);
}

std::unique_ptr<WebBackend> WebBackend::open(engine::World& world, std::string& error) {
    std::unique_ptr<WebBackend> b(new WebBackend(world));
    if (!b->start(error)) return nullptr;
    return b;
}

WebBackend::WebBackend(engine::World& world) : mWorld(world), mLoop(world) {}

// Failing at any step just returns: open() then drops the object, and the destructor releases
// whatever had been made by that point.
bool WebBackend::start(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    mStarted = emscripten_get_now();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    mWidth = std::max(1, static_cast<int>(cssW));
    mHeight = std::max(1, static_cast<int>(cssH));
    mWindow = SDL_CreateWindow("Trickfour", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mWidth, mHeight,
                               SDL_WINDOW_RESIZABLE);
    if (!mWindow) {
        error = std::string("could not open the canvas: ") + SDL_GetError();
        return false;
    }
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!mRenderer) {
        engine::logWarn(std::string("No WebGL renderer (") + SDL_GetError() +
                        "); using the software renderer");
        mSoftware = true;
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!mRenderer) {
        error = std::string("could not create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    engine::logInfo(std::string("Renderer: SDL render driver \"") + (info.name ? info.name : "?") + "\"");

    auto platform = std::make_unique<WebPlatform>();
    // Ownership moves to the engine two lines below; this raw pointer stays valid until the
    // destructor calls setPlatform(nullptr).
    mPlatform = platform.get();
    mPlatform->setScreenSize(mWidth, mHeight);
    engine::setPlatform(std::move(platform));
    engine::UIRoot::setScreenSize({static_cast<float>(mWidth), static_cast<float>(mHeight)});

    // The browser lets the mixer's sound out after the first touch or click (the page resumes the
    // audio context then).
    mStack = std::make_unique<sdl::RenderStack>(mRenderer, mSoftware);
    mStack->draw().setPartialRedraw(false);  // the canvas is drawn whole whenever something changed
    mInput = std::make_unique<sdl::SdlInput>();
    return true;
}

WebBackend::~WebBackend() {
    // The render stack was built on the renderer, so it goes before the renderer is destroyed.
    mStack.reset();
    if (mPlatform) engine::setPlatform(nullptr);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    IMG_Quit();
    SDL_Quit();
}

void WebBackend::followPageSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int w = std::max(1, static_cast<int>(std::lround(cssW)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH)));
    // Runs every frame, so without this return each one would invalidate the drawing and repaint
    // an unchanged canvas.
    if (w == mWidth && h == mHeight) return;
    mWidth = w;
    mHeight = h;
    SDL_SetWindowSize(mWindow, w, h);
    emscripten_set_canvas_element_size("#canvas", w, h);
    mPlatform->setScreenSize(w, h);
    engine::UIRoot::setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    mStack->draw().invalidate();
}

void WebBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // A button let go while the page lacks focus may send no release event, which would
            // leave it held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mInput->releaseHeldMouse(mWorld.input());
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                const bool paused = e.window.event == SDL_WINDOWEVENT_HIDDEN;
                engine::platform().setPaused(paused);
                mWorld.setApplicationPaused(paused);
            }
            break;
        default: {
            // The scale is 1 because window size and drawing size are kept equal.
            const engine::Vec2 output{static_cast<float>(mWidth), static_cast<float>(mHeight)};
            mInput->handle(e, mWorld.input(), {1.0f, 1.0f}, output);
            break;
        }
    }
}

void WebBackend::frame() {
    const double t0 = emscripten_get_now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (takeBackRequest()) mWorld.input().pushBackKey();
    followPageSize();
    // The total time since start, not a frame's delta: 2500 ms at speed 2 passes 5.0 s. The step
    // limit is scaled too, or a fast clock would be cut to the normal limit.
    mLoop.stepRealTime((t0 - mStarted) / 1000.0 * mSpeed, engine::FrameLoop::MAX_REAL_STEP * mSpeed);
    if (mStack->draw().draw(mWorld)) {
        SDL_RenderPresent(mRenderer);
        ++mFramesDrawn;
    }
    ++mFramesRun;
    const double t1 = emscripten_get_now();
    mFrameMillis += t1 - t0;
    if (mFirstFrameMs < 0) {
        mFirstFrameMs = t1;
        engine::logInfo("first frame drawn " + std::to_string(static_cast<int>(t1)) +
                        " ms after the page opened");
    }
    if (mFramesRun % 30 == 0) publishStats();
}

void WebBackend::setClockSpeed(double speed) {
    mSpeed = std::clamp(speed, 0.1, 100.0);
}

void WebBackend::publishStats() {
    // One statement at a time: a comma inside the script would split the macro's arguments.
    EM_ASM({ window.trickfourStats = window.trickfourStats || {}; });
    EM_ASM({ window.trickfourStats.firstFrameMs = $0; }, mFirstFrameMs);
    EM_ASM({ window.trickfourStats.framesRun = $0; }, mFramesRun);
    EM_ASM({ window.trickfourStats.framesDrawn = $0; }, mFramesDrawn);
    // The mean over all frames run, drawn or not: 600 ms over 300 frames gives 2. The check covers
    // a call before the first frame.
    EM_ASM({ window.trickfourStats.frameCpuMs = $0; }, mFramesRun > 0 ? mFrameMillis / mFramesRun : 0.0);
    // HEAP8 has one element per byte, so this is the whole heap's size, not the part in use.
    EM_ASM({ window.trickfourStats.heapBytes = HEAP8.length; });
    EM_ASM({ window.trickfourStats.width = $0; }, mWidth);
    EM_ASM({ window.trickfourStats.height = $0; }, mHeight);
}

}  // namespace backends::web
