#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "game/ads/ads_settings.h"
#include "game/frontend/front_fixture.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/settings_panel.h"
#include "game/frontend/title_controller.h"
#include "game/online/online_settings.h"

using game::SettingsPanel;
using game::testing::FrontFixture;

namespace {

struct Settings : FrontFixture {
    explicit Settings(engine::PrefsValues stored = {}) : FrontFixture("TitleScene", std::move(stored)) {
        panel = world.findIncludingInactive(SettingsPanel::OBJECT_NAME);
        click("Settings");
        step();
    }
    std::string caption(const char* button) {
        return panel->findDescendant(button)->findChild("caption")->getComponent<engine::Label>()->text();
    }
    std::string text(const char* label) {
        return panel->findDescendant(label)->getComponent<engine::Label>()->text();
    }
    void press(const char* button) { clickIn(SettingsPanel::OBJECT_NAME, button); }
    engine::TextField& field(const char* name) {
        return *panel->findDescendant(name)->getComponent<engine::TextField>();
    }
    engine::GameObject* panel = nullptr;
};

}  // namespace

// Each control stores its preference at once (the existing keys where there are ones) and shows the
// value it stored; the title screen's own controls follow.
TEST(SettingsPanel, EachControlStoresItsPreferenceAtOnceAndShowsIt) {
    struct Row {
        const char* button;
        std::function<std::string()> stored;
        std::string before, after;
        std::string captionBefore, captionAfter;
    };
    const Row rows[] = {
        {"Sound", [] { return std::to_string(engine::prefs().getInt("isSoundEnabled", 1)); }, "1", "0", "On",
         "Off"},
        {"CardBack", [] { return engine::prefs().getString("cardBg", "back1"); }, "back1", "back2", "1 of 7",
         "2 of 7"},
        {"Table", [] { return engine::prefs().getString("gameBg", "pattern6"); }, "pattern6", "pattern1",
         "6 of 6", "1 of 6"},
        {"BotLevel", [] { return engine::prefs().getString("botLevel", "classic"); }, "classic", "steady",
         "Classic", "Steady"},
        {"Ads", [] { return std::to_string(engine::prefs().getInt("useAds", 1)); }, "1", "0", "On", "Off"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Settings s;
        ASSERT_TRUE(s.panel->activeSelf());
        EXPECT_EQ(row.stored(), row.before);
        EXPECT_EQ(s.caption(row.button), row.captionBefore);
        s.press(row.button);
        EXPECT_EQ(row.stored(), row.after);
        EXPECT_EQ(s.caption(row.button), row.captionAfter);
    }
    Settings s;
    s.press("BotLevel");
    EXPECT_EQ(s.world.find("BotLevel")->findChild("caption")->getComponent<engine::Label>()->text(),
              "Bots: Steady");
    s.press("Sound");
    EXPECT_TRUE(s.component<game::TitleScene>("TitleScene")->mSoundToggle->value())
        << "the title shows it muted";

    // The volume: the steps and the slider store it and set the engine's master volume.
    s.press("VolumeDown");
    s.press("VolumeDown");
    EXPECT_EQ(engine::prefs().getInt("soundVolume", -1), 80);
    EXPECT_FLOAT_EQ(engine::masterVolume(), 0.8f);
    EXPECT_EQ(s.text("volumeValue"), "80 %");
    s.panel->findDescendant("VolumeSlider")->getComponent<engine::Slider>()->setValue(0.3f);
    EXPECT_EQ(engine::prefs().getInt("soundVolume", -1), 30);
    for (int i = 0; i < 12; ++i) s.press("VolumeUp");
    EXPECT_EQ(engine::prefs().getInt("soundVolume", -1), 100) << "never beyond 100";
    engine::setMasterVolume(1.0f);
}

// A server text that is no server list is not stored and the page says why; a good one, or an empty
// one (the default server), is stored and the message goes. Damaged stored values fall back to their
// defaults with one log line each.
TEST(SettingsPanel, BadInputIsRefusedWithAMessageAndDamagedValuesFallBackWithOneLine) {
    Settings s;
    engine::TextField& server = s.field("ServerField");
    for (const char* bad : {"localhost", "host:0", "host:99999", "a b:7450", "host:port"}) {
        SCOPED_TRACE(bad);
        server.setText(bad);
        EXPECT_EQ(s.text("serverProblem"), game::SERVER_ADDRESS_PROBLEM);
        EXPECT_EQ(engine::prefs().getString(game::PREF_KEY_SERVER_ADDRESS, "unset"), "unset");
    }
    server.setText("10.0.0.5:7450,10.0.0.6:7451");
    EXPECT_EQ(s.text("serverProblem"), "");
    EXPECT_EQ(engine::prefs().getString(game::PREF_KEY_SERVER_ADDRESS, ""), "10.0.0.5:7450,10.0.0.6:7451");
    ASSERT_EQ(game::storedServers().size(), 2u);
    EXPECT_EQ(game::storedServers()[1].port, 7451);
    server.setText("");
    EXPECT_EQ(engine::prefs().getString(game::PREF_KEY_SERVER_ADDRESS, "unset"), "");
    EXPECT_TRUE(game::storedServers().empty());

    engine::LogCapture log;
    Settings damaged(
        {{"soundVolume", 250}, {"useAds", 7}, {game::PREF_KEY_SERVER_ADDRESS, std::string("nowhere")}});
    EXPECT_EQ(damaged.text("volumeValue"), "100 %");
    EXPECT_EQ(damaged.caption("Ads"), "On");
    EXPECT_TRUE(game::storedServers().empty());
    EXPECT_TRUE(game::storedServers().empty());
    EXPECT_EQ(log.count("\"soundVolume\" is 250"), 1u);
    EXPECT_EQ(log.count("\"useAds\" is 7"), 1u);
    EXPECT_EQ(log.count("\"serverAddress\" is not HOST:PORT"), 1u);
}

// From the keyboard: Tab walks the page's controls (the text fields among them), Enter presses the
// focused one, and the back key closes the page before anything else on the title screen.
TEST(SettingsPanel, TheKeyboardReachesEveryControlAndTheBackKeyClosesThePage) {
    Settings s;
    engine::FocusGroup& group = *s.panel->getComponent<engine::FocusGroup>();
    std::vector<std::string> names;
    for (engine::GameObject* c : group.controls()) names.push_back(c->name());
    for (const char* control : {"Sound", "VolumeDown", "VolumeUp", "CardBack", "Table", "BotLevel", "Ads",
                                "NameField", "ServerField", "Close"})
        EXPECT_NE(std::find(names.begin(), names.end(), control), names.end()) << control;
    auto tabThenEnter = [&](const char* from) {
        group.focus(s.panel->findDescendant(from));
        s.world.input().pushKey(engine::Key::Tab);
        s.step();
        s.world.input().pushKey(engine::Key::Enter);
        s.step();
    };
    tabThenEnter("Sound");  // the next in reading order: the bots' level, on the same row
    EXPECT_EQ(engine::prefs().getString("botLevel", "classic"), "steady");
    tabThenEnter("Table");  // then the server field: Enter starts typing in it
    EXPECT_TRUE(s.field("ServerField").focused());
    s.field("ServerField").blur();
    s.backKey();
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_FALSE(s.component<game::TitleScene>("TitleScene")->mQuitDialog->isShowing());
}
