/*
 * Checks the log's helpers against the two places a line can go: stderr, which can be switched
 * off, and the LogCapture objects alive when it is written. The logger, its level and the stderr
 * switch are shared by the whole process, so tests that change them put them back before they end.
 * Captures nest, and each one sees the lines written during its own lifetime, also those from
 * other threads. The last test covers the text form of durations.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LevelCase {
    void (*write)(std::string_view);
    const char* expected;
};

TEST(LogTest, CaptureRecordsLevelAndText) {
    const std::vector<LevelCase> cases = {{logDebug, "[debug] one"},
                                          {logInfo, "[info] one"},
                                          {logWarn, "[warning] one"},
                                          {logError, "[error] one"}};
    for (const auto& c : cases) {
        // A new capture for each level, so exactly one line is expected each time.
        LogCapture capture;
        c.write("one");
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], c.expected);
    }
}

TEST(LogTest, WithStderrOffOnlyLinesWrittenWhileACaptureLivesAreKept) {
    const bool wasToStderr = logToStderr();
    setLogToStderr(false);
    logInfo("nobody listens");
    {
        LogCapture first;
        logDebug("one");
        {
            LogCapture second;
            logWarn("two");
            EXPECT_EQ(second.lines(), std::vector<std::string>{"[warning] two"});
        }
        logError("three");
        // An inner capture does not take lines away from the outer one: "two" is in both.
        EXPECT_EQ(first.lines(), (std::vector<std::string>{"[debug] one", "[warning] two", "[error] three"}));
    }
    logInfo("nobody again");
    // Made after "nobody again" was written, so it must hold "four" alone: earlier lines are not
    // replayed.
    LogCapture later;
    logInfo("four");
    EXPECT_EQ(later.lines(), std::vector<std::string>{"[info] four"});
    setLogToStderr(wasToStderr);
}

TEST(LogTest, LogKeptTellsWhetherAnySinkWouldTakeTheLine) {
    using spdlog::level::level_enum;
    struct Row {
        bool toStderr;
        bool capture;
        level_enum loggerLevel;
        level_enum line;
        bool kept;
    };
    using namespace spdlog::level;
    // A line is kept when it reaches the logger's level and some sink takes it. A capture takes
    // debug lines, while stderr takes info but not debug. So with stderr alone and the logger at
    // debug, info is kept and debug is not; with a capture but the logger at info, debug is
    // dropped before any sink matters.
    const Row rows[] = {
        {false, false, debug, err, false}, {false, false, debug, debug, false},
        {true, false, debug, info, true},  {true, false, debug, debug, false},
        {false, true, debug, debug, true}, {true, true, debug, debug, true},
        {false, true, info, debug, false}, {false, true, info, warn, true},
    };
    const bool wasToStderr = logToStderr();
    for (const Row& row : rows) {
        // Levels print as their spdlog numbers, so the fourth row reads "1 0 1 1": stderr on, no
        // capture, logger at debug, line at debug.
        SCOPED_TRACE(std::to_string(row.toStderr) + " " + std::to_string(row.capture) + " " +
                     std::to_string(row.loggerLevel) + " " + std::to_string(row.line));
        setLogToStderr(row.toStderr);
        logger().set_level(row.loggerLevel);
        // Optional so that a row can go without a capture; it ends with the iteration and cannot
        // count as a sink for the next row.
        std::optional<LogCapture> capture;
        if (row.capture) capture.emplace();
        EXPECT_EQ(logKept(row.line), row.kept);
    }
    // The last row leaves the shared logger at info, which would drop the debug lines other tests
    // expect to capture.
    logger().set_level(spdlog::level::debug);
    setLogToStderr(wasToStderr);
}

TEST(LogTest, FormattedLinesThroughTheSharedLoggerAreCaptured) {
    LogCapture capture;
    logger().warn("plr Position: {0}", 75);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[warning] plr Position: 75"});
    EXPECT_EQ(capture.count("Position"), 1u);
    EXPECT_TRUE(capture.contains("75"));
    EXPECT_FALSE(capture.contains("AFTER"));
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LogTest, CapturesNestAndStopWhenDestroyed) {
    LogCapture outer;
    logInfo("before");
    {
        LogCapture inner;
        logInfo("during");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"[info] during"});
    }
    logInfo("after");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[info] before", "[info] during", "[info] after"}));
}

TEST(LogTest, LinesFromOtherThreadsAreCaptured) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied into the thread, because the loop changes it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) logInfo("thread " + std::to_string(t));
        });
    }
    // Joined before the lines are read, so all 4 x 100 are written by then. Only the totals are
    // checked, as the order between threads is not fixed.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(capture.lines().size(), 400u);
    EXPECT_EQ(capture.count("thread 3"), 100u);
}

TEST(LogTest, StderrCanBeSilencedWhileCapturesKeepRecording) {
    const bool wasOn = logToStderr();
    LogCapture capture;

    setLogToStderr(false);
    testing::internal::CaptureStderr();
    logWarn("quiet line");
    // Reading the captured stderr also ends that capture, so a second one can begin below.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setLogToStderr(true);
    testing::internal::CaptureStderr();
    logWarn("loud line");
    // Searches for the text alone, leaving the rest of the stderr line's format open.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("loud line"), std::string::npos);

    setLogToStderr(wasOn);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[warning] quiet line", "[warning] loud line"}));
}

TEST(LogTest, SecondsReadAsAPersonWritesThem) {
    // At most three decimals, without trailing zeros: 1/3 gives 0.333 and 9.9999 rounds up to 10,
    // while 60 keeps its own zero. -0.0001 rounds to zero and must not show a minus sign.
    const std::pair<double, const char*> cases[] = {{3.0, "3 s"},     {2.5, "2.5 s"},  {0.125, "0.125 s"},
                                                    {60, "60 s"},     {0, "0 s"},      {1.0 / 3, "0.333 s"},
                                                    {-0.0001, "0 s"}, {9.9999, "10 s"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(secondsText(seconds), text) << seconds;
}

}  // namespace
}  // namespace engine
