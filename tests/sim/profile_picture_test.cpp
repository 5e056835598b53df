// A profile call that carries a picture address, over the hub: the picture comes from a loopback
// server through the real downloader and ends on the sender's seat on every other device; a failure
// keeps the avatar; a picture still on its way when a newer profile call comes, or when the scene
// ends, is dropped.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "apps/trickfour-sim/online_room.h"
#include "backends/download/curl_picture_downloader.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/platform/picture_download.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/match/game_play_script.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_settings.h"
#include "loopback_http.h"
#include "test_pictures.h"

namespace net = trickfour::net;
using namespace std::chrono_literals;

namespace {

// Passes every request on (to the real downloader, or to none) and keeps the transfers, so the test
// can wait for them without stepping any clock.
struct WatchedDownloads : engine::PictureDownloader {
    std::shared_ptr<engine::PictureDownloader> real;
    std::vector<std::shared_ptr<engine::PictureTransfer>> transfers;
    std::vector<std::string> urls;
    void start(const std::string& url, const engine::PictureLimits& limits,
               std::shared_ptr<engine::PictureTransfer> transfer) override {
        urls.push_back(url);
        transfers.push_back(transfer);
        if (real) real->start(url, limits, std::move(transfer));
    }
    bool allFinished(std::chrono::milliseconds bound) const {
        for (const auto& t : transfers)
            if (!t->waitFinished(bound)) return false;
        return true;
    }
};

class ProfilePicture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) ::unsetenv(v);
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
        server.serve("/me.png", {200, "image/png", test_http::pngBytes(6, 5)});
        server.serve("/page.html", {200, "text/html", "<html>no picture</html>"});
        engine::PictureLimits limits;
        limits.timeoutSeconds = 5;
        limits.maxSide = 64;
        limits.allowLocalAddresses = true;  // the test server is on loopback
        game::setProfilePictureLimits(limits);
        engine::setPictureDownloader(watched);
        sim::GroupSettings s;
        s.devices = 4;
        s.latencySeconds = 0.05;
        s.fastHuman = true;
        s.seed = 7;
        group = std::make_unique<sim::DeviceGroup>(s);
        group->startGame();
        ASSERT_TRUE(group->runUntil(
            [&] {
                return group->everyDevice(
                    [](sim::Device& d) { return d.online() && d.online()->turnSeat() >= 0; });
            },
            120));
    }
    void TearDown() override {
        group.reset();
        engine::setPictureDownloader(nullptr);
        game::setProfilePictureLimits({});
    }
    // Device `from` (not the owner) tells the room it has a picture at `url`.
    void sendPictureProfile(int from, const std::string& url, const std::string& name = "Pic_Person") {
        game::OnlineMatch& sender = *group->device(from).online();
        const game::MemberNumber self = sender.localMember();
        sender.client().sendToAll(
            "onUpdatePlayerProfile",
            {game::ObjectToByteArray(game::SerializedPlayer{self}), std::int32_t{3}, false, url, name});
    }
    sim::Device& device(int i) { return group->device(i); }
    // The sprite and name label of `member`'s seat as device i shows it.
    engine::Sprite* profileSprite(int i, game::MemberNumber member) {
        const int seat = device(i).online()->seatOfMember(member);
        game::Player* p = device(i).controller()->onlineSeat(seat);
        engine::GameObject* profile = p ? device(i).controller()->seatView(*p).profile : nullptr;
        return profile ? profile->getComponent<engine::Sprite>() : nullptr;
    }
    std::string profileName(int i, game::MemberNumber member) {
        const int seat = device(i).online()->seatOfMember(member);
        game::GamePlayScript* c = device(i).controller();
        engine::GameObject* label = c->seatView(*c->onlineSeat(seat)).profile->findChild("name");
        return label->getComponent<engine::Label>()->text();
    }

    test_http::LoopbackHttpServer server;
    std::shared_ptr<WatchedDownloads> watched = std::make_shared<WatchedDownloads>();
    std::unique_ptr<sim::DeviceGroup> group;
};

