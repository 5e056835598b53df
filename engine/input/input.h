#pragma once
// Raw input as the backends deliver it: pointer press, release and move with a pointer id (mouse is
// pointer 0, touches their own ids) in screen pixels with y down, the back key (Escape on desktop),
// and the keys the game plays by (arrows, Enter, Space, digits, Backspace, H), and text typed or pasted
// while a text field asks for text (UTF-8, as the keyboard or input method composes it). Events queue
// until the frame's input phase; the back key reads as down for that one frame, and so does each key
// pressed and the text typed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace engine {

enum class PointerAction { Press, Release, Move };

struct PointerEvent {
    int pointerId = 0;
    PointerAction action = PointerAction::Move;
    Vec2 screen{};  // pixels, origin top-left, y down
    Vec2 delta{};   // for moves: pixels since the previous event of this pointer
    Vec3 world{};   // filled in by the UI: the point in UI world units under the pointer
};

// Keys other than the back key. The digits of the main row and of the keypad are the same key.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    Enter,
    Space,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Backspace,
    H,
    // The desktop's own: moving a dialog's focus, the help and fullscreen keys and two shortcuts
    // (the backend reports a chord as one key: Shift+Tab, Alt+Enter, Ctrl+N, Ctrl+Q).
    Tab,
    BackTab,
    F1,
    F11,
    AltEnter,
    CtrlN,
    CtrlQ,
    // Held to look at the last trick.
    L
};

// The digit a key stands for, or -1.
inline int digitOf(Key key) {
    const int k = static_cast<int>(key) - static_cast<int>(Key::Digit0);
    return k >= 0 && k <= 9 ? k : -1;
}

class Input {
public:
    void pushPointer(const PointerEvent& e) {
        mQueued.push_back(e);
        mAnyQueued = true;
    }
    void pushBackKey() { mBackQueued = mAnyQueued = true; }
    void pushKey(Key key) {
        mKeysQueued.push_back(key);
        mAnyQueued = true;
    }
    // A key let go (only the keys held for a while need it: L).
    void pushKeyUp(Key key) {
        mUpsQueued.push_back(key);
        mAnyQueued = true;
    }
    // Text typed (or pasted) while text input is on, UTF-8.
    void pushText(std::string_view text) {
        mTextQueued += text;
        mAnyQueued = true;
    }

    // Frame phase: moves the queue into this frame. Nothing queued after a frame that held nothing
    // leaves the frame as it is (most frames of a game).
    void beginFrame() {
        if (mAnyQueued || mFrameHasInput) takeQueue();
    }
    const std::vector<PointerEvent>& frameEvents() const { return mFrameEvents; }
    // The back key went down this frame.
    bool backKeyDown() const { return mBackDown && !mKeysTaken; }
    // The keys that went down this frame, in the order they were pressed (a key pressed twice in one
    // frame is there twice).
    const std::vector<Key>& frameKeys() const { return mKeysTaken ? mNoKeys : mFrameKeys; }
    bool keyDown(Key key) const {
        const std::vector<Key>& keys = frameKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The key went down and has not been let go since (as of this frame).
    bool keyHeld(Key key) const {
        return !mKeysTaken && std::find(mHeld.begin(), mHeld.end(), key) != mHeld.end();
    }
    // A full-screen layer over the game (an ad) takes every key while it is up: the back key and the
    // keys read as never pressed, so nothing beneath it answers them.
    void setKeysTaken(bool taken) { mKeysTaken = taken; }
    bool keysTaken() const { return mKeysTaken; }
    // The text typed this frame, in the order typed (none while the keys are taken).
    const std::string& frameText() const { return mKeysTaken ? mNoText : mFrameText; }
    bool hasQueued() const {
        return !mQueued.empty() || mBackQueued || !mKeysQueued.empty() || !mUpsQueued.empty() ||
               !mTextQueued.empty();
    }

private:
    void takeQueue() {
        mFrameEvents.clear();
        mFrameEvents.swap(mQueued);
        mBackDown = mBackQueued;
        mBackQueued = false;
        mFrameKeys.clear();
        mFrameKeys.swap(mKeysQueued);
        for (Key k : mFrameKeys)
            if (std::find(mHeld.begin(), mHeld.end(), k) == mHeld.end()) mHeld.push_back(k);
        for (Key k : mUpsQueued) std::erase(mHeld, k);
        mUpsQueued.clear();
        mFrameText.clear();
        mFrameText.swap(mTextQueued);
        mAnyQueued = false;
        mFrameHasInput = !mFrameEvents.empty() || mBackDown || !mFrameKeys.empty() || !mFrameText.empty();
    }

    std::vector<PointerEvent> mQueued;
    std::vector<PointerEvent> mFrameEvents;
    std::vector<Key> mKeysQueued;
    std::vector<Key> mFrameKeys;
    std::vector<Key> mUpsQueued;
    std::vector<Key> mHeld;
    const std::vector<Key> mNoKeys{};
    const std::string mNoText;
    std::string mTextQueued;
    std::string mFrameText;
    bool mBackQueued = false;
    bool mBackDown = false;
    bool mKeysTaken = false;
    bool mAnyQueued = false;      // something was pushed since the last frame took the queue
    bool mFrameHasInput = false;  // this frame holds something, which the next one clears
};

}  // namespace engine
