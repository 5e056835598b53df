// Keys through the headless backend: scripted keys reach the frame due at their time, in order, for
// exactly that frame, and a jumping clock wakes for them.

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Writes down each frame's keys with the frame's time.
class KeyLog : public Component {
public:
    void update() override {
        for (Key k : world().input().frameKeys()) seen.push_back({world().now(), k});
        if (world().input().keyDown(Key::Enter)) ++enterFrames;
    }
    struct Seen {
        double time;
        Key key;
    };
    std::vector<Seen> seen;
    int enterFrames = 0;
};

}  // namespace

TEST(KeyInput, ScriptedKeysArriveInOrderForOneFrameAtTheirTime) {
    World w;
    backends::HeadlessBackend hb(w);
    auto& log = w.createObject("log").addComponent<KeyLog>();
    hb.key(2.0, Key::Left);
    hb.key(2.0, Key::Right);
    hb.key(5.5, Key::Enter);
    hb.backKey(6.0);
    hb.runFor(10.0);  // jumping: nothing else is due, the keys alone wake the loop
    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_EQ(log.seen[0].key, Key::Left);
    EXPECT_EQ(log.seen[1].key, Key::Right);
    EXPECT_DOUBLE_EQ(log.seen[0].time, log.seen[1].time);  // the same frame
    EXPECT_GE(log.seen[0].time, 2.0);
    EXPECT_LT(log.seen[0].time, 2.1);
    EXPECT_EQ(log.seen[2].key, Key::Enter);
    EXPECT_GE(log.seen[2].time, 5.5);
    EXPECT_LT(log.seen[2].time, 5.6);
    EXPECT_EQ(log.enterFrames, 1);  // down for the one frame only
    EXPECT_FALSE(hb.inputPending());
}

TEST(KeyInput, DigitsOfTheRowAndTheKeypadAreOneKeyAndOtherKeysAreNoDigit) {
    EXPECT_EQ(digitOf(Key::Digit0), 0);
    EXPECT_EQ(digitOf(Key::Digit1), 1);
    EXPECT_EQ(digitOf(Key::Digit8), 8);
    EXPECT_EQ(digitOf(Key::Digit9), 9);
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Space, Key::H})
        EXPECT_EQ(digitOf(k), -1);
}