TEST_F(ProfilePicture, APictureAddressEndsWithThePictureOnThatSeatOfEveryOtherDevice) {
    watched->real = std::make_shared<backends::download::CurlPictureDownloader>();
    const game::MemberNumber member = device(1).online()->localMember();
    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i) before.push_back(profileSprite(i, member)->pictureName());
    ASSERT_TRUE(before[0].starts_with("Avatars/"));

    sendPictureProfile(1, server.url("/me.png"));
    group->runFor(0.2);  // the call reaches the other three
    ASSERT_EQ(watched->transfers.size(), 3u);
    for (int i : {0, 2, 3}) EXPECT_EQ(profileName(i, member), "Pic_Person");
    ASSERT_TRUE(watched->allFinished(20s));
    group->runFor(0.1);  // the next frame takes the results

    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        const engine::Picture& shown = profileSprite(i, member)->picture();
        EXPECT_TRUE(shown.path.starts_with("Downloaded/")) << shown.path;
        EXPECT_EQ(shown.width, 6);
        EXPECT_EQ(shown.height, 5);
        ASSERT_TRUE(shown.pixels);
        EXPECT_EQ((*shown.pixels)[(1 * 6 + 2) * 4 + 0], 80);  // pixel (2, 1) of the served picture
        // The other seats keep their avatars.
        for (int s = 0; s < 4; ++s) {
            if (device(i).online()->memberOfSeat(s) == member) continue;
            game::GamePlayScript* c = device(i).controller();
            const auto* other = c->seatView(*c->onlineSeat(s)).profile->getComponent<engine::Sprite>();
            EXPECT_TRUE(other->pictureName().starts_with("Avatars/")) << other->pictureName();
        }
    }
    // The sender's own device shows what it showed (it sent the call through the client directly).
    EXPECT_EQ(profileSprite(1, member)->pictureName(), before[1]);
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device(i).failure(), "");
}

TEST_F(ProfilePicture, ThePictureStaysOnTheSeatAfterItsMemberLeavesAndBotsTakeOver) {
    watched->real = std::make_shared<backends::download::CurlPictureDownloader>();
    const game::MemberNumber member = device(1).online()->localMember();
    sendPictureProfile(1, server.url("/me.png"));
    group->runFor(0.2);
    ASSERT_TRUE(watched->allFinished(20s));
    group->runFor(0.1);
    std::vector<int> seats;
    for (int i : {0, 2, 3}) seats.push_back(device(i).online()->seatOfMember(member));
    group->leave(1);
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    for (std::size_t k = 0; k < 3; ++k) {
        const int i = std::array{0, 2, 3}[k];
        SCOPED_TRACE(i);
        game::GamePlayScript* c = device(i).controller();
        EXPECT_EQ(c->gameType(), game::GamePlayScript::GAME_BOTS);
        // The bot in that seat carries the person's name and picture.
        const game::Player* bot = c->seat(seats[k]);
        ASSERT_TRUE(bot && c->seatView(*bot).profile);
        const engine::Picture& shown = c->seatView(*bot).profile->getComponent<engine::Sprite>()->picture();
        EXPECT_TRUE(shown.path.starts_with("Downloaded/")) << shown.path;
        EXPECT_EQ(bot->mName, "Pic_Person");
    }
}

TEST_F(ProfilePicture, AFailedDownloadKeepsTheAvatarAndLogsOnlyTheSchemeAndHost) {
    watched->real = std::make_shared<backends::download::CurlPictureDownloader>();
    const game::MemberNumber member = device(2).online()->localMember();
    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i) before.push_back(profileSprite(i, member)->pictureName());
    engine::LogCapture log;
    engine::setLogToStderr(false);
    sendPictureProfile(2, server.url("/page.html?token=s3cret"));
    group->runFor(0.2);
    ASSERT_EQ(watched->transfers.size(), 3u);
    ASSERT_TRUE(watched->allFinished(20s));
    group->runFor(0.1);
    engine::setLogToStderr(true);
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profileSprite(i, member)->pictureName(), before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(profileName(i, member), "Pic_Person");
    }
    const std::string origin = "\"http://127.0.0.1:" + std::to_string(server.port()) + "\"";
    EXPECT_EQ(log.count("the profile picture of member " + std::to_string(member) + " from " + origin +
                        " is not shown (not a PNG or JPEG picture); its avatar stays"),
              3u);
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_FALSE(log.contains("page.html"));
}

