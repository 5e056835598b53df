/*
 * Runs the libcurl picture downloader against a loopback HTTP server whose canned answers each
 * provoke one outcome. Most tests go through `engine::downloadPicture`, which checks the address
 * before it hands over to the installed downloader; others call the downloader directly with a
 * transfer of their own, to get past that check or to cancel. Results arrive from another thread,
 * so a test waits for the transfer to finish before it reads the picture or the failure. The
 * server's connection count shows whether an address was refused before anything was fetched. The
 * last test checks the address classification alone, without a network.
 */
#include "backends/download/curl_picture_downloader.h"
#include "backends/download/address_check.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/log/log.h"
#include "engine/platform/picture_download.h"
#include "loopback_http.h"
#include "test_pictures.h"

namespace {

using namespace std::chrono_literals;
using backends::download::CurlPictureDownloader;
using test_http::Answer;

// Long enough for a loaded machine; a transfer that should end sooner ends within its own limits.
constexpr auto BOUND = 20s;

// The caps are small so that small fixtures can cross them: a 100 KiB body against 64 KiB, a
// picture 100 pixels wide against 64. The failure texts expected below quote these numbers, so 64
// * 1024 appears there as 65536.
engine::PictureLimits testLimits() {
    engine::PictureLimits l;
    l.maxBytes = 64 * 1024;
    l.maxSide = 64;
    l.timeoutSeconds = 0.5;  // the slow server's case waits this long, no more
    l.connectTimeoutSeconds = 2;
    // `/to-good` needs one redirect and passes; `/loop` points at itself and runs over any limit.
    l.maxRedirects = 2;
    l.allowLocalAddresses = true;  // the test server is on loopback
    return l;
}

class PictureDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would take the loopback requests elsewhere.
        for (const char* v :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(v);
        engine::setLogToStderr(false);
        // Every path is set up here because the server wants its answers before the first request
        // for them.
        server.serve("/good.png", {200, "image/png", test_http::pngBytes(5, 4)});
        server.serve("/good.jpg", {200, "image/jpeg", test_http::jpegBytes(8, 6)});
        server.serve("/to-good", {302, "text/plain", "", true, "/good.png"});
        server.serve("/big.png", {200, "image/png", std::string(100 * 1024, 'x')});
        Answer stream{200, "image/png", ""};
        // With no Content-Length the downloader cannot refuse this body up front and has to count
        // bytes as they arrive.
        stream.declareLength = false;
        stream.streamBytes = 64u << 20;
        server.serve("/stream.png", stream);
        Answer slow;
        slow.neverAnswer = true;
        server.serve("/slow.png", slow);
        // The content type claims a PNG, so only a look at the bytes themselves can turn this page
        // away.
        server.serve("/page.html", {200, "image/png", "<html><body>a page, not a picture</body></html>"});
        // The declared 4x4 is within the limits, so this one gets past the size check and fails in
        // decoding.
        server.serve("/damaged.png", {200, "image/png", test_http::pngHeaderOnly(4, 4)});
        server.serve("/wide.png", {200, "image/png", test_http::pngBytes(100, 10)});
        // Decoded to four bytes a pixel this would need 40 GB, so it must be refused from the
        // header's size alone.
        server.serve("/huge.png", {200, "image/png", test_http::pngHeaderOnly(100000, 100000)});
        server.serve("/to-file", {302, "text/plain", "", true, "file:///etc/hostname"});
        server.serve("/loop", {302, "text/plain", "", true, "/loop"});
        downloader = std::make_shared<CurlPictureDownloader>();
        engine::setPictureDownloader(downloader);
    }
    void TearDown() override {
        // The installed downloader is global to the engine, so it is taken out before the next
        // test installs its own.
        engine::setPictureDownloader(nullptr);
        engine::setLogToStderr(true);
    }
    // Declared before the downloader and so destroyed after it: transfers still running end while
    // the server is there.
    test_http::LoopbackHttpServer server;
    std::shared_ptr<CurlPictureDownloader> downloader;
};

