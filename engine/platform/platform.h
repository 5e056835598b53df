#pragma once

// The device as the game sees it: screen size, dpi, safe area, orientation, opening an address with
// the system, quitting and the paused state. One implementation per backend; HeadlessPlatform is the
// default and the one tests use.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A rectangle in screen pixels, origin at the bottom-left corner of the screen.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual float dpi() const = 0;
    // The part of the screen not covered by cut-outs and rounded corners.
    virtual ScreenRect safeArea() const = 0;
    virtual ScreenOrientation orientation() const = 0;

    // Hands an http:// or https:// address to the system (the browser, a store page). Any other
    // address is refused with a warning in the log, and false is returned; so is a failure to start
    // the opener.
    bool openUrl(std::string_view url);

    // Asks the application to end; the frame loop sees isQuitRequested() and stops after the frame.
    void quit();
    bool isQuitRequested() const { return mQuitRequested; }

    // Whether the application is in the background. The backend sets it; the frame loop delivers the
    // change to components as the application-paused call.
    bool isPaused() const { return mPaused; }
    void setPaused(bool paused) { mPaused = paused; }

    // The window over the whole screen, or back to a window. Platforms without windows keep the state
    // only (headless: tests), so a caller can read back what it asked for.
    virtual void setFullscreen(bool on) { mFullscreen = on; }
    bool fullscreen() const { return mFullscreen; }

    // Text input: on while a text field has the focus (the desktop then delivers typed text; a phone
    // would show its keyboard). Off by default, so keys stay keys.
    virtual void setTextInput(bool on) { mTextInput = on; }
    bool textInput() const { return mTextInput; }
    // The system clipboard's text ("" when it holds none), for pasting into a text field.
    virtual std::string clipboardText() { return mClipboard; }
    // What clipboardText gives on a platform without a system clipboard (headless: tests).
    void setClipboardText(std::string text) { mClipboard = std::move(text); }

    // A function that wakes the frame loop from its idle sleep so that a frame runs soon; any thread
    // may call it, also after the platform is gone (a network client's thread that has queued
    // something for the next poll). The headless loops never sleep: there it does nothing.
    virtual std::function<void()> waker() {
        return [] {};
    }

protected:
    Platform() = default;
    // Opens an address that openUrl has already accepted.
    virtual bool launchUrl(const std::string& url) = 0;

private:
    bool mQuitRequested = false;
    bool mPaused = false;
    bool mFullscreen = false;
    bool mTextInput = false;
    std::string mClipboard;
};

// The process-wide platform; a HeadlessPlatform until a backend installs its own.
Platform& platform();
// Replaces it (nullptr puts back a fresh HeadlessPlatform).
void setPlatform(std::unique_ptr<Platform> platform);

}  // namespace engine
