#pragma once
// The desktop backend: a resizable, high-dpi aware window, the draw list drawn every frame that shows
// something new (with the software renderer only the parts of the window that changed are drawn
// and copied to the screen; an exposed or resized window is drawn whole), mouse and touch as pointers, Escape
// / the back key, minimising as application pause, SDL2_mixer sound and the desktop platform. run() drives
// the world from the wall clock and sleeps while nothing moves and nothing is due.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/renderer_choice.h"
#include "engine/app/frame_loop.h"
#include "engine/audio/audio.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class World;
}

namespace backends::sdl {

class DrawListRenderer;
class RenderStack;
class SdlInput;
class SdlPlatform;
class WakeEvent;

struct SdlOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Trickfour";
    std::optional<std::filesystem::path> icon;  // a PNG for the window's icon
    // Draw this many frames, paced at the frame cap without idle sleeps, then stop (0: until quit).
    int frames = 0;
    // Each frame moves the game clock on by exactly one fixed frame (1/60 s) whatever the wall clock
    // did, and frames are drawn without idle sleeps: a seeded game then draws the same pictures on
    // every run (for screenshots that are compared).
    bool fixedStep = false;
    // Saves the last drawn frame here (PNG when the name ends in .png, else BMP) before run() returns.
    std::filesystem::path screenshot;
    // The moment the program started: the first-frame log line counts from here.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

struct SdlOpenError {
    bool noDisplay = false;  // no video device to open a window on
    std::string message;
};

class SdlBackend {
public:
    // Starts SDL, opens the window and renderer, fonts and sound, and installs the desktop platform
    // and audio device. Null with `error` filled when it cannot.
    static std::unique_ptr<SdlBackend> open(engine::World& world, const SdlOptions& options,
                                            SdlOpenError& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs frames until the window is closed, the game quits or the frame count is reached.
    // Returns 0, or 1 when the screenshot could not be saved.
    int run();

    RendererKind rendererKind() const { return mKind; }
    engine::FrameLoop& loop() { return mLoop; }
    int framesDrawn() const { return mFramesDrawn; }
    const DrawListRenderer& drawList() const;

private:
    SdlBackend(engine::World& world, const SdlOptions& options);
    bool start(SdlOpenError& error);
    bool createRenderer();
    void updateScreenSize();
    double wallSeconds() const;
    // Waits for events until `wake` (wall seconds), handling each; input pulls the wake-up forward to
    // the next frame slot.
    void waitUntil(double wake);
    void handle(const SDL_Event& e, double& wake);
    void setPaused(bool paused);
    void drawFrame(bool capture);
    void present(bool changed);
    void countChangedPixels();
    bool saveScreenshot();
    void logFrameStats() const;

    engine::World& mWorld;
    SdlOptions mOptions;
    engine::FrameLoop mLoop;
    bool mSdlStarted = false;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    RendererKind mKind = RendererKind::Software;
    double mMinInterval = 1 / 60.0;
    std::unique_ptr<RenderStack> mStack;
    std::unique_ptr<SdlInput> mInput;
    SdlPlatform* mPlatform = nullptr;  // owned by the engine once installed
    std::shared_ptr<WakeEvent> mWake;  // another thread's way to end an idle sleep

    uint64_t mStartCounter = 0;
    double mCounterFrequency = 1;
    double mLastFrame;
    bool mQuit = false;
    bool mMustDraw = true;
    bool mMinimized = false;
    bool mPaused = false;
    bool mScreenshotSaved = false;
    bool mScreenshotFailed = false;
    int mFramesDrawn = 0;
    int mFramesUnchanged = 0;  // frames in which nothing on screen changed (nothing drawn)
    double mPixelsDrawn = 0, mPixelsShown = 0;
    std::vector<float> mDrawMillis;  // draw + present time of each frame, for the closing statistics
};

}  // namespace backends::sdl
