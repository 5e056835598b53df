#include "engine/platform/platform.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/url_check.h"
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr auto GENEROUS_TIMEOUT = std::chrono::seconds(60);

TEST(UrlCheckTest, OnlyWebAddressesWithAHostAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/about?x=1#top", true},
        {"HTTPS://Example.com/", true},
        {"Http://example.com", true},
        {"https://user@example.com:8443/p", true},
        {"http://[::1]:8080/", true},
        {"https://example.com/?q=$(id);`id`'", true},  // harmless: no shell ever sees it
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"https:example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=x", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\r\nX: y", false},
        {"https://exa\tmple.com", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"-https://example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.openable) << printableUrl(c.url);
    }
}

TEST(UrlCheckTest, PrintableUrlEscapesWhatCouldForgeALogLine) {
    EXPECT_EQ(printableUrl("https://a.b/\n[error] x\"y"), "\"https://a.b/\\x0A[error] x\\x22y\"");
    EXPECT_EQ(printableUrl(std::string(300, 'a')), "\"" + std::string(200, 'a') + "...\"");
}

TEST(HeadlessPlatformTest, ValuesAreSettableAndTheSafeAreaFollowsTheScreen) {
    HeadlessPlatform platform;
    EXPECT_EQ(platform.screenWidth(), HeadlessPlatform::DEFAULT_WIDTH);
    EXPECT_EQ(platform.screenHeight(), HeadlessPlatform::DEFAULT_HEIGHT);
    EXPECT_EQ(platform.dpi(), HeadlessPlatform::DEFAULT_DPI);

    platform.setScreenSize(1080, 2340);
    platform.setDpi(440);
    platform.setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(platform.safeArea(), (ScreenRect{0, 0, 1080, 2340}));
    platform.setSafeArea({0, 80, 1080, 2180});
    EXPECT_EQ(platform.safeArea(), (ScreenRect{0, 80, 1080, 2180}));
    platform.clearSafeArea();
    EXPECT_EQ(platform.safeArea(), (ScreenRect{0, 0, 1080, 2340}));
    EXPECT_EQ(platform.dpi(), 440.0f);
    EXPECT_EQ(platform.orientation(), ScreenOrientation::Portrait);
}

TEST(HeadlessPlatformTest, OpenUrlPassesWebAddressesAndRefusesTheRest) {
    HeadlessPlatform platform;
    LogCapture log;
    EXPECT_TRUE(platform.openUrl("https://example.com/store"));
    EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform.openUrl("javascript:alert(1)"));
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.com/store"});
    EXPECT_EQ(log.count("[warning] Refused to open address \"file:///etc/passwd\""), 1u);
    EXPECT_EQ(log.count("[warning] Refused to open address \"javascript:alert(1)\""), 1u);
}

TEST(HeadlessPlatformTest, FailedLaunchIsReportedAndLogged) {
    HeadlessPlatform platform;
    platform.setLaunchSucceeds(false);
    LogCapture log;
    EXPECT_FALSE(platform.openUrl("https://example.com/"));
    EXPECT_TRUE(platform.openedUrls().empty());
    EXPECT_EQ(log.count("[error] Could not open address \"https://example.com/\""), 1u);
}

TEST(HeadlessPlatformTest, QuitAndPausedAreRecorded) {
    HeadlessPlatform platform;
    EXPECT_FALSE(platform.isQuitRequested());
    platform.quit();
    EXPECT_TRUE(platform.isQuitRequested());
    EXPECT_FALSE(platform.isPaused());
    platform.setPaused(true);
    EXPECT_TRUE(platform.isPaused());
}

TEST(PlatformTest, ProcessWidePlatformIsHeadlessUntilReplaced) {
    setPlatform(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&platform()), nullptr);
    auto custom = std::make_unique<HeadlessPlatform>();
    custom->setScreenSize(800, 600);
    setPlatform(std::move(custom));
    EXPECT_EQ(platform().screenWidth(), 800);
    platform().quit();
    setPlatform(nullptr);
    EXPECT_FALSE(platform().isQuitRequested());
    EXPECT_EQ(platform().screenWidth(), HeadlessPlatform::DEFAULT_WIDTH);
}

