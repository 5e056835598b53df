/*
 * Checks how the front end's three web addresses are read from JSON text, from a file and from the
 * path that names the file. Parsing and loading return a usable settings object even on bad input:
 * a value that fails its check is replaced by its default and the log says why. The helpers keep
 * the log off stderr and give a test its own folder, undoing both in their destructors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/log/log.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/settings.h"

using game::FrontEndSettings;

namespace {

// Tied to scope, so stderr logging comes back even when an assertion leaves the test early.
struct Quiet {
    Quiet() { engine::setLogToStderr(false); }
    ~Quiet() { engine::setLogToStderr(true); }
};

// The defaults as strings, ready for the expected columns of the case table.
const std::string RATE = FrontEndSettings::DEFAULT_RATE_US_URL;
const std::string PEMBERFOLD = FrontEndSettings::DEFAULT_PEMBERFOLD_URL;
const std::string TARNWICK = FrontEndSettings::DEFAULT_TARNWICK_URL;

// A folder of its own under the system's temporary folder, removed afterwards.
struct TempFolder {
    TempFolder() {
        // The test's name is part of the folder name, which keeps tests of one run out of each
        // other's files.
        path = std::filesystem::temp_directory_path() /
               ("trickfour-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an interrupted run would otherwise bring its old files into this
        // one.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned. Binary mode writes the bytes unchanged.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    std::filesystem::path path;
};

}  // namespace

TEST(FrontEndSettings, EachValueIsCheckedOnItsOwnAndBadOnesFallBackToTheDefault) {
    struct Case {
        const char* name;
        std::string json;
        std::string rate, pemberfold, tarnwick;
        const char* logged;  // a fragment of the line that explains the fallback, or ""
    };
    // One bad value does not spoil the others: with just PEMBERFOLD_URL present, that address is
    // kept and the other two fall back. Text that is no JSON object has nothing to keep, so all
    // three become defaults. The binary case passes its length of 4, because the zero byte inside
    // would otherwise end the string early.
    const Case cases[] = {
        {"all three good",
         R"({"RATE_US_URL":"https://a.example.org/r","PEMBERFOLD_URL":"http://p.example.org","TARNWICK_URL":"https://t.example.org/x?y=1"})",
         "https://a.example.org/r", "http://p.example.org", "https://t.example.org/x?y=1", ""},
        {"missing keys", R"({"PEMBERFOLD_URL":"https://p.example.org"})", RATE, "https://p.example.org",
         TARNWICK, "no \"RATE_US_URL\""},
        {"not a text", R"({"RATE_US_URL":42,"TARNWICK_URL":null})", RATE, PEMBERFOLD, TARNWICK,
         "is not a text"},
        {"not a web address", R"({"RATE_US_URL":"file:///etc/passwd"})", RATE, PEMBERFOLD, TARNWICK,
         "not an http or https address"},
        {"a command in disguise", R"({"TARNWICK_URL":"https://x.example.org/; rm -rf ~"})", RATE, PEMBERFOLD,
         TARNWICK, "not an http or https address"},
        {"a scheme alone", R"({"PEMBERFOLD_URL":"https://"})", RATE, PEMBERFOLD, TARNWICK,
         "not an http or https address"},
        {"damaged JSON", R"({"RATE_US_URL":"https://a.example.org")", RATE, PEMBERFOLD, TARNWICK,
         "is not a JSON object"},
        {"not an object", R"(["https://a.example.org"])", RATE, PEMBERFOLD, TARNWICK, "is not a JSON object"},
        {"empty text", "", RATE, PEMBERFOLD, TARNWICK, "is not a JSON object"},
        {"binary noise", std::string("\xff\xfe\x00{", 4), RATE, PEMBERFOLD, TARNWICK, "is not a JSON object"},
    };
    Quiet quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a message from an earlier row cannot satisfy this one.
        engine::LogCapture log;
        FrontEndSettings s = game::parseFrontEndSettings(c.json, "test settings");
        EXPECT_EQ(s.RATE_US_URL, c.rate);
        EXPECT_EQ(s.PEMBERFOLD_URL, c.pemberfold);
        EXPECT_EQ(s.TARNWICK_URL, c.tarnwick);
        // An empty fragment means the log is not examined; it does not assert that nothing was
        // logged.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            // The label given to the parser must appear in the log, so that a reader can tell
            // which settings were meant.
            EXPECT_TRUE(log.contains("test settings"));
        }
    }
}

TEST(FrontEndSettings, FileMissingDamagedOrGood) {
    Quiet quiet;
    TempFolder dir;
    {
        engine::LogCapture log;
        FrontEndSettings s = game::loadFrontEndSettings(dir.path / "absent.json");
        EXPECT_EQ(s.RATE_US_URL, RATE);
        EXPECT_TRUE(log.contains("No settings file"));
    }
    {
        engine::LogCapture log;
        FrontEndSettings s = game::loadFrontEndSettings(dir.write("bad.json", "{\"RATE_US_URL\": "));
        EXPECT_EQ(s.RATE_US_URL, RATE);
        EXPECT_TRUE(log.contains("is not a JSON object"));
    }
    {
        engine::LogCapture log;
        // The path exists but cannot be read as settings text; the fallback is checked here, not
        // the message.
        FrontEndSettings s = game::loadFrontEndSettings(dir.path);  // a folder, not a file
        EXPECT_EQ(s.TARNWICK_URL, TARNWICK);
    }
    FrontEndSettings s =
        game::loadFrontEndSettings(dir.write("good.json", R"({"RATE_US_URL":"https://r.example.org"})"));
    EXPECT_EQ(s.RATE_US_URL, "https://r.example.org");
    EXPECT_EQ(s.PEMBERFOLD_URL, PEMBERFOLD);
}

TEST(FrontEndSettings, PathFromTheEnvironmentElseBesideThePreferenceFile) {
    TempFolder dir;
    const char* old = std::getenv("TRICKFOUR_SETTINGS");
    // Copied because the pointer from getenv may become invalid once the variable is changed.
    const std::string saved = old ? old : "";
    ::setenv("TRICKFOUR_SETTINGS", (dir.path / "mine.json").c_str(), 1);
    EXPECT_EQ(game::frontEndSettingsPath(), dir.path / "mine.json");
    ::unsetenv("TRICKFOUR_SETTINGS");
    // With the variable unset, the path is derived from the current preference store: prefs.json
    // leads to settings.json in the same folder.
    engine::setPrefs(std::make_unique<engine::FilePrefs>(dir.path / "prefs.json"));
    EXPECT_EQ(game::frontEndSettingsPath(), dir.path / "settings.json");
    // Detaches the store before its folder is removed at the end of the test.
    engine::setPrefs(nullptr);
    // If the variable was not set at the start, it stays unset.
    if (old) ::setenv("TRICKFOUR_SETTINGS", saved.c_str(), 1);
}
