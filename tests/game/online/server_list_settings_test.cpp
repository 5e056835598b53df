// The game's room servers: one address or a list tried in turn, from the settings file or --server.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "game/online/online_settings.h"

namespace {

using Address = game::OnlineSettings::Address;

TEST(ServerListSettings, AListNamesTheFirstServerAndTriesTheRestInTurn) {
    struct Case {
        const char* json;
        std::string host;
        std::uint16_t port;
        // Compared as a whole, so the order of the addresses counts as well as their number.
        std::vector<Address> alternatives;
    };
    // A bracketed host loses its brackets, so "[::1]:3" gives host "::1" and port 3.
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
    // Starts with two alternatives, b:2 and c:3, so that replacing only the first address would
    // leave them behind and fail the last check.
    game::OnlineSettings s = game::parseOnlineSettings(R"({"SERVER_ADDRESS": "a:1,b:2,c:3"})", "test");
    game::useServers(s, game::parseServerList("x:9"));
    EXPECT_EQ(s.host, "x");
    EXPECT_EQ(s.port, 9);
    EXPECT_TRUE(s.alternatives.empty());
}

}  // namespace

TEST(CommaList, EveryItemInOrderOrNothingWhenAnyItemIsNotOne) {
    // Items here: one digit.
    auto digit = [](std::string_view item) {
        // The size is tested first because an empty item has no item[0] to read; it also refuses
        // "12" instead of taking its first digit.
        return item.size() == 1 && item[0] >= '0' && item[0] <= '9' ? std::optional<int>(item[0] - '0')
                                                                    : std::nullopt;
    };
    struct Case {
        const char* text;
        // An empty list stands for refusal: "1,x,2" must give nothing, not {1}.
        std::vector<int> items;
    };
    const Case cases[] = {
        {"7", {7}},   {"5,4,3,4", {5, 4, 3, 4}},
        {"", {}},     {",", {}},
        {"1,", {}},   {",1", {}},
        {"1,,2", {}}, {"1,x,2", {}},
        {"12,3", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(game::parseCommaList<int>(c.text, digit), c.items) << c.text;
}