// A stand-in opener program in a fresh folder that records its arguments, one per line.
class UrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trickfour-opener-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }

    fs::path makeOpener(int exitStatus) {
        const fs::path script = mFolder / "opener";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "cd '" << mFolder.string() << "'\n"
                              << "printf '%s\\n' \"$#\" \"$@\" > args\n"
                              << "exit " << exitStatus << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // Runs the opener and waits (with a generous bound) until its child has been reaped.
    std::optional<int> openAndWait(const std::string& url, const fs::path& program) {
        auto exited = std::make_shared<std::promise<int>>();
        std::future<int> status = exited->get_future();
        if (!spawnUrlOpener(url, program.string(), [exited](int s) { exited->set_value(s); }))
            return std::nullopt;
        if (status.wait_for(GENEROUS_TIMEOUT) != std::future_status::ready) return -1000;
        return status.get();
    }

    std::string recordedArgs() const {
        std::ifstream in(mFolder / "args");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    }

    fs::path mFolder;
};

TEST_F(UrlOpenerTest, AddressReachesTheOpenerAsOneUninterpretedArgument) {
    // Were a shell involved, either substitution would create its file (no spaces: those are refused).
    const std::string pwned = (mFolder / "pwned").string();
    const std::string url =
        "https://example.com/?q=$(touch${IFS}" + pwned + ");`touch${IFS}" + pwned + "2`&x='1'|cat";
    EXPECT_EQ(openAndWait(url, makeOpener(0)), 0);
    EXPECT_EQ(recordedArgs(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_FALSE(fs::exists(pwned + "2"));
}

TEST_F(UrlOpenerTest, NonZeroExitIsReportedAndLogged) {
    LogCapture log;
    const fs::path opener = makeOpener(3);
    EXPECT_EQ(openAndWait("https://example.com/", opener), 3);
    EXPECT_EQ(log.count("\"" + opener.string() + "\" ended with status 3"), 1u);
}

TEST_F(UrlOpenerTest, WithNoBrowserTheOpenersOwnOutputStaysOutAndOneLineSaysWhat) {
    // An opener that, like a desktop's opener without a browser, prints a screenful and fails.
    const fs::path opener = mFolder / "noisy-opener";
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do\n"
                          << "  echo \"opener noise $i\" >&2; echo \"opener chatter $i\"\n"
                          << "done\n"
                          << "exit 3\n";
    fs::permissions(opener, fs::perms::owner_all);
    // Our own stderr and stdout, caught in files for the length of the call.
    const fs::path caught = mFolder / "caught";
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedErr = ::dup(STDERR_FILENO), savedOut = ::dup(STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::dup2(file, STDOUT_FILENO);
    LogCapture log;
    const std::optional<int> status = openAndWait("https://example.com/a", opener);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedErr, STDERR_FILENO);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedErr);
    ::close(savedOut);
    ::close(file);
    EXPECT_EQ(status, 3);
    std::ifstream in(caught);
    const std::string output(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    EXPECT_EQ(output.find("opener noise"), std::string::npos) << output;
    EXPECT_EQ(output.find("opener chatter"), std::string::npos) << output;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[warning] Could not open \"https://example.com/a\""), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("web browser"), std::string::npos) << log.lines()[0];
}

TEST_F(UrlOpenerTest, RefusedAddressStartsNothing) {
    LogCapture log;
    EXPECT_EQ(openAndWait("file:///etc/passwd", makeOpener(0)), std::nullopt);
    EXPECT_FALSE(fs::exists(mFolder / "args"));
    EXPECT_EQ(log.count("[warning] Refused to open address \"file:///etc/passwd\""), 1u);
}

TEST_F(UrlOpenerTest, MissingOpenerProgramIsLogged) {
    LogCapture log;
    const fs::path missing = mFolder / "no-such-opener";
    EXPECT_EQ(openAndWait("https://example.com/", missing), std::nullopt);
    EXPECT_EQ(log.count("[error] Could not start \"" + missing.string() + "\""), 1u);
}

}  // namespace
}  // namespace engine
