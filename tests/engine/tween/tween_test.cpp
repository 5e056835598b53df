/*
 * Checks easing curves, the effect of tweens on objects and component properties, and the
 * agreement of the two stepping modes. Most tests start tweens on an object, advance a frame loop
 * past chosen moments and compare the object's transform or the callbacks received. The deal scene
 * combines a routine, waits and chained tweens, runs once with fixed steps and once with jumps,
 * and requires identical final states. The ease and angle tests call pure functions and need no
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"

using namespace engine;

TEST(Ease, CurvesAtTheirKeyPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // QuadOut is 1 - (1 - t)², so 0.25 gives 1 - 0.5625 = 0.4375. The inputs 1.5 and -1 check that
    // t is clamped to 0..1; unclamped, QuadOut at -1 would give -3.
    for (const Case& c :
         {Case{Ease::QuadOut, 0.5f, 0.75f}, Case{Ease::QuadOut, 0.0f, 0.0f}, Case{Ease::QuadOut, 1.0f, 1.0f},
          Case{Ease::QuadOut, 0.25f, 0.4375f}, Case{Ease::Linear, 0.5f, 0.5f}, Case{Ease::Linear, 1.5f, 1.0f},
          Case{Ease::QuadOut, -1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(applyEase(c.ease, c.t), c.expected) << "t=" << c.t;
}

TEST(Tweens, DefaultEaseIsQuadOutAtItsMidpoint) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    tween(o).moveTo({100, 0, 0}, 1.0);
    loop.runFor(0.5, StepMode::Fixed);
    // Halfway in time is 75 of 100 with QuadOut; a linear default would give 50.
    EXPECT_NEAR(o.worldPosition().x, 75.0f, 1e-3);
    loop.runFor(0.6, StepMode::Fixed);
    EXPECT_FLOAT_EQ(o.worldPosition().x, 100.0f);
}

TEST(Tweens, NewerTweenDoesNotCancelOlderOnSameObject) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    std::vector<int> done;
    tween(o).moveTo({100, 0, 0}, 0.5).ease(Ease::Linear).onComplete([&] { done.push_back(1); });
    loop.runFor(0.1, StepMode::Fixed);
    tween(o).moveTo({0, 200, 0}, 0.2).ease(Ease::Linear).onComplete([&] { done.push_back(2); });
    tween(o).scaleTo({0.6f, 0.6f, 0.6f}, 0.1).onComplete([&] { done.push_back(3); });
    EXPECT_EQ(w.tweens().countOn(o), 3u);
    loop.runFor(1.0, StepMode::Fixed);
    // The ends fall at 0.1 + 0.1 = 0.2, 0.1 + 0.2 = 0.3 and 0.5 s, the reverse of the order in
    // which the tweens were created.
    EXPECT_EQ(done, (std::vector<int>{3, 2, 1}));
    // The older, longer move runs to its end and has the last word.
    EXPECT_FLOAT_EQ(o.worldPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(o.localScale().x, 0.6f);
}

TEST(Tweens, DelayUpdateRotationAndNamedProperties) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("ring");
    o.setLocalEuler({0, 0, 350});
    Sprite& s = o.addComponent<Sprite>();
    s.setFillAmount(1);
    int updates = 0;
    tween(o).rotateTo({0, 0, 10}, 0.1).delay(0.03).ease(Ease::Linear).onUpdate([&](float) { ++updates; });
    tween(o).floatTo("fillAmount", 0, 1.0).ease(Ease::Linear);
    tween(o).colorTo("color", Color{1, 0, 0, 1}, 0.5);
    loop.runFor(0.02, StepMode::Fixed);
    EXPECT_FLOAT_EQ(o.localEuler().z, 350.0f);  // still in its delay
    loop.runFor(0.08, StepMode::Fixed);
    float z = o.localEuler().z;
    // At 0.1 s the turn is (0.1 - 0.03) / 0.1 = 70% done. The short way covers 20 degrees through
    // 360 and stands near 4; the long way would stand near 112.
    EXPECT_TRUE(z > 350.0f || z < 10.0f) << "turned the long way: " << z;
    loop.runFor(1.0, StepMode::Fixed);
    EXPECT_NEAR(o.localEuler().z, 10.0f, 1e-3);
    EXPECT_GT(updates, 1);
    EXPECT_FLOAT_EQ(s.fillAmount(), 0.0f);
    EXPECT_EQ(s.color(), (Color{1, 0, 0, 1}));
}

TEST(Tweens, EndSilentlyWithTheirObjectAndZeroLengthAppliesInOneFrame) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    bool completed = false;
    tween(o).moveTo({50, 0, 0}, 0.5).onComplete([&] { completed = true; });
    GameObject& z = w.createObject("z");
    // A duration of 0 must put the object at its target on the first step, without dividing by the
    // length.
    tween(z).moveTo({7, 8, 0}, 0);
    loop.stepFixed();
    EXPECT_EQ(z.worldPosition(), (Vec3{7, 8, 0}));
    // The destroy comes before the 0.5 s end, so the tween has to vanish without calling
    // onComplete.
    w.destroy(o);
    loop.runFor(1.0, StepMode::Fixed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(w.tweens().count(), 0u);
}

namespace {

// A little scene of timers, routines and chained tweens; returns its final state.
struct SceneState {
    std::vector<Vec3> positions;
    std::vector<double> eventTimes;
    // Compares floats and doubles exactly, so both modes must reach the same frame times and
    // positions without any tolerance.
    bool operator==(const SceneState&) const = default;
};

// Deals one card per frame, waits a second, then sends all cards to one spot and records when each
// arrives.
class Dealer : public Component {
public:
    std::vector<GameObject*> cards;
    // Borrowed, and null until the caller sets it; it must be set before deal() gets past its
    // one-second wait.
    std::vector<double>* events = nullptr;
    Routine deal() {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            Vec3 to{static_cast<float>(i) * 30.0f, -200, 0};
            tween(*cards[i]).moveTo(to, 0.5).ease(Ease::Linear);
            co_await nextFrame();
        }
        // The last card starts on frame 12 and needs 0.5 s, so every deal move has ended before
        // the return moves begin.
        co_await seconds(1.0);
        events->push_back(world().now());
        for (GameObject* c : cards)
            tween(*c).moveTo({0, 100, 0}, 0.1).delay(0.03).onComplete([this] {
                events->push_back(world().now());
            });
    }
};

SceneState runDealScene(StepMode mode) {
    World w;
    FrameLoop loop(w);
    SceneState st;
    Dealer& d = w.createObject("dealer").addComponent<Dealer>();
    d.events = &st.eventTimes;
    for (int i = 0; i < 13; ++i) d.cards.push_back(&w.createObject("card" + std::to_string(i)));
    // The cards must be in place first, since starting the routine deals the first one at once.
    d.startRoutine(d.deal());
    loop.runFor(3.0, mode);
    for (GameObject* c : d.cards) st.positions.push_back(c->worldPosition());
    return st;
}

}  // namespace

TEST(FrameLoop, JumpingToEventsEndsInTheSameStateAsFixedSteps) {
    SceneState fixed = runDealScene(StepMode::Fixed);
    SceneState jumped = runDealScene(StepMode::Jump);
    // One time from the routine plus 13 arrivals. Without this check, two runs that recorded
    // nothing would also compare equal.
    ASSERT_EQ(fixed.eventTimes.size(), 14u);
    EXPECT_EQ(fixed, jumped);
}

TEST(Tweens, CancelByIdStopsOnlyThatTween) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("ring");
    bool firstDone = false, secondDone = false;
    uint64_t first = tween(o).moveTo({10, 0, 0}, 1.0).onComplete([&] { firstDone = true; }).id();
    tween(o).scaleTo({2, 2, 2}, 1.0).onComplete([&] { secondDone = true; });
    loop.runFor(0.5, StepMode::Jump);
    EXPECT_TRUE(w.tweens().isRunning(first));
    w.tweens().cancel(first);
    EXPECT_FALSE(w.tweens().isRunning(first));
    loop.runFor(1.0, StepMode::Jump);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    // Cancelling leaves the object where it was, short of the target, and doesn't snap it to the
    // end.
    EXPECT_LT(o.worldPosition().x, 10.0f);
    w.tweens().cancel(first);  // long gone: harmless
}

TEST(Tweens, ShortestAngleDeltaIsTheFoldedDifferenceBitForBit) {
    // Differences inside (-360, 360) skip the division; the result must be the division's.
    auto reference = [](float from, float to) {
        float d = std::fmod(to - from, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        // Using <= folds exactly -180 to +180, so the result lies in (-180, 180]. From 270 to 10
        // is -260, which becomes +100.
        if (d <= -180.0f) d += 360.0f;
        return d;
    };
    const float angles[] = {0.0f,    -0.0f,  10.0f,    180.0f, -180.0f, 359.99997f, -359.99997f, 360.0f,
                            -360.0f, 540.5f, -725.25f, 1e7f,   -1e7f,   90.1f,      270.0f};
    for (float from : angles)
        for (float to : angles) {
            const float got = shortestAngleDelta(from, to), want = reference(from, to);
            // Compares bytes because == treats 0.0 and -0.0 as equal: from 360 to 0 the reference
            // gives -0.0, and the sign has to match.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << from << " -> " << to << ": " << got << " vs " << want;
        }
}
