/*
 * Answers the engine's platform requests through SDL calls on the backend's window, falling back
 * to fixed or base class behaviour where there is no window, dpi or wake event.
 */
#include "backends/sdl/sdl_platform.h"

#include <SDL.h>

#include "backends/sdl/wake_event.h"
#include "engine/log/log.h"
#include "engine/platform/url_opener.h"

namespace backends::sdl {

float SdlPlatform::dpi() const {
    float diagonal = 0;
    int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    // A negative index means SDL could not tell the window's display. The negated comparison also
    // turns away a NaN.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0))
        return FALLBACK_DPI;
    return diagonal;
}

std::function<void()> SdlPlatform::waker() {
    if (!mWake) return Platform::waker();
    // The callback holds its own share of the wake event, so it stays callable after this platform
    // is gone.
    return [wake = mWake] { wake->wake(); };
}

void SdlPlatform::setTextInput(bool on) {
    Platform::setTextInput(on);
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::string SdlPlatform::clipboardText() {
    if (!SDL_HasClipboardText()) return "";
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

bool SdlPlatform::launchUrl(const std::string& url) {
    return engine::spawnUrlOpener(url);
}

void SdlPlatform::setFullscreen(bool on) {
    if (mWindow && SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::logWarn(std::string("Fullscreen could not be ") + (on ? "entered" : "left") + ": " +
                        SDL_GetError());
        return;
    }
    // Reached only after SDL made the switch, or with no window, so the base class never records a
    // failed change.
    Platform::setFullscreen(on);
}

}  // namespace backends::sdl
