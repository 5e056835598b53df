// The game's room servers: one address or a list tried in turn, from the settings file or --server.
#include <gtest/gtest.h>

#include "game/online/online_settings.h"

namespace {

using Address = game::OnlineSettings::Address;

TEST(ServerListSettings, AListNamesTheFirstServerAndTriesTheRestInTurn) {
    struct Case {
        const char* json;
        std::string host;
        std::uint16_t port;
        std::vector<Address> alternatives;
    };
    const std::vector<Case> cases = {
        {R"({"SERVER_ADDRESS": "a.example:7450"})", "a.example", 7450, {}},
        {R"({"SERVER_ADDRESS": "a:1,b:2,[::1]:3"})", "a", 1, {{"b", 2}, {"::1", 3}}},
        // Any bad entry: the whole value is refused and the default kept.
        {R"({"SERVER_ADDRESS": "a:1,,b:2"})", "127.0.0.1", 7450, {}},
        {R"({"SERVER_ADDRESS": "a:1,b"})", "127.0.0.1", 7450, {}},
        {R"({"SERVER_ADDRESS": ["a:1"]})", "127.0.0.1", 7450, {}},
    };
    for (const auto& c : cases) {
        const game::OnlineSettings s = game::parseOnlineSettings(c.json, "test");
        EXPECT_EQ(s.host, c.host) << c.json;
        EXPECT_EQ(s.port, c.port) << c.json;
        EXPECT_EQ(s.alternatives, c.alternatives) << c.json;
    }
}

TEST(ServerListSettings, TheFlagsListReplacesTheFilesWhole) {
    game::OnlineSettings s = game::parseOnlineSettings(R"({"SERVER_ADDRESS": "a:1,b:2,c:3"})", "test");
    game::useServers(s, game::parseServerList("x:9"));
    EXPECT_EQ(s.host, "x");
    EXPECT_EQ(s.port, 9);
    EXPECT_TRUE(s.alternatives.empty());
}

}  // namespace