// One row of the table. A `size` marks an expected success; without it `failure` must occur
// somewhere in the failure's text.
struct Case {
    const char* what;
    std::string url;                          // a path on the server, or a whole address
    std::optional<std::pair<int, int>> size;  // the picture's, for a success
    std::string failure;                      // a part of the failure's text, otherwise
    bool fetched = true;                      // whether the server was asked at all
};

TEST_F(PictureDownload, EachAddressGivesItsPictureOrAFailureWithinItsLimits) {
    // The whole addresses with other schemes carry the server's real port, so a fetch that slipped
    // through would show up in its connection count.
    const std::string port = std::to_string(server.port());
    const Case cases[] = {
        {"a small PNG", "/good.png", std::pair{5, 4}, ""},
        {"a small JPEG", "/good.jpg", std::pair{8, 6}, ""},
        {"the scheme in capitals", "HTTP://127.0.0.1:" + port + "/good.png", std::pair{5, 4}, ""},
        {"a redirect to a picture", "/to-good", std::pair{5, 4}, ""},
        {"a declared body over the cap", "/big.png", {}, "more than 65536 bytes"},
        {"an undeclared body over the cap", "/stream.png", {}, "more than 65536 bytes"},
        {"a server that never answers", "/slow.png", {}, "time-out"},
        {"a page, not a picture", "/page.html", {}, "not a PNG or JPEG picture"},
        {"a PNG header with no picture after it", "/damaged.png", {}, "does not decode"},
        {"a picture over the pixel cap", "/wide.png", {}, "100x10 pixels, more than 64x64"},
        {"a header declaring a huge picture", "/huge.png", {}, "100000x100000 pixels"},
        {"a redirect to a local file", "/to-file", {}, "only http and https"},
        {"a redirect loop", "/loop", {}, "too many redirects"},
        {"a missing picture", "/missing.png", {}, "answered 404"},
        {"nobody listening", "http://127.0.0.1:1/x.png", {}, "the transfer failed", false},
        {"a local file", "file:///etc/hostname", {}, "only http and https", false},
        {"an ftp address", "ftp://127.0.0.1:" + port + "/good.png", {}, "only http and https", false},
        {"an address without a host", "http:///good.png", {}, "only http and https", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count runs on across the rows, so each row is judged by its own increase.
        const int before = server.connections();
        const std::string url = c.url.starts_with("/") ? server.url(c.url) : c.url;
        engine::PictureRequest request = engine::downloadPicture(url, testLimits());
        ASSERT_TRUE(request.waitFinished(BOUND));
        if (c.size) {
            ASSERT_TRUE(request.picture()) << request.failure();
            EXPECT_EQ(request.failure(), "");
            EXPECT_EQ(std::pair(request.picture()->width, request.picture()->height), *c.size);
            EXPECT_TRUE(request.picture()->path.starts_with("Downloaded/"));
        } else {
            EXPECT_FALSE(request.picture());
            EXPECT_NE(request.failure().find(c.failure), std::string::npos) << request.failure();
        }
        // Only whether the count rose is compared, not by how much: the server takes one request
        // per connection, so `/to-good` needs two. `/to-file` counts as fetched because the
        // redirect itself came from the server.
        EXPECT_EQ(server.connections() > before, c.fetched)
            << server.connections() - before << " connections";
    }
    // The undeclared body was stopped as it passed the cap, not read to its end.
    server.stop();
    // The limit is half of the 64 MiB on offer, far above the 64 KiB cap, since the server can
    // write ahead into socket buffers before it notices that the client has gone. Stopping it
    // first joins its threads, so the count is final.
    EXPECT_LT(server.streamedBytes(), std::size_t{32} << 20);
}

TEST_F(PictureDownload, ThePixelsArriveAsRedGreenBlueAlpha) {
    engine::PictureRequest request = engine::downloadPicture(server.url("/good.png"), testLimits());
    ASSERT_TRUE(request.waitFinished(BOUND));
    auto picture = request.picture();
    ASSERT_TRUE(picture && picture->pixels);
    ASSERT_EQ(picture->pixels->size(), 5u * 4u * 4u);
    // Rows are 5 pixels of 4 bytes, so the pixel starts at byte 28. By the fixture's formula it is
    // red 2 * 40 = 80, green 1 * 40 = 40, blue 200. As all four values differ, swapped channels or
    // swapped x and y would show.
    const std::size_t at = (1 * 5 + 2) * 4;  // x 2, y 1
    EXPECT_EQ((*picture->pixels)[at + 0], 80);
    EXPECT_EQ((*picture->pixels)[at + 1], 40);
    EXPECT_EQ((*picture->pixels)[at + 2], 200);
    EXPECT_EQ((*picture->pixels)[at + 3], 255);
}

TEST_F(PictureDownload, LibcurlItselfFetchesOnlyHttpAndHttps) {
    // Straight to the downloader, past the engine's own check of the address.
    const std::string port = std::to_string(server.port());
    for (const std::string& url :
         {"ftp://127.0.0.1:" + port + "/good.png", std::string("FILE:///etc/hostname"),
          "gopher://127.0.0.1:" + port + "/good.png", "dict://127.0.0.1:" + port + "/x"}) {
        SCOPED_TRACE(url);
        // Made by hand, as there is no `PictureRequest` on this path to hold the transfer.
        auto transfer = std::make_shared<engine::PictureTransfer>();
        downloader->start(url, testLimits(), transfer);
        ASSERT_TRUE(transfer->waitFinished(BOUND));
        EXPECT_FALSE(transfer->picture());
        EXPECT_NE(transfer->failure(), "");
    }
    // Checked once after the loop: none of the addresses may have reached the server, even those
    // that name its port.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(PictureDownload, ASlowServerDoesNotHoldUpAnotherPicture) {
    engine::PictureLimits patient = testLimits();
    // A minute is longer than BOUND, so the slow transfer cannot time out while the good one is
    // awaited.
    patient.timeoutSeconds = 60;
    // Started first, so a downloader that worked through its transfers one by one would hold the
    // good picture back.
    engine::PictureRequest slow = engine::downloadPicture(server.url("/slow.png"), patient);
    engine::PictureRequest good = engine::downloadPicture(server.url("/good.png"), patient);
    ASSERT_TRUE(good.waitFinished(BOUND));
    EXPECT_TRUE(good.picture());
    EXPECT_FALSE(slow.finished());
}

TEST_F(PictureDownload, ACancelledTransferStopsAndKeepsNoPicture) {
    engine::PictureLimits patient = testLimits();
    patient.timeoutSeconds = 60;
    auto transfer = std::make_shared<engine::PictureTransfer>();
    downloader->start(server.url("/slow.png"), patient, transfer);
    // Cancelled straight after the start, whether or not the transfer has connected yet; the
    // outcome must be the same.
    transfer->cancel();
    // Well before its own time-out of a minute.
    ASSERT_TRUE(transfer->waitFinished(BOUND));
    EXPECT_EQ(transfer->failure(), "cancelled");
    EXPECT_FALSE(transfer->picture());

    // A transfer cancelled after its picture arrived gives the picture up.
    auto done = std::make_shared<engine::PictureTransfer>();
    downloader->start(server.url("/good.png"), patient, done);
    ASSERT_TRUE(done->waitFinished(BOUND));
    // Makes sure there was a picture to give up, without which the last check would prove nothing.
    ASSERT_TRUE(done->picture());
    done->cancel();
    EXPECT_FALSE(done->picture());
}

TEST_F(PictureDownload, DestroyingTheDownloaderFinishesEveryTransfer) {
    engine::PictureLimits patient = testLimits();
    patient.timeoutSeconds = 60;
    auto transfer = std::make_shared<engine::PictureTransfer>();
    downloader->start(server.url("/slow.png"), patient, transfer);
    // The engine's hold on the downloader goes first; while another owner remained, the reset
    // below would not destroy it.
    engine::setPictureDownloader(nullptr);
    downloader.reset();  // joins its thread
    // Asked without waiting: the transfer has to be finished by the time the destructor returns,
    // or whoever waits on it would be left hanging.
    ASSERT_TRUE(transfer->finished());
    EXPECT_FALSE(transfer->picture());
    EXPECT_NE(transfer->failure(), "");
    // With none installed an address is refused at once.
    engine::PictureRequest none = engine::downloadPicture(server.url("/good.png"), patient);
    // No wait here either, since there is no downloader that could finish the request later.
    ASSERT_TRUE(none.finished());
    EXPECT_NE(none.failure().find("no picture download"), std::string::npos);
}

}  // namespace

