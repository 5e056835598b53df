#include "backends/download/curl_picture_downloader.h"

#include <SDL_image.h>
#include <curl/curl.h>

#include <sys/socket.h>

#include <cstdint>
#include <utility>

#include "backends/download/address_check.h"
#include "backends/download/curl_library.h"
#include "backends/download/picture_decode.h"
#include "engine/log/log.h"

namespace backends::download {

struct CurlPictureDownloader::Job {
    std::string url;
    engine::PictureLimits limits;
    std::shared_ptr<engine::PictureTransfer> transfer;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool overCap = false;
    std::string refusedAddress;  // why a connection was not opened, when the address was refused
    char error[CURL_ERROR_SIZE] = {};

    ~Job() {
        if (easy) curlLibrary()->easy_cleanup(easy);  // made only with the library loaded
    }
};

namespace {

// Only reached once the constructor has found the library.
const CurlLibrary& curl() {
    return *curlLibrary();
}

constexpr int POLL_MILLISECONDS = 200;  // a cancelled transfer goes within this, even when nothing moves

// Called for each piece of the body. With a cap of 1000 bytes and 900 held, a piece of 100 still
// fits and one of 101 stops the transfer; overCap tells that case from an ordinary write error.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<CurlPictureDownloader::Job*>(user);
    const std::size_t n = size * count;
    if (job->body.size() + n > job->limits.maxBytes) {
        job->overCap = true;
        return 0;  // anything but n stops the transfer
    }
    job->body.insert(job->body.end(), data, data + n);
    return n;
}

// A nonzero result makes libcurl abort the transfer, which is how a cancellation reaches one
// already under way.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* job = static_cast<CurlPictureDownloader::Job*>(user);
    return job->transfer->cancelled() ? 1 : 0;
}

// Every connection libcurl opens passes here with the address it goes to (after the name is resolved,
// for each redirect too): a refused one is never opened.
curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* job = static_cast<CurlPictureDownloader::Job*>(user);
    if (!job->limits.allowLocalAddresses) {
        const std::string kind = localAddressKind(&address->addr);
        if (!kind.empty()) {
            job->refusedAddress = "the address " + addressText(&address->addr) +
                                  (kind == "unspecified" ? " is an " : " is a ") + kind + " address";
            return CURL_SOCKET_BAD;
        }
    }
    return socket(address->family, address->socktype, address->protocol);
}

// libcurl reads 0 as its own default rather than as no time at all, so a limit of zero or less
// becomes 1 ms; 2.5 s gives 2500.
long milliseconds(double seconds) {
    return seconds <= 0 ? 1L : static_cast<long>(seconds * 1000.0 + 0.5);
}

bool configure(CurlPictureDownloader::Job& job) {
    CURL* e = curl().easy_init();
    if (!e) return false;
    job.easy = e;
    const auto& l = job.limits;
    bool ok = curl().easy_setopt(e, CURLOPT_URL, job.url.c_str()) == CURLE_OK &&
              curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Everything else has a sound default when an option is missing; the protocols do not.
    if (!ok) return false;
    ok = curl().easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket) == CURLE_OK &&
         curl().easy_setopt(e, CURLOPT_OPENSOCKETDATA, &job) == CURLE_OK &&
         // No proxy: the address judged is the one the picture comes from.
         curl().easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK;
    if (!ok) return false;
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
    curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(l.timeoutSeconds));
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(l.connectTimeoutSeconds));
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    // A declared length over the cap stops the transfer before the body; one not declared is held by onBody.
    curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl().easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, job.error);
    curl().easy_setopt(e, CURLOPT_USERAGENT, "trickfour");
    curl().easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(&job));
    return true;
}

