#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trickfour-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPath = mFolder / "prefs.json";
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogToStderr(true);
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }

    fs::path mFolder;
    fs::path mPath;
};

TEST(MemoryPrefsTest, ReadsGiveTheDefaultForMissingKeysAndForTheOtherKind) {
    MemoryPrefs prefs;
    prefs.setInt("isSoundEnabled", 0);
    prefs.setString("cardBg", "back3");

    EXPECT_EQ(prefs.getInt("isSoundEnabled", 1), 0);
    EXPECT_EQ(prefs.getInt("missing", 1), 1);
    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getInt("cardBg", 5), 5);  // holds a text
    EXPECT_EQ(prefs.getString("cardBg", "back1"), "back3");
    EXPECT_EQ(prefs.getString("gameBg", "pattern6"), "pattern6");
    EXPECT_EQ(prefs.getString("gameBg"), "");
    EXPECT_EQ(prefs.getString("isSoundEnabled", "x"), "x");  // holds an integer
    EXPECT_TRUE(prefs.hasKey("cardBg"));
    EXPECT_FALSE(prefs.hasKey("gameBg"));

    prefs.setString("isSoundEnabled", "on");  // the other kind replaces the value
    EXPECT_EQ(prefs.getInt("isSoundEnabled", 1), 1);
    EXPECT_EQ(prefs.getString("isSoundEnabled"), "on");
}

TEST(MemoryPrefsTest, EveryWriteSaves) {
    MemoryPrefs prefs;
    prefs.setInt("a", 1);
    EXPECT_EQ(prefs.saveCount(), 1u);
    prefs.setString("b", "x");
    EXPECT_EQ(prefs.saveCount(), 2u);
    prefs.deleteKey("a");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.saveCount(), 3u);
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_EQ(prefs.saveCount(), 4u);
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    LogCapture log;
    FilePrefs prefs(mPath);
    EXPECT_FALSE(prefs.hasKey("isSoundEnabled"));
    EXPECT_EQ(prefs.getInt("isSoundEnabled", 1), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(mPath));  // nothing is written until the first write
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    {
        FilePrefs prefs(mPath);
        prefs.setInt("isSoundEnabled", 0);
        prefs.setInt("low", INT_MIN);
        prefs.setInt("high", INT_MAX);
        prefs.setString("cardBg", "back4");
        prefs.setString("name", "Gäst \"7\"\n\\");
        prefs.setString("empty", "");
    }
    FilePrefs reopened(mPath);
    EXPECT_EQ(reopened.getInt("isSoundEnabled", 1), 0);
    EXPECT_EQ(reopened.getInt("low"), INT_MIN);
    EXPECT_EQ(reopened.getInt("high"), INT_MAX);
    EXPECT_EQ(reopened.getString("cardBg", "back1"), "back4");
    EXPECT_EQ(reopened.getString("name"), "Gäst \"7\"\n\\");
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.values().size(), 6u);
}

TEST_F(PrefsTest, EachWriteIsOnDiskAtOnce) {
    FilePrefs writer(mPath);

    writer.setInt("isAppRated", 1);  // no explicit save anywhere in this test
    EXPECT_EQ(FilePrefs(mPath).getInt("isAppRated"), 1);

    writer.setString("gameBg", "pattern2");
    EXPECT_EQ(FilePrefs(mPath).getString("gameBg"), "pattern2");

    writer.deleteKey("isAppRated");
    EXPECT_FALSE(FilePrefs(mPath).hasKey("isAppRated"));

    writer.deleteAll();
    EXPECT_TRUE(FilePrefs(mPath).values().empty());
}