// Without the local tests' setting, an address that resolves to this machine or its networks is
// never connected to, whatever its name: the check is on the address each connection goes to.
TEST_F(PictureDownload, LoopbackPrivateAndLinkLocalAddressesAreRefusedBeforeAnyConnection) {
    const std::string port = std::to_string(server.port());
    engine::PictureLimits limits = testLimits();
    // The other limits stay as they are, so this setting alone makes the difference from the tests
    // that fetch `/good.png`.
    limits.allowLocalAddresses = false;
    const std::pair<std::string, std::string> cases[] = {
        {server.url("/good.png"), "the address 127.0.0.1 is a loopback address"},
        {"http://localhost:" + port + "/good.png", "is a loopback address"},
        {"http://[::1]:" + port + "/good.png", "the address ::1 is a loopback address"},
        {"http://0.0.0.0:" + port + "/good.png", "the address 0.0.0.0 is an unspecified address"},
        {"http://10.1.2.3:" + port + "/good.png", "the address 10.1.2.3 is a private address"},
        {"http://169.254.169.254/latest", "the address 169.254.169.254 is a link-local address"},
    };
    for (const auto& [url, failure] : cases) {
        SCOPED_TRACE(url);
        const int before = server.connections();
        engine::PictureRequest request = engine::downloadPicture(url, limits);
        ASSERT_TRUE(request.waitFinished(BOUND));
        EXPECT_EQ(request.picture(), nullptr);
        EXPECT_NE(request.failure().find(failure), std::string::npos) << request.failure();
        // This count sees only connections to the test server. For the private and link-local rows
        // the evidence is the failure text, which names the address that was refused.
        EXPECT_EQ(server.connections(), before);
    }
}

