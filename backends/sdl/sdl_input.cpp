/*
 * Turns each SDL event into at most one push on the engine's input, and reports whether there was
 * something for the engine to act on. handle() is the entry point: it picks a branch by event type
 * and scales positions to renderer pixels before pushing. The mouse goes through one held flag and
 * touches through a map from finger to pointer id, so a move or release without a known press is
 * dropped. A key press is tried as a back key, then as paste, then by chordOf() and last by
 * keyOf(), which knows nothing of modifiers. releaseHeldMouse() shares the mouse state with
 * handle().
 */
#include "backends/sdl/sdl_input.h"

#include <SDL_clipboard.h>
#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include <optional>
#include <set>

#include "engine/input/input.h"

namespace backends::sdl {

using engine::PointerAction;
using engine::PointerEvent;
using engine::Vec2;

namespace {
// Finger ids start at 1, so the mouse can never share a pointer id with a touch.
constexpr int MOUSE_POINTER = 0;

bool isArrow(engine::Key key) {
    using engine::Key;
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}
}  // namespace

std::optional<engine::Key> keyOf(SDL_Scancode code) {
    using engine::Key;
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        // SDL puts 0 after 9 in both the main row and the keypad, so the range checks below would
        // miss it.
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return Key::Digit0;
        case SDL_SCANCODE_H:
            return Key::H;
        default:
            break;
    }
    // SDL numbers 1..9 in a row on the main keyboard and on the keypad.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    // The offset from 1 carries over to the engine's keys: keypad 4 is 3 past keypad 1 and gives
    // Digit1 + 3. This needs Digit1 to Digit9 to stay consecutive in engine::Key.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_KP_1));
    return std::nullopt;
}

std::optional<engine::Key> chordOf(SDL_Scancode code, Uint16 mod, bool typing) {
    using engine::Key;
    // Each mask covers the left and the right key of its kind, so either one counts.
    const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT, shift = mod & KMOD_SHIFT;
    switch (code) {
        case SDL_SCANCODE_TAB:
            return shift ? Key::BackTab : Key::Tab;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F11:
            return Key::F11;
        // Enter without Alt yields nothing here, and handle() then gets the plain Enter from
        // keyOf().
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (alt) return Key::AltEnter;
            break;
        case SDL_SCANCODE_N:
            if (ctrl) return Key::CtrlN;
            break;
        case SDL_SCANCODE_Q:
            if (ctrl) return Key::CtrlQ;
            break;
        case SDL_SCANCODE_L:
            // While a name is typed an L is a letter of it.
            if (!typing && !ctrl && !alt) return Key::L;
            break;
        default:
            break;
    }
    return std::nullopt;
}

// Looks up the pointer id of a finger, giving out a new one only when `pressing`. Returns -1 for a
// move or release of a finger whose press was never seen, which handle() drops.
int SdlInput::fingerPointer(SDL_FingerID finger, bool pressing) {
    auto it = mFingers.find(finger);
    if (it != mFingers.end()) return it->second;
    if (!pressing) return -1;
    // The smallest pointer id no finger holds.
    std::set<int> used;
    // Ids are reused as fingers lift: with 1 and 3 still held, the next finger gets 2.
    for (const auto& [f, id] : mFingers) used.insert(id);
    int id = 1;
    while (used.count(id)) ++id;
    mFingers.emplace(finger, id);
    return id;
}

// The release is pushed at the last position handle() recorded, as no event supplies one here.
// With the flag cleared, a button-up that still arrives later is ignored, so the engine gets a
// single release.
bool SdlInput::releaseHeldMouse(engine::Input& input) {
    if (!mMouseHeld) return false;
    mMouseHeld = false;
    input.pushPointer(PointerEvent{MOUSE_POINTER, PointerAction::Release, mMouseAt, {}, {}});
    return true;
}

bool SdlInput::handle(const SDL_Event& e, engine::Input& input, Vec2 ppp, Vec2 output) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press while already held, or a release while not held, changes nothing and is
            // dropped.
            if (down == mMouseHeld) return false;
            mMouseHeld = down;
            // Mouse events come in window coordinates: at 2 pixels per point, x = 100 becomes 200.
            // The position is kept for releaseHeldMouse().
            mMouseAt = {static_cast<float>(e.button.x) * ppp.x, static_cast<float>(e.button.y) * ppp.y};
            input.pushPointer(PointerEvent{
                MOUSE_POINTER, down ? PointerAction::Press : PointerAction::Release, mMouseAt, {}, {}});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mMouseHeld) return false;
            mMouseAt = {static_cast<float>(e.motion.x) * ppp.x, static_cast<float>(e.motion.y) * ppp.y};
            Vec2 delta{static_cast<float>(e.motion.xrel) * ppp.x, static_cast<float>(e.motion.yrel) * ppp.y};
            input.pushPointer(PointerEvent{MOUSE_POINTER, PointerAction::Move, mMouseAt, delta, {}});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            // SDL gives touch positions as fractions of the window, so they scale by the output
            // size and not by ppp: 0.25 across 1280 pixels is 320.
            Vec2 at{e.tfinger.x * output.x, e.tfinger.y * output.y};
            PointerEvent p{id, PointerAction::Move, at, {}, {}};
            if (e.type == SDL_FINGERDOWN) {
                p.action = PointerAction::Press;
            } else if (e.type == SDL_FINGERUP) {
                p.action = PointerAction::Release;
                // The id was already copied into the event, so the entry can go now, which frees
                // the id for the next finger.
                mFingers.erase(e.tfinger.fingerId);
            } else {
                p.delta = {e.tfinger.dx * output.x, e.tfinger.dy * output.y};
            }
            input.pushPointer(p);
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Scancode code = e.key.keysym.scancode;
            if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
                // Holding the key down counts as one step back, not a run of them.
                if (e.key.repeat) return false;
                input.pushBackKey();
                return true;
            }
            // Ctrl+V (or Shift+Insert) pastes while text input is on.
            const bool paste = (code == SDL_SCANCODE_V && (e.key.keysym.mod & KMOD_CTRL)) ||
                               (code == SDL_SCANCODE_INSERT && (e.key.keysym.mod & KMOD_SHIFT));
            // With text input off, these keys fall through to the lookups below, which have no
            // entry for V or Insert, so the event is dropped.
            if (paste && SDL_IsTextInputActive()) {
                if (char* text = SDL_GetClipboardText()) {
                    input.pushText(text);
                    // SDL hands over its own allocated copy of the text, which has to go back
                    // through SDL_free.
                    SDL_free(text);
                }
                return true;
            }
            // Chords come before plain keys because keyOf() ignores modifiers and would report
            // Alt+Enter as Enter.
            if (const std::optional<engine::Key> chord =
                    chordOf(code, e.key.keysym.mod, SDL_IsTextInputActive())) {
                if (e.key.repeat) return false;
                input.pushKey(*chord);
                return true;
            }
            const std::optional<engine::Key> key = keyOf(code);
            // A held arrow or Backspace repeats (to walk along a hand, to erase); any other key counts
            // once per press.
            if (!key || (e.key.repeat && !isArrow(*key) && *key != engine::Key::Backspace)) return false;
            input.pushKey(*key);
            return true;
        }
        case SDL_KEYUP:
            // L is the one key whose release is passed on. Modifiers and typing are not checked
            // here, so an L pressed before text input began still gets its release.
            if (e.key.keysym.scancode == SDL_SCANCODE_L) {
                input.pushKeyUp(engine::Key::L);
                return true;
            }
            return false;
        case SDL_TEXTINPUT:
            input.pushText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace backends::sdl
