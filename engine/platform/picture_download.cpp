/*
 * Carries a picture download from the asker's request to a result that is set once.
 * downloadPicture creates the shared PictureTransfer, refuses at once or hands it to the installed
 * downloader, and returns a PictureRequest holding the same transfer. The downloader ends it
 * through succeed or fail, which meet in finish, while the asker polls or cancels; a mutex guards
 * the result between the two threads.
 */
#include "engine/platform/picture_download.h"

#include "engine/platform/url_check.h"

namespace engine {

void PictureTransfer::succeed(std::shared_ptr<const Picture> picture) {
    if (!picture || picture->empty()) {
        finish(nullptr, "no picture");
        return;
    }
    finish(std::move(picture), {});
}

// An empty failure text means success to the asker, so a missing reason is replaced.
void PictureTransfer::fail(std::string why) {
    finish(nullptr, why.empty() ? std::string("failed") : std::move(why));
}

void PictureTransfer::finish(std::shared_ptr<const Picture> picture, std::string why) {
    {
        std::lock_guard lock(mMutex);
        if (mFinished) return;
        mFinished = true;
        // Nobody is left to show it: the pixels go at once, not when the last copy of the state does.
        if (!cancelled()) {
            mPicture = std::move(picture);
            mFailure = std::move(why);
        } else {
            mFailure = "cancelled";
        }
    }
    mDone.notify_all();
}

// The flag is set before the lock is taken: a finish that comes later sees it and keeps no
// picture, and one that got in first has its picture dropped here. Cancelling does not mark the
// transfer finished; that still takes succeed or fail.
void PictureTransfer::cancel() {
    mCancelled.store(true, std::memory_order_release);
    std::lock_guard lock(mMutex);
    mPicture.reset();
}

bool PictureTransfer::finished() const {
    std::lock_guard lock(mMutex);
    return mFinished;
}

std::shared_ptr<const Picture> PictureTransfer::picture() const {
    std::lock_guard lock(mMutex);
    return mPicture;
}

std::string PictureTransfer::failure() const {
    std::lock_guard lock(mMutex);
    return mFailure;
}

bool PictureTransfer::waitFinished(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mMutex);
    return mDone.wait_for(lock, bound, [this] { return mFinished; });
}

// The transfer held until now is cancelled before the new one is taken over; without the self
// check, assigning a request to itself would cancel its own download.
PictureRequest& PictureRequest::operator=(PictureRequest&& other) noexcept {
    if (this != &other) {
        reset();
        mTransfer = std::move(other.mTransfer);
    }
    return *this;
}

void PictureRequest::reset() {
    if (mTransfer) mTransfer->cancel();
    mTransfer.reset();
}

namespace {

std::shared_ptr<PictureDownloader>& installed() {
    static std::shared_ptr<PictureDownloader> downloader;
    return downloader;
}

}  // namespace

PictureRequest downloadPicture(const std::string& url, const PictureLimits& limits) {
    auto transfer = std::make_shared<PictureTransfer>();
    if (!isOpenableUrl(url)) {
        transfer->fail("only http and https addresses are fetched");
    } else if (!installed()) {
        transfer->fail("no picture download on this device");
    } else {
        installed()->start(url, limits, transfer);
    }
    return PictureRequest(std::move(transfer));
}

void setPictureDownloader(std::shared_ptr<PictureDownloader> downloader) {
    installed() = std::move(downloader);
}

PictureDownloader* pictureDownloader() {
    return installed().get();
}

void LazyPictureDownloader::start(const std::string& url, const PictureLimits& limits,
                                  std::shared_ptr<PictureTransfer> transfer) {
    // The factory runs again at the next start if it returned null, and no more once it has made a
    // downloader.
    if (!mMade && mMake) mMade = mMake();
    if (mMade)
        mMade->start(url, limits, std::move(transfer));
    else
        transfer->fail("no picture download on this device");
}

}  // namespace engine
