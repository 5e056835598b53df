/*
 * Feeds hand-made SDL events to SdlInput and checks what arrives in engine::Input, without opening
 * a window. Each event goes through handle() with the pixels per window point and the renderer's
 * size, and the return value tells whether it was taken. What was taken is read after
 * queue.beginFrame(), as the pointer events, keys or text of that frame. SdlInput itself remembers
 * the held mouse and the touching fingers between events, so the order of the calls matters within
 * a test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <optional>

#include "backends/sdl/sdl_input.h"
#include "engine/input/input.h"

using backends::sdl::SdlInput;
using engine::PointerAction;
using engine::Vec2;

namespace {

// Positions are in window points, as SDL reports them; the tests expect the conversion to pixels
// from handle().
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Position and movement are fractions of the window, 0 to 1, unlike the mouse's points. The type
// chooses between down, motion and up.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

// Builds a key press; a test that needs the release changes the type afterwards.
SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

// On a high-dpi screen (2 pixels per window point) the mouse is pointer 0 in renderer pixels; moves
// count only while the button is held; touch copies and other buttons are not the mouse pointer.
TEST(SdlInput, MouseIsPointerZeroInRendererPixels) {
    SdlInput in;
    engine::Input queue;
    const Vec2 ppp{2, 2}, output{2560, 1440};
    EXPECT_FALSE(in.handle(mouseMove(10, 10, 1, 1), queue, ppp, output));  // hovering
    EXPECT_FALSE(in.handle(mouseButton(true, 5, 5, SDL_BUTTON_RIGHT), queue, ppp, output));
    // SDL also reports a touch as a mouse event with this id. Taking it would count one touch
    // twice, as a finger and as the mouse.
    EXPECT_FALSE(in.handle(mouseButton(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), queue, ppp, output));
    EXPECT_TRUE(in.handle(mouseButton(true, 100, 50), queue, ppp, output));
    EXPECT_TRUE(in.handle(mouseMove(110, 40, 10, -10), queue, ppp, output));
    // The copy is refused even while the real button is held, when a genuine move would count.
    EXPECT_FALSE(in.handle(mouseMove(110, 40, 10, -10, SDL_TOUCH_MOUSEID), queue, ppp, output));
    EXPECT_TRUE(in.handle(mouseButton(false, 110, 40), queue, ppp, output));
    queue.beginFrame();
    const auto& ev = queue.frameEvents();
    // Of the seven events three were taken. Positions and movements are both scaled by 2: (100,
    // 50) becomes (200, 100), and the movement (10, -10) becomes (20, -20).
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].action, PointerAction::Press);
    EXPECT_EQ(ev[0].pointerId, 0);
    EXPECT_EQ(ev[0].screen, (Vec2{200, 100}));
    EXPECT_EQ(ev[1].action, PointerAction::Move);
    EXPECT_EQ(ev[1].screen, (Vec2{220, 80}));
    EXPECT_EQ(ev[1].delta, (Vec2{20, -20}));
    EXPECT_EQ(ev[2].action, PointerAction::Release);
    EXPECT_FALSE(in.mouseHeld());
}

// Once the window has lost the focus, the button's release may never arrive, and a drag would go
// on for ever. releaseHeldMouse() queues the release itself, and returns false when no button is
// held.
TEST(SdlInput, HeldMouseIsReleasedWhenFocusGoes) {
    SdlInput in;
    engine::Input queue;
    EXPECT_FALSE(in.releaseHeldMouse(queue));
    in.handle(mouseButton(true, 30, 40), queue, {1, 1}, {800, 600});
    EXPECT_TRUE(in.releaseHeldMouse(queue));
    queue.beginFrame();
    ASSERT_EQ(queue.frameEvents().size(), 2u);
    EXPECT_EQ(queue.frameEvents()[1].action, PointerAction::Release);
    // The call is given no position, so the release must carry the last one known from the press.
    EXPECT_EQ(queue.frameEvents()[1].screen, (Vec2{30, 40}));
}

// Fingers get the smallest free pointer id from 1 while they touch, at window fractions times the
// renderer size; a second finger's moves carry its own id.
TEST(SdlInput, FingersArePointersOfTheirOwn) {
    SdlInput in;
    engine::Input queue;
    const Vec2 out{1000, 500};
    in.handle(finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f), queue, {1, 1}, out);
    // Finger 71 has pointer 1, so 93 gets 2. SDL's own ids are arbitrary and do not reach the
    // engine.
    in.handle(finger(SDL_FINGERDOWN, 93, 0.1f, 0.2f), queue, {1, 1}, out);
    in.handle(finger(SDL_FINGERMOTION, 93, 0.2f, 0.2f, 0.1f, 0), queue, {1, 1}, out);
    in.handle(finger(SDL_FINGERUP, 71, 0.5f, 0.5f), queue, {1, 1}, out);
    // Lifting the finger ended its pointer, so a late move has none to belong to and is refused.
    EXPECT_FALSE(in.handle(finger(SDL_FINGERMOTION, 71, 0.6f, 0.5f), queue, {1, 1}, out));  // already up
    in.handle(finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f), queue, {1, 1}, out);
    queue.beginFrame();
    const auto& ev = queue.frameEvents();
    // Six events went in and the late move was dropped. Fractions are scaled by the renderer's
    // size: (0.5, 0.5) of 1000 x 500 is (500, 250), and a movement of 0.1 is 100 pixels.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].pointerId, 1);
    EXPECT_EQ(ev[0].screen, (Vec2{500, 250}));
    EXPECT_EQ(ev[1].pointerId, 2);
    EXPECT_EQ(ev[2].pointerId, 2);
    EXPECT_EQ(ev[2].action, PointerAction::Move);
    EXPECT_EQ(ev[2].delta, (Vec2{100, 0}));
    EXPECT_EQ(ev[3].pointerId, 1);
    EXPECT_EQ(ev[3].action, PointerAction::Release);
    EXPECT_EQ(ev[4].pointerId, 1);  // the freed id is used again
    // These are 93 and 12; finger 71 has left.
    EXPECT_EQ(in.fingersDown(), 2u);
}

// Being handled and being the back key are separate answers: Space is taken but is not back, and a
// repeated Escape is neither, so holding it down goes back only once.
TEST(SdlInput, EscapeAndThePhoneBackKeyAreTheBackKey) {
    struct Case {
        SDL_Scancode code;
        bool repeat;
        bool handled;
        bool back;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_ESCAPE, false, true, true}, Case{SDL_SCANCODE_AC_BACK, false, true, true},
          Case{SDL_SCANCODE_ESCAPE, true, false, false}, Case{SDL_SCANCODE_SPACE, false, true, false}}) {
        // A fresh input and queue for each case keep keys from one case out of the next.
        SdlInput in;
        engine::Input queue;
        EXPECT_EQ(in.handle(key(c.code, c.repeat), queue, {1, 1}, {800, 600}), c.handled) << c.code;
        queue.beginFrame();
        EXPECT_EQ(queue.backKeyDown(), c.back) << c.code;
    }
}

TEST(SdlInput, ArrowsEnterSpaceAndDigitsAreEngineKeysAndOtherKeysAreNot) {
    // Text input is a state of SDL as a whole, so the test sets it instead of relying on what ran
    // before.
    SDL_StopTextInput();  // as the backend has it until a text field takes the focus
    using engine::Key;
    struct Case {
        SDL_Scancode code;
        bool repeat;
        // Empty means that handle() must refuse the event and that no key may reach the frame.
        std::optional<Key> key;
    };
    // Repeats are listed for both kinds of key: the left arrow and Backspace pass again while
    // held, Enter and H do not. Digits of the keypad give the same keys as those of the top row.
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, false, Key::Left},
        {SDL_SCANCODE_RIGHT, false, Key::Right},
        {SDL_SCANCODE_LEFT, true, Key::Left},  // a held arrow repeats
        {SDL_SCANCODE_RETURN, false, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, false, Key::Enter},
        {SDL_SCANCODE_RETURN, true, std::nullopt},  // other keys count once per press
        {SDL_SCANCODE_SPACE, false, Key::Space},
        {SDL_SCANCODE_1, false, Key::Digit1},
        {SDL_SCANCODE_8, false, Key::Digit8},
        {SDL_SCANCODE_0, false, Key::Digit0},
        {SDL_SCANCODE_KP_3, false, Key::Digit3},
        {SDL_SCANCODE_KP_9, false, Key::Digit9},
        {SDL_SCANCODE_A, false, std::nullopt},
        {SDL_SCANCODE_F2, false, std::nullopt},
        {SDL_SCANCODE_F1, false, Key::F1},
        {SDL_SCANCODE_F11, false, Key::F11},
        {SDL_SCANCODE_TAB, false, Key::Tab},
        {SDL_SCANCODE_L, false, Key::L},
        {SDL_SCANCODE_N, false, std::nullopt},  // a shortcut only with Ctrl
        {SDL_SCANCODE_BACKSPACE, false, Key::Backspace},
        {SDL_SCANCODE_BACKSPACE, true, Key::Backspace},  // a held Backspace erases on
        {SDL_SCANCODE_H, false, Key::H},
        {SDL_SCANCODE_H, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SdlInput in;
        engine::Input queue;
        EXPECT_EQ(in.handle(key(c.code, c.repeat), queue, {1, 1}, {800, 600}), c.key.has_value()) << c.code;
        queue.beginFrame();
        EXPECT_FALSE(queue.backKeyDown());
        if (c.key) {
            ASSERT_EQ(queue.frameKeys().size(), 1u) << c.code;
            EXPECT_EQ(queue.frameKeys()[0], *c.key) << c.code;
        } else {
            EXPECT_TRUE(queue.frameKeys().empty()) << c.code;
        }
    }
}

// A chord replaces the plain key: exactly one key is expected, so Shift+Tab gives BackTab and no
// Tab beside it. Control is tried with the left key and with the right one, and the last case
// shows that Enter without a modifier stays Enter.
TEST(SdlInput, ChordsAreKeysOfTheirOwnAndLIsHeldUntilLetGo) {
    using engine::Key;
    SDL_StopTextInput();  // as the backend has it until a text field takes the focus
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        Key key;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_TAB, KMOD_LSHIFT, Key::BackTab},
          Case{SDL_SCANCODE_RETURN, KMOD_LALT, Key::AltEnter}, Case{SDL_SCANCODE_N, KMOD_LCTRL, Key::CtrlN},
          Case{SDL_SCANCODE_Q, KMOD_RCTRL, Key::CtrlQ}, Case{SDL_SCANCODE_RETURN, KMOD_NONE, Key::Enter}}) {
        SdlInput in;
        engine::Input queue;
        SDL_Event e = key(c.code);
        e.key.keysym.mod = c.mod;
        EXPECT_TRUE(in.handle(e, queue, {1, 1}, {800, 600})) << c.code;
        queue.beginFrame();
        ASSERT_EQ(queue.frameKeys().size(), 1u) << c.code;
        EXPECT_EQ(queue.frameKeys()[0], c.key) << c.code;
    }
    SdlInput in;
    engine::Input queue;
    in.handle(key(SDL_SCANCODE_L), queue, {1, 1}, {800, 600});
    // Being held is a state that outlasts the frame, while frameKeys() lists only the presses of
    // one frame. The repeat therefore leaves L held but adds no key, and only the key-up event
    // ends it.
    queue.beginFrame();
    EXPECT_TRUE(queue.keyHeld(Key::L));
    in.handle(key(SDL_SCANCODE_L, true), queue, {1, 1}, {800, 600});  // the key's repeats
    queue.beginFrame();
    EXPECT_TRUE(queue.keyHeld(Key::L));
    EXPECT_TRUE(queue.frameKeys().empty());
    SDL_Event up = key(SDL_SCANCODE_L);
    up.type = SDL_KEYUP;
    in.handle(up, queue, {1, 1}, {800, 600});
    queue.beginFrame();
    EXPECT_FALSE(queue.keyHeld(Key::L));
}

TEST(SdlInput, TypedTextReachesTheEngineAsText) {
    SdlInput in;
    engine::Input queue;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last two bytes are one character in UTF-8, so the text must pass through byte for byte.
    // The size limit keeps the copy inside the fixed buffer of the event.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "k7\xC3\xAB");
    EXPECT_TRUE(in.handle(e, queue, {1, 1}, {800, 600}));
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "m");
    in.handle(e, queue, {1, 1}, {800, 600});
    queue.beginFrame();
    // Two events before one beginFrame() are joined in the order they came, and typed characters
    // do not count as keys as well.
    EXPECT_EQ(queue.frameText(), "k7\xC3\xABm");
    EXPECT_TRUE(queue.frameKeys().empty());
    queue.beginFrame();
    EXPECT_EQ(queue.frameText(), "");  // one frame's text
}