TEST(LocalAddressKind, NamesTheAddressesAPictureMayNotComeFrom) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "loopback"},
        {"127.255.0.9", "loopback"},
        {"0.0.0.0", "unspecified"},
        {"10.0.0.1", "private"},
        {"172.16.0.1", "private"},
        {"172.31.255.255", "private"},
        {"192.168.1.1", "private"},
        {"169.254.0.5", "link-local"},
        {"172.32.0.1", ""},
        {"172.15.0.1", ""},
        {"8.8.8.8", ""},
        {"192.169.0.1", ""},
        {"::1", "loopback"},
        {"::", "unspecified"},
        {"fc00::1", "private"},
        {"fd12:3456::1", "private"},
        {"fe80::1", "link-local"},
        {"febf::1", "link-local"},
        {"::ffff:127.0.0.1", "loopback"},
        {"::ffff:192.168.0.1", "private"},
        {"::ffff:8.8.8.8", ""},
        {"2001:db8::1", ""},
        {"fec0::1", ""},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        // Large enough and suitably aligned for either address family, and zeroed so that the
        // fields not set below are defined.
        sockaddr_storage storage{};
        // A colon occurs in every IPv6 text and in no dotted IPv4 one, the mapped forms included.
        if (std::string(text).find(':') == std::string::npos) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            ASSERT_EQ(inet_pton(AF_INET, text, &in->sin_addr), 1);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            ASSERT_EQ(inet_pton(AF_INET6, text, &in6->sin6_addr), 1);
        }
        // The function gets a bare pointer without a length, so the family set above is what tells
        // it which layout to read.
        EXPECT_EQ(backends::download::localAddressKind(reinterpret_cast<const sockaddr*>(&storage)), kind);
    }
}
