#include "net/server/outbox.h"

namespace trickfour::net::server {

Outbox::Push Outbox::push(SharedFrame frame) {
    std::lock_guard lock(mMutex);
    if (mClosed) return Push::Closed;
    if (mUnsent + frame->size() > mMaxBytes) {
        mClosed = true;
        mQueue.clear();
        return Push::Overflow;
    }
    mUnsent += frame->size();
    mQueue.push_back(std::move(frame));
    if (mWriterWaiting) {
        mWriterWaiting = false;
        return Push::WakeWriter;
    }
    return Push::Queued;
}

bool Outbox::takeAll(std::vector<SharedFrame>& out) {
    out.clear();
    std::lock_guard lock(mMutex);
    if (mQueue.empty()) {
        mWriterWaiting = true;
        return false;
    }
    out.swap(mQueue);
    return true;
}

void Outbox::written(std::size_t bytes) {
    std::lock_guard lock(mMutex);
    mUnsent = bytes > mUnsent ? 0 : mUnsent - bytes;
}

void Outbox::close() {
    std::lock_guard lock(mMutex);
    mClosed = true;
    mQueue.clear();
}

bool Outbox::closed() const {
    std::lock_guard lock(mMutex);
    return mClosed;
}

std::size_t Outbox::unsentBytes() const {
    std::lock_guard lock(mMutex);
    return mUnsent;
}

}  // namespace trickfour::net::server
