#include "net/server/outbox.h"

#include <cerrno>

#include <sys/socket.h>

namespace trickfour::net::server {

void Outbox::attach(int fd) {
    std::lock_guard lock(mMutex);
    mFd = fd;
}

Outbox::Push Outbox::push(SharedFrame frame) {
    std::lock_guard lock(mMutex);
    if (mClosed) return Push::Closed;
    std::size_t offset = 0;
    if (mFd >= 0 && mQueue.empty() && !mWriting) {
        // Nothing ahead of this frame: try the socket itself. The lock keeps close() waiting.
        const ssize_t n = ::send(mFd, frame->data(), frame->size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(frame->size())) return Push::Sent;
        if (n > 0) offset = static_cast<std::size_t>(n);
        // EAGAIN and errors alike go to the writer, which finds out about errors itself.
    }
    const std::size_t rest = frame->size() - offset;
    if (mUnsent + rest > mMaxBytes) {
        mClosed = true;
        mQueue.clear();
        return Push::Overflow;
    }
    if (mQueue.empty()) mHeadOffset = offset;
    mUnsent += rest;
    mQueue.push_back(std::move(frame));
    if (mWriterWaiting) {
        mWriterWaiting = false;
        return Push::WakeWriter;
    }
    return Push::Queued;
}

bool Outbox::takeAll(std::vector<SharedFrame>& out, std::size_t& headOffset) {
    out.clear();
    std::lock_guard lock(mMutex);
    if (mQueue.empty()) {
        mWriterWaiting = true;
        mWriting = false;
        return false;
    }
    out.swap(mQueue);
    headOffset = mHeadOffset;
    mHeadOffset = 0;
    mWriting = true;
    return true;
}

void Outbox::written(std::size_t bytes) {
    std::lock_guard lock(mMutex);
    mUnsent = bytes > mUnsent ? 0 : mUnsent - bytes;
    mWriting = false;
}

void Outbox::close() {
    std::lock_guard lock(mMutex);
    mClosed = true;
    mFd = -1;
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
