#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// Seeds whose first float draw lands exactly on an end of the grid (found by searching the seeds once;
// the generator is fully specified, so they hold on every platform).
constexpr uint64_t SEED_FIRST_FLOAT_AT_TOP = 72881006;
constexpr uint64_t SEED_FIRST_FLOAT_AT_BOTTOM = 7926344;

TEST(RandomTest, MatchesThePcg32ReferenceSequence) {
    // Outputs of the reference PCG32 for state 42, stream 54: pins the sequence across compilers.
    Random random(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(random.nextU32(), value);
}

TEST(RandomTest, SameSeedGivesSameSequenceAndReseedingRestarts) {
    auto draw = [](Random& random) {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(random.range(0, 52));
            out.push_back(random.range(0.5f, 1.0f));
        }
        return out;
    };
    Random a(1234);
    Random b(1234);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    a.seed(1234);
    EXPECT_EQ(first, draw(a));
    Random c(1235);
    EXPECT_NE(first, draw(c));
}

TEST(RandomTest, EachWorldHasItsOwnGeneratorFollowingItsSeed) {
    World a;
    World b;
    a.random().seed(99);
    b.random().seed(99);
    Random reference(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.random().range(1, 9), reference.range(1, 9));
    // Draws in one world leave the other's sequence where it was.
    reference.seed(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b.random().range(1, 9), reference.range(1, 9));
    EXPECT_EQ(Random().nextU64(), World().random().nextU64());  // unseeded: the default seed
}

TEST(RandomTest, TheWideDrawIsTwoRawOutputsHighFirst) {
    Random a(5);
    Random b(5);
    const uint64_t high = b.nextU32();
    EXPECT_EQ(a.nextU64(), (high << 32) | b.nextU32());
}

struct IntRangeCase {
    int min;
    int max;
};

TEST(RandomTest, IntRangeCoversLowerBoundAndExcludesUpperBound) {
    const std::vector<IntRangeCase> cases = {
        {0, 10}, {1, 9}, {-5, 5}, {0, 52}, {3, 4}, {-1, 0}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 3},
    };
    Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "range(" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int value = random.range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // Every value of these small spans comes up, the lower bound included.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.max) - c.min));
        EXPECT_EQ(*seen.begin(), c.min);
        EXPECT_EQ(*seen.rbegin(), c.max - 1);
    }
}

TEST(RandomTest, IntRangeWithEmptySpanGivesLowerBound) {
    const std::vector<IntRangeCase> cases = {{5, 5}, {7, 2}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    Random random(7);
    for (const auto& c : cases) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(random.range(c.min, c.max), c.min);
    }
}

TEST(RandomTest, IntRangeOverTheWholeIntSpanStaysInside) {
    Random random(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeCanReturnBothEndsExactly) {
    Random top(SEED_FIRST_FLOAT_AT_TOP);
    EXPECT_EQ(top.range(0.5f, 1.0f), 1.0f);
    top.seed(SEED_FIRST_FLOAT_AT_TOP);
    EXPECT_EQ(top.range(-3.3f, 7.7f), 7.7f);  // exact even where min + span would round off
    top.seed(SEED_FIRST_FLOAT_AT_TOP);
    EXPECT_EQ(top.value01(), 1.0);

    Random bottom(SEED_FIRST_FLOAT_AT_BOTTOM);
    EXPECT_EQ(bottom.range(0.5f, 1.0f), 0.5f);
    bottom.seed(SEED_FIRST_FLOAT_AT_BOTTOM);
    EXPECT_EQ(bottom.value01(), 0.0);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(5);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.range(0.5f, 1.0f);
        ASSERT_GE(value, 0.5f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, DrawsAreEvenlySpread) {
    Random random(2024);
    constexpr int BUCKETS = 10;
    constexpr int DRAWS = 100000;
    std::array<int, BUCKETS> counts{};
    double floatSum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[static_cast<std::size_t>(random.range(0, BUCKETS))];
        floatSum += random.range(0.0f, 1.0f);
    }
    const double expected = static_cast<double>(DRAWS) / BUCKETS;
    double chiSquare = 0;
    for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 33.7);  // 9 degrees of freedom, p = 0.0001
    EXPECT_NEAR(floatSum / DRAWS, 0.5, 0.005);
}

TEST(RandomTest, ChanceOfOneAlwaysHoldsAndOfZeroNever) {
    // The seed whose first unit draw is the top of the closed grid must not make a certain event fail.
    Random random(SEED_FIRST_FLOAT_AT_TOP);
    EXPECT_TRUE(random.chance(1.0));
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(random.chance(1.0));
        ASSERT_FALSE(random.chance(0.0));
    }
}

}  // namespace
}  // namespace engine
