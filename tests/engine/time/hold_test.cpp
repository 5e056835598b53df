#include <gtest/gtest.h>

#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

namespace {

// Records when its delayed calls and routine steps run.
class Clocked : public Component {
public:
    Clocked() {
        named("tick", [this] { ticks.push_back(world().now()); });
    }
    Routine waitThenMark(double s) {
        co_await seconds(s);
        marks.push_back(world().now());
    }
    Routine everyFrame() {
        while (true) {
            ++frames;
            co_await nextFrame();
        }
    }
    Routine nested() {
        co_await waitThenMark(0.5);
        marks.push_back(-world().now());  // the outer routine goes on after the inner one
    }
    std::vector<double> ticks;
    std::vector<double> marks;
    int frames = 0;
};

constexpr double NEAR = 1e-9;

}  // namespace

// A hold stops the held object's and its children's calls, routine waits and tweens where they are
// while the rest of the scene runs; let go, each goes on with the time it had left. Both stepped modes
// land on the same instants (the jump mode skips the held time instead of stepping through it).
TEST(Hold, HeldCallsRoutinesAndTweensStandStillAndGoOnWithTheTimeTheyHadLeft) {
    for (StepMode mode : {StepMode::Fixed, StepMode::Jump}) {
        SCOPED_TRACE(mode == StepMode::Fixed ? "fixed" : "jump");
        World w;
        FrameLoop loop(w);
        GameObject& table = w.createObject("table");
        GameObject& card = w.createObject("card", &table);
        Clocked& held = card.addComponent<Clocked>();
        Clocked& free = w.createObject("dialog").addComponent<Clocked>();
        held.invoke("tick", 1.0);
        held.invokeRepeating("tick", 0.5, 2.0);  // at 0.5, 2.5, ...
        held.startRoutine(held.waitThenMark(0.5));
        held.startRoutine(held.nested());
        held.startRoutine(held.everyFrame());
        tween(card).moveTo({100, 0, 0}, 1.0).ease(Ease::Linear);
        free.invoke("tick", 1.0);

        loop.runFor(0.25, mode);
        w.hold(table);
        const int framesBefore = held.frames;
        loop.runFor(5.0, mode);  // to 5.25
        EXPECT_TRUE(held.ticks.empty());
        EXPECT_TRUE(held.marks.empty());
        EXPECT_LE(held.frames, framesBefore + 1);  // at most the wait already queued for this frame
        EXPECT_NEAR(card.worldPosition().x, 25.0, 1e-3);
        EXPECT_TRUE(held.isInvoking("tick"));
        ASSERT_EQ(free.ticks.size(), 1u);  // the rest of the scene ran on
        EXPECT_NEAR(free.ticks[0], 1.0, NEAR);

        w.letGo(table);
        loop.runFor(0.5, mode);  // to 5.75: the tween is where it would have been at 0.75
        EXPECT_NEAR(card.worldPosition().x, 75.0, 1e-3);
        loop.runFor(3.0, mode);  // to 8.75
        // Held at 0.25 for 5 s: 0.5 -> 5.5 (both routines' waits and the first repeat), 1.0 -> 6.0,
        // and the repeat keeps its 2 s period from there.
        EXPECT_EQ(held.ticks, (std::vector<double>{5.5, 6.0, 7.5}));
        ASSERT_EQ(held.marks.size(), 3u);
        EXPECT_NEAR(held.marks[0], 5.5, NEAR);
        EXPECT_NEAR(held.marks[1], 5.5, NEAR);
        EXPECT_NEAR(held.marks[2], -5.5, NEAR);
        EXPECT_NEAR(card.worldPosition().x, 100.0, 1e-6);
        EXPECT_GT(held.frames, framesBefore + 100);  // the frame routine runs again every frame
    }
}

// What a held object schedules while held waits for the end of the hold, a call cancelled while held
// never runs, a hold on a child outlasts its parent's, and a destroyed held object leaves no hold.
TEST(Hold, WorkStartedWhileHeldWaitsCancelledWorkNeverRunsAndHoldsNest) {
    World w;
    FrameLoop loop(w);
    GameObject& table = w.createObject("table");
    GameObject& seat = w.createObject("seat", &table);
    Clocked& c = seat.addComponent<Clocked>();
    c.invoke("tick", 1.0);
    w.hold(table);
    w.hold(seat);
    c.cancelInvoke("tick");
    EXPECT_FALSE(c.isInvoking("tick"));
    c.invoke("tick", 0.5);
    c.startRoutine(c.waitThenMark(0.25));
    tween(seat).moveTo({0, 60, 0}, 0.5).ease(Ease::Linear);
    loop.runFor(2.0, StepMode::Fixed);
    w.letGo(table);  // the seat is still held by its own hold
    loop.runFor(2.0, StepMode::Jump);
    EXPECT_TRUE(c.ticks.empty());
    EXPECT_TRUE(c.marks.empty());
    EXPECT_NEAR(seat.worldPosition().y, 0.0, 1e-6);

    w.letGo(seat);  // at 4.0
    loop.runFor(1.0, StepMode::Jump);
    EXPECT_EQ(c.ticks, (std::vector<double>{4.5}));  // once: the cancelled call stayed cancelled
    EXPECT_EQ(c.marks, (std::vector<double>{4.25}));
    EXPECT_NEAR(seat.worldPosition().y, 60.0, 1e-6);

    GameObject& other = w.createObject("other");
    w.hold(other);
    EXPECT_TRUE(w.anyHeld());
    w.destroy(other);
    EXPECT_FALSE(w.anyHeld());
}