TEST_F(ProfilePicture, AReceivedNameThatIsNoNameShowsAsAGuestNameOnEveryOtherDevice) {
    const game::MemberNumber member = device(1).online()->localMember();
    const std::string guest = "Guest_" + std::to_string(member % 100);
    for (const std::string& bad : {std::string("\xE2\x80\xAE") + "evil", std::string("Ann\nLee"),
                                   std::string(1000, 'x'), std::string("\xFF\xFE"), std::string()}) {
        sendPictureProfile(1, "", bad);
        group->runFor(0.2);
        for (int i : {0, 2, 3}) EXPECT_EQ(profileName(i, member), guest) << i;
    }
    sendPictureProfile(1, "", "  Zo\xC3\xAB  ");
    group->runFor(0.2);
    for (int i : {0, 2, 3}) EXPECT_EQ(profileName(i, member), "Zo\xC3\xAB") << i;
}

TEST_F(ProfilePicture, AnAddressThatIsNotHttpIsNeverFetched) {
    watched->real = std::make_shared<backends::download::CurlPictureDownloader>();
    const game::MemberNumber member = device(1).online()->localMember();
    const std::string before = profileSprite(0, member)->pictureName();
    sendPictureProfile(1, "file:///etc/passwd");
    sendPictureProfile(1, "ftp://127.0.0.1:" + std::to_string(server.port()) + "/me.png");
    group->runFor(0.3);
    EXPECT_TRUE(watched->transfers.empty());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(profileSprite(0, member)->pictureName(), before);
}

TEST_F(ProfilePicture, ANewerProfileCallOrTheSceneEndDropsAPictureOnItsWay) {
    // No real downloader: the test finishes the transfers itself, after the asker has gone.
    const game::MemberNumber member = device(1).online()->localMember();
    sendPictureProfile(1, "http://pictures.test/a.png");
    group->runFor(0.2);
    ASSERT_EQ(watched->transfers.size(), 3u);
    // Then a guest profile: that is the one shown, and the first picture is not waited for any more.
    game::OnlineMatch& sender = *device(1).online();
    sender.client().sendToAll("onUpdatePlayerProfile",
                              {game::ObjectToByteArray(game::SerializedPlayer{member}), std::int32_t{12},
                               true, std::string(), std::string("Guest_5")});
    group->runFor(0.2);
    for (std::size_t t = 0; t < 3; ++t) {  // the first picture arrives late on every device
        EXPECT_TRUE(watched->transfers[t]->cancelled());
        watched->transfers[t]->succeed(engine::makePixelPicture(1, 1, {9, 9, 9, 255}));
    }
    group->runFor(0.2);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profileSprite(i, member)->pictureName(), "Avatars/12");
        EXPECT_EQ(profileName(i, member), "Guest_5");
    }

    // A second picture, and the scenes end before it comes.
    sendPictureProfile(1, "http://pictures.test/b.png");
    group->runFor(0.2);
    ASSERT_EQ(watched->transfers.size(), 6u);
    group.reset();
    for (std::size_t t = 3; t < 6; ++t) {
        EXPECT_TRUE(watched->transfers[t]->cancelled());
        watched->transfers[t]->succeed(engine::makePixelPicture(1, 1, {9, 9, 9, 255}));
        EXPECT_FALSE(watched->transfers[t]->picture());
    }
}

}  // namespace

// By default another member's picture address on this machine is not fetched: no request reaches the
// loopback server, each device logs why, and the seat keeps its avatar.
TEST_F(ProfilePicture, APictureAddressOnThisMachineIsNotFetchedUnlessTheSettingAllowsIt) {
    watched->real = std::make_shared<backends::download::CurlPictureDownloader>();
    game::setProfilePictureLimits({});
    engine::LogCapture log;
    const game::MemberNumber member = device(1).online()->localMember();
    const std::string avatar = profileSprite(0, member)->pictureName();
    sendPictureProfile(1, server.url("/me.png?marker"));
    group->runFor(0.2);
    ASSERT_EQ(watched->transfers.size(), 3u);
    ASSERT_TRUE(watched->allFinished(20s));
    group->runFor(0.1);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(log.count("the address 127.0.0.1 is a loopback address"), 3u);
    for (int i : {0, 2, 3}) EXPECT_EQ(profileSprite(i, member)->pictureName(), avatar) << i;
}
