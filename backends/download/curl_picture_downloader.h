#pragma once
// The picture downloader of the desktop: libcurl on a thread of its own runs every transfer at once
// (one multi handle), each held to its limits: http and https only, redirects included, and a few
// of those; a connect time-out and a total one; the body stopped as it passes the byte cap; then
// decodePicture. The main thread only queues work and reads results (engine/platform/picture_download.h).
//
// A cancelled transfer is stopped at the next progress call and its result dropped; destroying the
// downloader stops every transfer, finishes each as failed, and joins the thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/picture_download.h"

namespace backends::download {

class CurlPictureDownloader : public engine::PictureDownloader {
public:
    CurlPictureDownloader();
    ~CurlPictureDownloader() override;
    CurlPictureDownloader(const CurlPictureDownloader&) = delete;
    CurlPictureDownloader& operator=(const CurlPictureDownloader&) = delete;

    void start(const std::string& url, const engine::PictureLimits& limits,
               std::shared_ptr<engine::PictureTransfer> transfer) override;

    // One transfer's state, defined beside the thread that runs it.
    struct Job;

private:
    void run();

    std::mutex mMutex;
    std::vector<std::unique_ptr<Job>> mQueued;  // started, not yet handed to the thread
    bool mStopping = false;
    void* mMulti = nullptr;  // CURLM*, kept out of this header
    std::thread mThread;
};

}  // namespace backends::download