TEST_F(PrefsTest, FirstSaveCreatesTheFolder) {
    const fs::path nested = mFolder / "config" / "trickfour" / "prefs.json";
    FilePrefs prefs(nested);
    prefs.setInt("passDirection", 2);
    EXPECT_EQ(FilePrefs(nested).getInt("passDirection"), 2);
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    FilePrefs prefs(mPath);
    prefs.setString("name", std::string("a\xff") + "b");
    EXPECT_EQ(FilePrefs(mPath).getString("name"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(PrefsTest, AcceptedFileShapes) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {R"({"version": 1, "ints": {"a": 1}, "strings": {"b": "x"}})", 2},
        {R"({})", 0},
        {R"({"ints": {"a": -2147483648}})", 1},
        {R"({"version": 1, "future": [1, 2], "strings": {"b": "x"}})", 1},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        writeFile(mPath, text);
        LogCapture log;
        FilePrefs prefs(mPath);
        EXPECT_EQ(prefs.values().size(), size);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(readFile(mPath), text);
    }
}

TEST_F(PrefsTest, DamagedFileIsSetAsideAndDefaultsAreUsed) {
    const std::vector<std::string> damaged = {
        "",
        "{\"ints\": {\"a\": 1}",
        "[1, 2]",
        "\"prefs\"",
        R"({"ints": []})",
        R"({"strings": "a"})",
        R"({"ints": {"a": "1"}})",
        R"({"ints": {"a": 1.5}})",
        R"({"ints": {"a": true}})",
        R"({"ints": {"a": 2147483648}})",
        R"({"ints": {"a": -2147483649}})",
        R"({"strings": {"a": 3}})",
        R"({"strings": {"a": null}})",
        R"({"ints": {"a": 1}, "strings": {"a": "x"}})",
        "{\"strings\": {\"a\": \"\xff\"}}",
        R"({"version": 9, "future": [1, 2], "strings": {"b": "x"}})",  // another format: not read as this one
        R"({"version": "1", "ints": {"a": 1}})",
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << damaged[i]);
        writeFile(mPath, damaged[i]);
        const fs::path aside = mFolder / ("prefs.json.damaged-" + std::to_string(i + 1));

        LogCapture log;
        FilePrefs prefs(mPath);

        EXPECT_EQ(prefs.getInt("a", 7), 7);
        EXPECT_EQ(prefs.getString("a", "d"), "d");
        EXPECT_FALSE(fs::exists(mPath));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), damaged[i]);  // kept as it was, for a look later
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines()[0];
        EXPECT_EQ(line.rfind("[warning] Preferences file \"" + mPath.string() + "\" is damaged", 0), 0u)
            << line;
        EXPECT_NE(line.find("moved it to \"" + aside.string() + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("using defaults"), std::string::npos) << line;

        prefs.setInt("a", 3);  // the next write makes a sound file again
        EXPECT_EQ(FilePrefs(mPath).getInt("a"), 3);
    }
}

TEST_F(PrefsTest, SaveCutOffBeforeTheRenameLeavesTheOldFileIntact) {
    FilePrefs(mPath).setInt("isSoundEnabled", 1);
    const std::string before = readFile(mPath);

    bool sawNewContentsInTemp = false;
    AtomicWriteHooks cutOff;
    cutOff.beforeRename = [&](const fs::path& temp, const fs::path& target) {
        sawNewContentsInTemp = temp.parent_path() == mFolder && target == mPath &&
                               readFile(temp).find("\"isSoundEnabled\": 0") != std::string::npos;
        return false;
    };
    FilePrefs prefs(mPath, cutOff);
    LogCapture log;
    prefs.setInt("isSoundEnabled", 0);

    EXPECT_TRUE(sawNewContentsInTemp);
    EXPECT_EQ(readFile(mPath), before);
    EXPECT_EQ(FilePrefs(mPath).getInt("isSoundEnabled", -1), 1);
    EXPECT_EQ(prefs.getInt("isSoundEnabled", -1), 0);  // kept in memory for the next save
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(folderEntries(mFolder), std::vector<std::string>{"prefs.json"});  // no temporary left
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].rfind("[error] Saving preferences to \"" + mPath.string() + "\" failed", 0), 0u)
        << log.lines()[0];
}

