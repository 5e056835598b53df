#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

// Tweens live in reused slots: a tween made in a slot another tween ended in must behave exactly as
// a tween made in a new slot (default ease, no delay, no callbacks, no property of the old one).
TEST(TweenSlots, AReusedSlotStartsAsAFreshTween) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    int oldUpdates = 0, oldCompletions = 0;
    // Every field a builder can set, on tweens that end before the next ones are made.
    tween(o)
        .moveTo({10, 0, 0}, 0.1)
        .ease(Ease::Linear)
        .delay(0.05)
        .onUpdate([&](float) { ++oldUpdates; })
        .onComplete([&] { ++oldCompletions; });
    tween(o).rotateTo({0, 0, 90}, 0.1).ease(Ease::Linear);
    tween().value(3, 4, 0.1, [](float) {});
    loop.runFor(0.5, StepMode::Fixed);
    ASSERT_EQ(w.tweens().count(), 0u);
    const int updatesBefore = oldUpdates;
    ASSERT_EQ(oldCompletions, 1);

    // The new tweens take the old slots.
    Tween& move = tween(o).moveTo({110, 0, 0}, 1.0);
    EXPECT_DOUBLE_EQ(move.startTime(), w.now());
    EXPECT_DOUBLE_EQ(move.endTime(), w.now() + 1.0);
    float sunk = -1;
    tween().value(0, 8, 1.0, [&](float v) { sunk = v; }).ease(Ease::Linear);
    loop.runFor(0.5, StepMode::Fixed);
    // Quadratic ease-out at its midpoint: three quarters of the way, from where the object was.
    EXPECT_NEAR(o.worldPosition().x, 10.0f + 75.0f, 1e-3);
    EXPECT_NEAR(sunk, 4.0f, 1e-3);
    loop.runFor(1.0, StepMode::Fixed);
    EXPECT_FLOAT_EQ(o.worldPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(sunk, 8.0f);
    EXPECT_EQ(oldUpdates, updatesBefore);
    EXPECT_EQ(oldCompletions, 1);
}

// A reference from the builder stays valid while many more tweens are made, also from a callback
// in the middle of a pass; the tweens made there run in the same pass, in creation order.
TEST(TweenSlots, ReferencesOutliveTweensAddedDuringAPass) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    std::vector<GameObject*> others;
    for (int i = 0; i < 200; ++i) others.push_back(&w.createObject("c" + std::to_string(i)));
    std::vector<int> order;
    Tween& first = tween(o).moveTo({10, 0, 0}, 1.0);
    Tween& second = tween(o).scaleTo({2, 2, 2}, 0);
    second.onComplete([&] {
        order.push_back(-1);
        for (int i = 0; i < 200; ++i)
            tween(*others[i]).moveTo({1, 1, 0}, 0).onComplete([&order, i] { order.push_back(i); });
        // Still the first tween: the added ones did not move it.
        first.delay(0.25).onComplete([&order] { order.push_back(1000); });
    });
    loop.stepFixed();
    ASSERT_EQ(order.size(), 201u);
    EXPECT_EQ(order.front(), -1);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i) + 1], i);
    EXPECT_EQ(others[199]->worldPosition(), (Vec3{1, 1, 0}));
    EXPECT_DOUBLE_EQ(first.startTime(), 0.25);
    loop.runFor(2.0, StepMode::Jump);
    EXPECT_EQ(order.back(), 1000);
    EXPECT_FLOAT_EQ(o.worldPosition().x, 10.0f);
}

// A tween holds a plain pointer to its object: once the object is destroyed the tween stops, and
// after the object's memory went (at the frame's end) the manager's questions and passes no longer
// read it. (The address sanitizer build catches a read of the freed object.)
TEST(TweenSlots, TweensLetGoOfAnObjectWhoseMemoryWent) {
    World w;
    FrameLoop loop(w);
    GameObject& keep = w.createObject("keep");
    GameObject* gone = &w.createObject("gone");
    bool goneCompleted = false;
    const uint64_t goneId =
        tween(*gone).moveTo({5, 0, 0}, 1.0).onComplete([&] { goneCompleted = true; }).id();
    tween(*gone).rotateTo({0, 0, 45}, 1.0).delay(0.5);
    tween(keep).moveTo({7, 0, 0}, 1.0);
    loop.stepFixed();
    // Destroyed from a tween callback in the pass, and released at that frame's end.
    tween().value(0, 1, 0, [](float) {}).onComplete([&] { w.destroy(*gone); });
    loop.stepFixed();
    EXPECT_FALSE(w.tweens().isRunning(goneId));
    EXPECT_EQ(w.tweens().countOn(keep), 1u);
    EXPECT_TRUE(w.tweens().anyMoving(w.now()));
    w.tweens().cancelAll(keep);
    loop.runFor(2.0, StepMode::Jump);
    EXPECT_FALSE(goneCompleted);
    EXPECT_EQ(w.tweens().count(), 0u);
    EXPECT_FALSE(w.tweens().nextEventTime().has_value());
}

// Each kind of game code the pass runs may add a tween, which then runs in the same pass.
TEST(TweenSlots, ATweenAddedByAnyCallbackRunsInTheSamePass) {
    struct Case {
        std::string what;
        // Makes a tween on `o` whose game code calls `add` once.
        std::function<void(GameObject& o, std::function<void()> add)> make;
    };
    const Case cases[] = {
        {"a completion",
         [](GameObject& o, std::function<void()> add) {
             tween(o).moveTo({1, 0, 0}, 0).onComplete(add);
         }},
        {"an update",
         [](GameObject& o, std::function<void()> add) {
             tween(o).moveTo({1, 0, 0}, 1.0).onUpdate([add, done = false](float) mutable {
                 if (!done) add();
                 done = true;
             });
         }},
        {"a value's sink",
         [](GameObject&, std::function<void()> add) {
             tween().value(0, 1, 1.0, [add, done = false](float) mutable {
                 if (!done) add();
                 done = true;
             });
         }},
    };
    for (const Case& k : cases) {
        World w;
        FrameLoop loop(w);
        GameObject& o = w.createObject("card");
        GameObject& added = w.createObject("added");
        k.make(o, [&] { tween(added).moveTo({3, 4, 0}, 0); });
        loop.stepFixed();
        EXPECT_EQ(added.worldPosition(), (Vec3{3, 4, 0})) << k.what;
    }
}
