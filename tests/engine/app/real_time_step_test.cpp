#include <gtest/gtest.h>

#include "engine/app/frame_loop.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
struct Alarm : Component {
    int rang = 0;
    Alarm() {
        named("ring", [this] { ++rang; });
    }
};
}  // namespace

// A desktop loop that slept until the next delayed call must reach it in one frame; an unplanned
// stall of the same length is clamped so timers do not rush.
TEST(RealTimeStep, PlannedSleepReachesTheDueCallStallIsClamped) {
    struct Case {
        double maxStep;
        bool rings;
        double engineTime;
    };
    for (const Case& c : {Case{FrameLoop::MAX_REAL_STEP, false, 0.1}, Case{5.0 + 1.0 / 60, true, 5.0},
                          Case{2.0, false, 2.0}}) {
        World w;
        FrameLoop loop(w);
        Alarm& a = w.createObject("clock").addComponent<Alarm>();
        loop.stepRealTime(100.0);
        a.invoke("ring", 5.0);
        ASSERT_NEAR(*loop.realTimeUntilNextEvent(), 5.0, 1e-9);
        loop.stepRealTime(105.0, c.maxStep);
        EXPECT_EQ(a.rang, c.rings ? 1 : 0) << "maxStep " << c.maxStep;
        EXPECT_NEAR(w.now(), c.engineTime, 1e-9) << "maxStep " << c.maxStep;
    }
}