TEST_F(PrefsTest, ProcessDyingBeforeTheRenameLeavesTheOldFileIntact) {
    FilePrefs(mPath).setString("cardBg", "back2");
    const std::string before = readFile(mPath);

    // A forked child (the default death-test style) shares this test's folder and dies mid-save.
    EXPECT_EXIT(
        {
            AtomicWriteHooks die;
            die.beforeRename = [](const fs::path&, const fs::path&) -> bool { std::_Exit(3); };
            FilePrefs(mPath, die).setString("cardBg", "back5");
        },
        testing::ExitedWithCode(3), "");

    EXPECT_EQ(readFile(mPath), before);
    EXPECT_EQ(folderEntries(mFolder).size(), 2u);  // the dead process's temporary file is left over
    LogCapture log;
    EXPECT_EQ(FilePrefs(mPath).getString("cardBg"), "back2");
    EXPECT_EQ(folderEntries(mFolder),
              std::vector<std::string>{"prefs.json"});  // and the next open removes it
    EXPECT_EQ(log.count("Removed 1 unfinished preference write"), 1u);
    FilePrefs(mPath).setString("cardBg", "back6");
    EXPECT_EQ(FilePrefs(mPath).getString("cardBg"), "back6");
}

TEST_F(PrefsTest, OnlyTemporariesOfThisFileAreRemoved) {
    const std::vector<std::string> kept = {"notes.txt", "other.json.tmp-abcdef", "prefs.json.tmp-abc",
                                           "prefs.json.tmp-abcdefg", "prefs.json.damaged-1"};
    for (const auto& name : kept) writeFile(mFolder / name, "x");
    writeFile(mFolder / "prefs.json.tmp-Qw3rTy", "half a save");
    fs::create_directory(mFolder / "prefs.json.tmp-folder");  // right length, but not a file
    FilePrefs prefs(mPath);
    std::vector<std::string> expected = kept;
    expected.push_back("prefs.json.tmp-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(mFolder), expected);
}

TEST_F(PrefsTest, FailedSaveIsLoggedAndKeepsTheValue) {
    writeFile(mFolder / "not-a-folder", "x");
    const fs::path impossible = mFolder / "not-a-folder" / "prefs.json";
    LogCapture log;
    FilePrefs prefs(impossible);
    prefs.setInt("isAppRated", 1);
    EXPECT_EQ(prefs.getInt("isAppRated"), 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(log.count("[error] Saving preferences to \"" + impossible.string() + "\" failed"), 2u);
}

TEST(PrefsPathTest, ChoosesOverrideThenXdgThenHome) {
    struct Case {
        const char* overridePath;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/tmp/p.json", "/x", "/h", "/tmp/p.json"},
        {nullptr, "/x", "/h", "/x/trickfour/prefs.json"},
        {"", "/x", "/h", "/x/trickfour/prefs.json"},
        {nullptr, "", "/h", "/h/.config/trickfour/prefs.json"},
        {nullptr, "relative/cfg", "/h", "/h/.config/trickfour/prefs.json"},
        {nullptr, nullptr, "/h", "/h/.config/trickfour/prefs.json"},
        {nullptr, nullptr, nullptr, "trickfour-prefs.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolvePrefsPath(c.overridePath, c.xdg, c.home), fs::path(c.expected));
    }
}

TEST(PrefsPathTest, DefaultPathReadsTheEnvironment) {
    const char* old = std::getenv("TRICKFOUR_PREFS");
    const std::string saved = old ? old : "";
    ::setenv("TRICKFOUR_PREFS", "/somewhere/else.json", 1);
    EXPECT_EQ(defaultPrefsPath(), fs::path("/somewhere/else.json"));
    ::unsetenv("TRICKFOUR_PREFS");
    EXPECT_EQ(defaultPrefsPath().filename(), "prefs.json");
    if (old) ::setenv("TRICKFOUR_PREFS", saved.c_str(), 1);
}

TEST_F(PrefsTest, ProcessWideStoreStartsInMemoryAndCanBeReplaced) {
    setPrefs(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(&prefs()), nullptr);
    prefs().setInt("resume", 1);
    EXPECT_EQ(prefs().getInt("resume"), 1);

    setPrefs(std::make_unique<FilePrefs>(mPath));
    EXPECT_FALSE(prefs().hasKey("resume"));
    prefs().setInt("resume", 0);
    EXPECT_EQ(FilePrefs(mPath).getInt("resume", -1), 0);

    setPrefs(nullptr);
    EXPECT_FALSE(prefs().hasKey("resume"));
}

}  // namespace
}  // namespace engine
