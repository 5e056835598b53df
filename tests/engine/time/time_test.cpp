/*
 * Drives small worlds through simulated time and checks on which frame delayed calls and coroutine
 * routines run, and what ends them early. The Timed component acts as the probe: its named calls
 * and routines write times, frame numbers and step names into public fields, which the tests read
 * once the loop has advanced. Fixed mode walks a 60 Hz grid, while Jump mode skips to the frames
 * where something is due, and both must give the same results. Nothing fires until the loop is
 * stepped, except that a routine runs up to its first wait as soon as it is started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using namespace engine;

namespace {

class Timed : public Component {
public:
    // invoke, cancelInvoke and isInvoking find a call by these strings, so a test has to use
    // exactly the names registered here.
    Timed() {
        named("tick", [this] { ticks.push_back(world().now()); });
        named("other", [this] { ++others; });
    }
    Routine waitHalf() {
        startedAt = world().now();
        co_await seconds(0.5);
        resumedAt = world().now();
        resumedFrame = world().clock().frame();
    }
    // Records n + 1 marks: one before each wait and one after the last resume, so n = 3 started at
    // frame 0 gives 0, 1, 2, 3.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            frameMarks.push_back(world().clock().frame());
            co_await nextFrame();
        }
        frameMarks.push_back(world().clock().frame());
    }
    Routine inner() {
        co_await seconds(0.25);
        steps.push_back("inner");
    }
    // Awaiting inner() suspends this routine until inner has finished, so "outer-end" can't come
    // before "inner".
    Routine outer() {
        steps.push_back("outer-begin");
        co_await inner();
        steps.push_back("outer-end");
    }
    std::vector<double> ticks;
    int others = 0;
    // Times start at 0, so -1 means the point was never reached; the tests check for that with
    // resumedAt < 0.
    double startedAt = -1, resumedAt = -1;
    uint64_t resumedFrame = 0;
    std::vector<uint64_t> frameMarks;
    std::vector<std::string> steps;
};

}  // namespace

TEST(DelayedCalls, CancelledByNameNeverRuns) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    t.invoke("tick", 1.0);
    t.invoke("other", 1.0);
    EXPECT_TRUE(t.isInvoking("tick"));
    t.cancelInvoke("tick");
    EXPECT_FALSE(t.isInvoking("tick"));
    EXPECT_TRUE(t.isInvoking("other"));
    // Two seconds goes well past the due time of both calls, so an empty ticks list means
    // cancelled rather than still waiting.
    loop.runFor(2.0, StepMode::Fixed);
    EXPECT_TRUE(t.ticks.empty());
    EXPECT_EQ(t.others, 1);
    EXPECT_FALSE(t.isInvoking());
}

TEST(DelayedCalls, RunOnFirstFrameAtOrAfterDueAndDieWithOwner) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("t");
    Timed& t = o.addComponent<Timed>();
    t.invoke("tick", 0.1);
    loop.runFor(0.2, StepMode::Fixed);
    // ASSERT stops the test here on a wrong count, because the next line indexes the first
    // element.
    ASSERT_EQ(t.ticks.size(), 1u);
    EXPECT_NEAR(t.ticks[0], 6.0 / 60.0, 1e-9);  // 0.1 s is frame 6 on the 60 Hz grid

    Timed& gone = w.createObject("gone").addComponent<Timed>();
    gone.invoke("tick", 0.1);
    w.destroy(gone.gameObject());
    loop.runFor(0.5, StepMode::Fixed);  // would crash or tick if the call outlived its owner
    EXPECT_EQ(w.find("gone"), nullptr);
}

TEST(DelayedCalls, UnknownNameIsLoggedNotScheduled) {
    World w;
    Timed& t = w.createObject("t").addComponent<Timed>();
    LogCapture cap;
    t.invoke("missing", 0.5);
    EXPECT_FALSE(t.isInvoking("missing"));
    EXPECT_TRUE(cap.contains("missing"));
}

TEST(Routines, HalfSecondWaitResumesOnFirstFrameAtOrAfterIt) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    loop.stepFixed();  // frame 1, t = 1/60
    t.startRoutine(t.waitHalf());
    EXPECT_LT(t.resumedAt, 0);
    // Ends at 1/60 + 0.49 = 0.507 s, so the last frame visited is 30 at 0.5 s, one short of the
    // due frame.
    loop.runFor(0.49, StepMode::Fixed);
    EXPECT_LT(t.resumedAt, 0) << "resumed early at " << t.resumedAt;
    loop.runFor(0.1, StepMode::Fixed);
    EXPECT_EQ(t.resumedFrame, 31u);  // 1/60 + 0.5 s = frame 31 exactly
    // The epsilon absorbs rounding, since the frame time and startedAt + 0.5 are computed
    // differently and may differ in the last bits.
    EXPECT_GE(t.resumedAt + TIME_EPSILON, t.startedAt + 0.5);
    EXPECT_LT(t.resumedAt, t.startedAt + 0.5 + FIXED_FRAME_SECONDS);
}

TEST(Routines, NextFrameWaitsExactlyOneFrameInBothModes) {
    for (StepMode mode : {StepMode::Fixed, StepMode::Jump}) {
        // A fresh world for each mode restarts the frame counter at 0, which the expected marks
        // rely on.
        World w;
        FrameLoop loop(w);
        Timed& t = w.createObject("t").addComponent<Timed>();
        t.startRoutine(t.frames(3));
        loop.runFor(1.0, mode);
        EXPECT_EQ(t.frameMarks, (std::vector<uint64_t>{0, 1, 2, 3}));
    }
}

TEST(Routines, StopWithTheirOwnerAndAwaitNestedRoutines) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    t.startRoutine(t.outer());
    EXPECT_EQ(t.steps, (std::vector<std::string>{"outer-begin"}));
    // The 0.25 s wait in inner ends within this run, and outer resumes without a further wait of
    // its own.
    loop.runFor(0.3, StepMode::Jump);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));

    Timed& doomed = w.createObject("d").addComponent<Timed>();
    doomed.startRoutine(doomed.waitHalf());
    doomed.gameObject().setActive(false);  // deactivation stops routines
    // Reactivating must not revive the stopped routine: resumedAt stays negative over the next
    // second and no routine is counted as running.
    doomed.gameObject().setActive(true);
    Timed& destroyed = w.createObject("x").addComponent<Timed>();
    destroyed.startRoutine(destroyed.outer());
    w.destroy(destroyed.gameObject());
    loop.runFor(1.0, StepMode::Jump);
    EXPECT_LT(doomed.resumedAt, 0);
    EXPECT_EQ(doomed.runningRoutines(), 0u);
}

TEST(Routines, StoppedByIdFromOutside) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    int id = t.startRoutine(t.waitHalf());
    EXPECT_EQ(t.runningRoutines(), 1u);
    t.stopRoutine(id);
    loop.runFor(1.0, StepMode::Fixed);
    EXPECT_LT(t.resumedAt, 0);
}

TEST(FrameLoop, JumpVisitsOnlyDueFrames) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    loop.stepJump(10);  // the start() frame
    t.invoke("tick", 2.0);
    uint64_t before = w.clock().frame();
    int frames = 0;
    // The bound of 10 ends the loop even if the call never fires.
    while (t.ticks.empty() && frames < 10) {
        loop.stepJump(10);
        ++frames;
    }
    EXPECT_EQ(frames, 1);
    // A delay of 2.0 s at 60 frames per second is 120 frames, all covered by the single jump.
    EXPECT_EQ(w.clock().frame(), before + 120);
}

TEST(DelayedCalls, RepeatingCallRunsEachIntervalUntilCancelledFromInside) {
    World w;
    FrameLoop loop(w);
    Timed& t = w.createObject("t").addComponent<Timed>();
    t.named("count", [&t] {
        t.ticks.push_back(t.world().now());
        // Cancels from within the call's own run, at the third tick. The ticks come at 0.5, 1.5
        // and 2.5 s; without the cancel, the 10 s run would go on collecting them.
        if (t.ticks.size() == 3) t.cancelInvoke("count");
    });
    t.invokeRepeating("count", 0.5, 1.0);
    loop.runFor(10.0, StepMode::Jump);
    ASSERT_EQ(t.ticks.size(), 3u);
    EXPECT_NEAR(t.ticks[0], 0.5, 1e-6);
    EXPECT_NEAR(t.ticks[2] - t.ticks[1], 1.0, 1e-6);
    EXPECT_FALSE(t.isInvoking("count"));
}
