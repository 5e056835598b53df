/*
 * Checks the two lookups that turn a time in seconds into a frame number of the fixed grid. The
 * first test compares them with a plain floor and ceil over hand-picked times and thousands built
 * around grid instants. The second needs no such reference: a time made from frame k must give k
 * back in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/time/clock.h"

using namespace engine;

namespace {

// The grid frames worked out with floor and ceil, the way they are defined.
uint64_t frameAtOrBeforeByFloor(double t) {
    if (t <= 0) return 0;
    // The tolerance is in seconds, so it is scaled to frames before it is added. A time that
    // rounding left just short of a frame still counts as that frame.
    return static_cast<uint64_t>(std::floor(t * FIXED_FRAME_RATE + TIME_EPSILON * FIXED_FRAME_RATE));
}
uint64_t frameAtOrAfterByCeil(double t) {
    if (t <= 0) return 0;
    // Here the tolerance is subtracted, so a time a hair past a frame does not jump to the next
    // one.
    return static_cast<uint64_t>(std::ceil(t * FIXED_FRAME_RATE - TIME_EPSILON * FIXED_FRAME_RATE));
}

}  // namespace

TEST(ClockGrid, FramesAtOrAroundATimeMatchFloorAndCeil) {
    std::vector<double> times = {-1.0,
                                 -0.0,
                                 0.0,
                                 1e-300,
                                 1e-7,
                                 TIME_EPSILON,
                                 2 * TIME_EPSILON,
                                 FIXED_FRAME_SECONDS - TIME_EPSILON,
                                 FIXED_FRAME_SECONDS - 2 * TIME_EPSILON,
                                 FIXED_FRAME_SECONDS,
                                 FIXED_FRAME_SECONDS * 0.5,
                                 FIXED_FRAME_SECONDS * 1.5,
                                 0.1,
                                 0.1f,
                                 0.25,
                                 1.0 / 3.0,
                                 1.0,
                                 1.0 + TIME_EPSILON,
                                 1.0 - TIME_EPSILON,
                                 59.0 / 60.0,
                                 1234.5678,
                                 86400.0,
                                 1e9 / 60.0};
    // Every grid instant of the first minutes, a hair either side, and where a float wait lands.
    for (int k = 0; k < 4000; ++k) {
        double t = static_cast<double>(k) / FIXED_FRAME_RATE;
        times.push_back(t);
        times.push_back(std::nextafter(t, 1e9));
        times.push_back(std::nextafter(t, -1e9));
        times.push_back(t + TIME_EPSILON);
        times.push_back(t - TIME_EPSILON);
        // Widened to double, 0.1f is about 0.1000000015, so k % 7 adds zero to six times that
        // small error.
        times.push_back(t + static_cast<double>(0.1f) * (k % 7));
    }
    for (double t : times) {
        EXPECT_EQ(Clock::gridFrameAtOrBefore(t), frameAtOrBeforeByFloor(t)) << "t = " << t;
        EXPECT_EQ(Clock::gridFrameAtOrAfter(t), frameAtOrAfterByCeil(t)) << "t = " << t;
    }
}

TEST(ClockGrid, AGridInstantIsItsOwnFrameBothWays) {
    for (uint64_t k : {0ull, 1ull, 2ull, 59ull, 60ull, 61ull, 3600ull, 216000ull}) {
        // The division may round either way, which a bare floor or ceil could turn into k - 1 or k
        // + 1.
        double t = static_cast<double>(k) / FIXED_FRAME_RATE;
        EXPECT_EQ(Clock::gridFrameAtOrBefore(t), k);
        EXPECT_EQ(Clock::gridFrameAtOrAfter(t), k);
    }
}
