#pragma once
// The desktop as the game sees it: the window's size in pixels, the display's dpi, the whole window as
// the safe area, landscape or portrait from the window's shape, addresses opened with xdg-open
// (started directly, never through a shell).

#include <memory>

#include "backends/sdl/window_platform.h"

struct SDL_Window;

namespace backends::sdl {

class WakeEvent;

class SdlPlatform : public WindowPlatform {
public:
    static constexpr float FALLBACK_DPI = 96.0f;

    explicit SdlPlatform(SDL_Window* window) : mWindow(window) {}

    float dpi() const override;

    // The backend's wake-up event, which waker() queues.
    void setWakeEvent(std::shared_ptr<WakeEvent> wake) { mWake = std::move(wake); }
    std::function<void()> waker() override;
    // SDL's text input (typed text as SDL_TEXTINPUT events; a phone's keyboard) and its clipboard.
    void setTextInput(bool on) override;
    // Fullscreen at the desktop's own resolution (no mode change), or the window as it was.
    void setFullscreen(bool on) override;
    std::string clipboardText() override;

protected:
    bool launchUrl(const std::string& url) override;

private:
    SDL_Window* mWindow;
    std::shared_ptr<WakeEvent> mWake;
};

}  // namespace backends::sdl
