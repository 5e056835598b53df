#pragma once
// SDL events as engine input: the left mouse button as pointer 0, each touching finger as its own
// pointer (1, 2, ... while it touches), Escape and the phone back key as the back key, the arrows,
// Enter, Space, Backspace and the digits as engine keys, and typed text (with Ctrl+V or Shift+Insert
// pasting the clipboard) while text input is on. Mouse moves count only while the button is held, so a
// mouse passing over the window wakes nothing.

#include <SDL_events.h>

#include <map>
#include <optional>

#include "engine/input/input.h"

#include "engine/core/vec.h"

namespace backends::sdl {

// The engine key for a scan code (the keypad's Enter and digits as the main ones), or nothing.
std::optional<engine::Key> keyOf(SDL_Scancode code);
// The desktop's keys that depend on the modifiers held (Shift+Tab, Alt+Enter, Ctrl+N, Ctrl+Q) and
// the ones that are not in keyOf (Tab, F1, F11, L; L not while text is typed); none for other keys.
std::optional<engine::Key> chordOf(SDL_Scancode code, Uint16 mod, bool typing);

class SdlInput {
public:
    // pixelsPerPoint: renderer pixels per window coordinate (above 1 on high-dpi screens);
    // outputPixels: the renderer's size, for touch positions that SDL gives as fractions of the window.
    // Returns true when the event was handed to the engine (a frame should follow).
    bool handle(const SDL_Event& e, engine::Input& input, engine::Vec2 pixelsPerPoint,
                engine::Vec2 outputPixels);

    // Ends a held mouse button that the window will not see released (focus went elsewhere).
    bool releaseHeldMouse(engine::Input& input);

    bool mouseHeld() const { return mMouseHeld; }
    std::size_t fingersDown() const { return mFingers.size(); }

private:
    int fingerPointer(SDL_FingerID finger, bool pressing);

    bool mMouseHeld = false;
    engine::Vec2 mMouseAt{};
    std::map<SDL_FingerID, int> mFingers;
};

}  // namespace backends::sdl