std::string transferFailure(const CurlPictureDownloader::Job& job, CURLcode code) {
    if (!job.refusedAddress.empty()) return job.refusedAddress;
    if (job.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return "more than " + std::to_string(job.limits.maxBytes) + " bytes";
    if (code == CURLE_OPERATION_TIMEDOUT) return "no picture within the time-out";
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return "only http and https addresses are fetched";
    if (code == CURLE_TOO_MANY_REDIRECTS) return "too many redirects";
    if (code == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        curl().easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        return "the server answered " + std::to_string(status);
    }
    std::string text = job.error[0] ? job.error : curl().easy_strerror(code);
    return "the transfer failed (" + text + ")";
}

void finish(CurlPictureDownloader::Job& job, CURLcode code) {
    if (code != CURLE_OK) {
        job.transfer->fail(transferFailure(job, code));
        return;
    }
    if (job.transfer->cancelled()) {
        job.transfer->fail("cancelled");
        return;
    }
    DecodedPicture decoded = decodePicture(job.body, job.limits.maxSide);
    if (decoded.picture)
        job.transfer->succeed(std::move(decoded.picture));
    else
        job.transfer->fail(decoded.failure);
}

}  // namespace

CurlPictureDownloader::CurlPictureDownloader() {
    std::string missing;
    if (!curlLibrary(&missing)) {
        engine::logWarn("Profile pictures cannot be fetched: " + missing);
        return;  // every transfer fails at once ("the download could not start")
    }
    // Counted by libcurl; called here, on the thread that makes the downloader, before any transfer.
    curl().global_init(CURL_GLOBAL_DEFAULT);
    // The decoders' one-time set-up happens here too, not first on the downloader's thread while the
    // main thread may be loading pictures of its own.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    mMulti = curl().multi_init();
    mThread = std::thread([this] { run(); });
}

CurlPictureDownloader::~CurlPictureDownloader() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    if (mMulti) curl().multi_wakeup(static_cast<CURLM*>(mMulti));
    if (mThread.joinable()) mThread.join();
    for (auto& job : mQueued) job->transfer->fail("the download was shut down");
    mQueued.clear();
    if (!mMulti) return;
    curl().multi_cleanup(static_cast<CURLM*>(mMulti));
    curl().global_cleanup();
}

void CurlPictureDownloader::start(const std::string& url, const engine::PictureLimits& limits,
                                  std::shared_ptr<engine::PictureTransfer> transfer) {
    if (!mMulti) {
        transfer->fail("the download could not start");
        return;
    }
    auto job = std::make_unique<Job>();
    job->url = url;
    job->limits = limits;
    job->transfer = std::move(transfer);
    {
        std::lock_guard lock(mMutex);
        mQueued.push_back(std::move(job));
    }
    curl().multi_wakeup(static_cast<CURLM*>(mMulti));
}

void CurlPictureDownloader::run() {
    auto* multi = static_cast<CURLM*>(mMulti);
    if (!multi) return;
    std::vector<std::unique_ptr<Job>> running;
    auto drop = [&](Job* job) {
        curl().multi_remove_handle(multi, job->easy);
        std::erase_if(running, [job](const std::unique_ptr<Job>& j) { return j.get() == job; });
    };
    for (;;) {
        std::vector<std::unique_ptr<Job>> arrived;
        {
            std::lock_guard lock(mMutex);
            if (mStopping) break;
            arrived.swap(mQueued);
        }
        for (auto& job : arrived) {
            if (job->transfer->cancelled()) {
                job->transfer->fail("cancelled");
                continue;
            }
            if (!configure(*job) || curl().multi_add_handle(multi, job->easy) != CURLM_OK) {
                job->transfer->fail("the download could not start");
                continue;
            }
            running.push_back(std::move(job));
        }
        int stillRunning = 0;
        curl().multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* tag = nullptr;
            curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &tag);
            Job* job = reinterpret_cast<Job*>(tag);
            const CURLcode code = message->data.result;
            if (!job) continue;
            finish(*job, code);
            drop(job);
        }
        curl().multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
    }
    for (auto& job : running) {
        curl().multi_remove_handle(multi, job->easy);
        job->transfer->fail("the download was shut down");
    }
    releaseDecoderThreadState();
}

}  // namespace backends::download
