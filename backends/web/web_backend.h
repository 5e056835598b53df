#pragma once
// The browser backend: the page's canvas through SDL's Emscripten video driver, drawn with SDL's
// WebGL renderer (its software renderer where there is none), the engine's frames driven by the
// browser's frame callback: no threads, no blocking, and a frame in which nothing changed draws
// nothing. The canvas follows the page's size (resizes, rotations); mouse and touch are pointers as
// on the desktop; Escape and the browser's back gesture are the back key; sound starts with the
// first touch or click, as browsers allow.

#include <memory>
#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/audio/audio.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class World;
}
namespace backends::sdl {
class RenderStack;
class SdlInput;
}  // namespace backends::sdl

namespace backends::web {

class WebPlatform;

class WebBackend {
public:
    // Starts SDL on the page's canvas (#canvas), fonts and sound, and installs the browser platform
    // and audio device. Null with `error` filled when it cannot.
    static std::unique_ptr<WebBackend> open(engine::World& world, std::string& error);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // One frame: the browser calls it from its frame callback.
    void frame();
    // Engine seconds per wall second (1 by default; tests run faster, 0.1 to 100).
    void setClockSpeed(double speed);
    // What the page shows in its statistics line (window.trickfourStats).
    void publishStats();

private:
    explicit WebBackend(engine::World& world);
    bool start(std::string& error);
    void followPageSize();
    void handle(const SDL_Event& e);

    engine::World& mWorld;
    engine::FrameLoop mLoop;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    std::unique_ptr<sdl::RenderStack> mStack;
    std::unique_ptr<sdl::SdlInput> mInput;
    WebPlatform* mPlatform = nullptr;
    int mWidth = 0, mHeight = 0;
    double mStarted = 0;
    double mSpeed = 1;
    int mFramesRun = 0;
    int mFramesDrawn = 0;
    double mFrameMillis = 0;  // CPU time of every frame run, stepping and drawing
    double mFirstFrameMs = -1;
};

// Whether the page asked for the back key (its back gesture) since the last call.
bool takeBackRequest();

}  // namespace backends::web
