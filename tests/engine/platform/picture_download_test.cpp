#include "engine/platform/picture_download.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/url_check.h"

namespace {

// Records what it is asked for; the test finishes the transfers.
struct RecordingDownloader : engine::PictureDownloader {
    std::vector<std::string> urls;
    std::vector<std::shared_ptr<engine::PictureTransfer>> transfers;
    void start(const std::string& url, const engine::PictureLimits&,
               std::shared_ptr<engine::PictureTransfer> transfer) override {
        urls.push_back(url);
        transfers.push_back(std::move(transfer));
    }
};

std::shared_ptr<const engine::Picture> onePixel() {
    return engine::makePixelPicture(1, 1, {1, 2, 3, 4});
}

class PictureDownloadSeam : public ::testing::Test {
protected:
    void SetUp() override { engine::setPictureDownloader(recorder); }
    void TearDown() override { engine::setPictureDownloader(nullptr); }
    std::shared_ptr<RecordingDownloader> recorder = std::make_shared<RecordingDownloader>();
};

TEST_F(PictureDownloadSeam, OnlyWebAddressesReachTheDownloader) {
    const std::vector<std::string> refused{"",
                                           "file:///etc/passwd",
                                           "ftp://example.test/a.png",
                                           "javascript:alert(1)",
                                           "data:image/png;base64,AAAA",
                                           "http://",
                                           "https://host/a b.png",
                                           "//host/a.png",
                                           "httpx://host/a.png"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        engine::PictureRequest r = engine::downloadPicture(url);
        ASSERT_TRUE(r.finished());
        EXPECT_FALSE(r.picture());
        EXPECT_NE(r.failure().find("only http and https"), std::string::npos);
    }
    EXPECT_TRUE(recorder->urls.empty());
    for (const std::string url : {"http://host/a.png", "HTTPS://Host:8443/a.png?x=1"}) {
        engine::PictureRequest r = engine::downloadPicture(url);
        EXPECT_FALSE(r.finished());
    }
    EXPECT_EQ(recorder->urls, (std::vector<std::string>{"http://host/a.png", "HTTPS://Host:8443/a.png?x=1"}));
}

TEST_F(PictureDownloadSeam, TheFirstResultCountsAndADroppedRequestKeepsNone) {
    engine::PictureRequest kept = engine::downloadPicture("http://host/a.png");
    ASSERT_EQ(recorder->transfers.size(), 1u);
    auto picture = onePixel();
    recorder->transfers[0]->succeed(picture);
    recorder->transfers[0]->fail("late");
    ASSERT_TRUE(kept.finished());
    EXPECT_EQ(kept.picture(), picture);
    EXPECT_EQ(kept.failure(), "");

    {
        engine::PictureRequest dropped = engine::downloadPicture("http://host/b.png");
    }  // the asker went away: its transfer is cancelled
    ASSERT_EQ(recorder->transfers.size(), 2u);
    EXPECT_TRUE(recorder->transfers[1]->cancelled());
    recorder->transfers[1]->succeed(onePixel());
    EXPECT_TRUE(recorder->transfers[1]->finished());
    EXPECT_FALSE(recorder->transfers[1]->picture());

    engine::PictureRequest empty = engine::downloadPicture("http://host/c.png");
    recorder->transfers[2]->succeed(nullptr);
    EXPECT_FALSE(empty.picture());
    EXPECT_EQ(empty.failure(), "no picture");
}

TEST(LazyPictureDownloader, MakesTheRealOneAtTheFirstFetchOnlyAndNeverForARefusedAddress) {
    int made = 0;
    auto real = std::make_shared<RecordingDownloader>();
    engine::setPictureDownloader(std::make_shared<engine::LazyPictureDownloader>([&] {
        ++made;
        return real;
    }));
    EXPECT_EQ(engine::downloadPicture("file:///etc/passwd").failure().empty(), false);
    EXPECT_EQ(made, 0);  // installed, and nothing fetched: nothing made
    engine::PictureRequest first = engine::downloadPicture("http://host/a.png");
    engine::PictureRequest second = engine::downloadPicture("https://host/b.png");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(real->urls, (std::vector<std::string>{"http://host/a.png", "https://host/b.png"}));
    engine::setPictureDownloader(nullptr);

    // A factory that cannot make one fails the transfer with the reason instead of losing it.
    engine::setPictureDownloader(std::make_shared<engine::LazyPictureDownloader>([] { return nullptr; }));
    engine::PictureRequest none = engine::downloadPicture("http://host/a.png");
    EXPECT_TRUE(none.finished());
    EXPECT_FALSE(none.failure().empty());
    engine::setPictureDownloader(nullptr);
}

TEST(PixelPicture, TakesOnlyPixelsThatFitItsSize) {
    EXPECT_FALSE(engine::makePixelPicture(2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(engine::makePixelPicture(0, 4, {}));
    auto a = engine::makePixelPicture(2, 2, std::vector<std::uint8_t>(16));
    auto b = engine::makePixelPicture(2, 2, std::vector<std::uint8_t>(16));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->valid);
    EXPECT_NE(a->path, b->path);  // each one its own texture
    EXPECT_TRUE(a->path.starts_with("Downloaded/"));
}

TEST(UrlOrigin, ShowsOnlyTheSchemeAndHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@pics.example.test:8443/me.png?token=abc#x",
         "\"https://pics.example.test:8443\""},
        {"HTTP://Host/a.png", "\"http://Host\""},
        {"file:///etc/passwd", "\"file://\""},
        {"http://host?sig=1", "\"http://host\""},
        {"no scheme at all", "(an address without a scheme)"},
        {"http://ho\x01st/", "\"http://ho\\x01st\""},
    };
    for (const auto& [url, origin] : cases) EXPECT_EQ(engine::urlOrigin(url), origin) << url;
}

}  // namespace
