#pragma once
// Pictures fetched from a web address (other players' profile pictures). The engine gives the
// request, its limits and the seam; a backend installs the downloader that does the transfer and the
// decoding off the main thread. The asker keeps a PictureRequest and looks at it once a frame (a
// routine awaiting nextFrame); dropping the request cancels the transfer, and a result that arrives
// after that is thrown away. Nothing here ever touches the asker: the downloader sees only the
// shared PictureTransfer.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/resources/resources.h"

namespace engine {

struct PictureLimits {
    std::size_t maxBytes = 1024 * 1024;  // a larger body stops the transfer as it passes the cap
    int maxSide = 1024;                  // a wider or taller picture is refused before it is decoded
    double timeoutSeconds = 10;          // the whole transfer, redirects included
    double connectTimeoutSeconds = 5;
    int maxRedirects = 3;
    // Connections to loopback, private, link-local or unspecified addresses are refused (an address
    // another player gives must not reach this machine's or its network's services), judged by the
    // address each connection really goes to, redirects included. Local tests allow them.
    bool allowLocalAddresses = false;
};

// What one download shares between its asker (the main thread) and the downloader (its own thread).
class PictureTransfer {
public:
    // The downloader's side. The first of succeed/fail counts; a cancelled transfer keeps no result.
    bool cancelled() const { return mCancelled.load(std::memory_order_acquire); }
    void succeed(std::shared_ptr<const Picture> picture);
    void fail(std::string why);

    // The asker's side.
    void cancel();
    bool finished() const;
    // Once finished: the picture (null on a failure) and why it failed (empty on a success).
    std::shared_ptr<const Picture> picture() const;
    std::string failure() const;
    // Blocks until the transfer has finished or `bound` has passed; true when it has finished. For
    // tests and shutdowns: a frame never waits.
    bool waitFinished(std::chrono::milliseconds bound) const;

private:
    void finish(std::shared_ptr<const Picture> picture, std::string why);

    std::atomic<bool> mCancelled{false};
    mutable std::mutex mMutex;
    mutable std::condition_variable mDone;
    bool mFinished = false;
    std::shared_ptr<const Picture> mPicture;
    std::string mFailure;
};

// The asker's handle: move-only; destroying it (or reset()) cancels the transfer.
class PictureRequest {
public:
    PictureRequest() = default;
    explicit PictureRequest(std::shared_ptr<PictureTransfer> transfer) : mTransfer(std::move(transfer)) {}
    PictureRequest(PictureRequest&&) noexcept = default;
    PictureRequest& operator=(PictureRequest&& other) noexcept;
    PictureRequest(const PictureRequest&) = delete;
    PictureRequest& operator=(const PictureRequest&) = delete;
    ~PictureRequest() { reset(); }

    void reset();
    bool active() const { return mTransfer != nullptr; }
    bool finished() const { return mTransfer && mTransfer->finished(); }
    std::shared_ptr<const Picture> picture() const { return mTransfer ? mTransfer->picture() : nullptr; }
    std::string failure() const { return mTransfer ? mTransfer->failure() : std::string(); }
    bool waitFinished(std::chrono::milliseconds bound) const {
        return mTransfer && mTransfer->waitFinished(bound);
    }

private:
    std::shared_ptr<PictureTransfer> mTransfer;
};

class PictureDownloader {
public:
    virtual ~PictureDownloader() = default;
    // Starts fetching `url` (already known to be an http or https address) and returns at once; the
    // transfer is finished later, from any thread, with a picture of at most limits.maxSide a side
    // or with a failure.
    virtual void start(const std::string& url, const PictureLimits& limits,
                       std::shared_ptr<PictureTransfer> transfer) = 0;
};

// Asks the installed downloader for the picture at `url`. An address that is not http or https is
// refused without any fetch, and every address is refused while no downloader is installed: the
// request is then finished at once with the reason.
PictureRequest downloadPicture(const std::string& url, const PictureLimits& limits = {});

// The process-wide downloader (none until the program installs one; nullptr removes it). Installed
// and used on the main thread.
void setPictureDownloader(std::shared_ptr<PictureDownloader> downloader);
PictureDownloader* pictureDownloader();

// A downloader made at its first transfer: a game that never fetches a picture (every local game)
// never pays for the real one's libraries, set-up and thread. Made and used on the main thread.
class LazyPictureDownloader : public PictureDownloader {
public:
    using Factory = std::function<std::shared_ptr<PictureDownloader>()>;
    explicit LazyPictureDownloader(Factory make) : mMake(std::move(make)) {}
    void start(const std::string& url, const PictureLimits& limits,
               std::shared_ptr<PictureTransfer> transfer) override;
    // The real downloader, once a transfer has made it.
    PictureDownloader* made() const { return mMade.get(); }

private:
    Factory mMake;
    std::shared_ptr<PictureDownloader> mMade;
};

}  // namespace engine
