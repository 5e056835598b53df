/*
 * Passes frames from any thread to one socket while keeping their order. push() sends directly
 * only when no frame is queued and the writer holds none; otherwise frames wait in mQueue for
 * flush() or for the writer, which alternates takeAll() and written(). mUnsent counts the queued
 * bytes plus those the writer holds, and mHeadOffset says how much of the front frame has already
 * gone out. One mutex guards all of this state, the direct sends included.
 */
#include "net/server/outbox.h"

#include <cerrno>

#include <sys/socket.h>
#include <sys/uio.h>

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
    return queue(std::move(frame), offset);
}

Outbox::Push Outbox::pushDeferred(SharedFrame frame) {
    std::lock_guard lock(mMutex);
    if (mClosed) return Push::Closed;
    const bool wasWaiting = mWriterWaiting;
    // With the flag down, queue() cannot answer WakeWriter; it is put back below so that flush()
    // can.
    mWriterWaiting = false;  // the flush decides whether the writer is needed
    Push p = queue(std::move(frame), 0);
    if (p == Push::Overflow) return p;
    mWriterWaiting = wasWaiting;
    return Push::Deferred;
}

Outbox::Push Outbox::queue(SharedFrame frame, std::size_t offset) {
    const std::size_t rest = frame->size() - offset;
    // Only the unsent part counts: with a cap of 100 and 80 unsent, a rest of 20 still fits and 21
    // overflows.
    if (mUnsent + rest > mMaxBytes) {
        mClosed = true;
        mQueue.clear();
        return Push::Overflow;
    }
    if (mQueue.empty()) mHeadOffset = offset;
    mUnsent += rest;
    mQueue.push_back(std::move(frame));
    // Clearing the flag makes one push answer WakeWriter; later ones answer Queued until the
    // writer finds the queue empty again.
    if (mWriterWaiting) {
        mWriterWaiting = false;
        return Push::WakeWriter;
    }
    return Push::Queued;
}

Outbox::Push Outbox::flush() {
    std::lock_guard lock(mMutex);
    // Bytes the writer has taken come before anything in the queue, so nothing may be sent past
    // them.
    if (mClosed || mQueue.empty() || mWriting) return Push::Queued;
    if (mFd >= 0) {
        constexpr std::size_t MAX_PIECES = 64;
        iovec pieces[MAX_PIECES];
        std::size_t count = 0;
        for (; count < mQueue.size() && count < MAX_PIECES; ++count) {
            const std::size_t skip = count == 0 ? mHeadOffset : 0;
            pieces[count].iov_base = const_cast<char*>(mQueue[count]->data() + skip);
            pieces[count].iov_len = mQueue[count]->size() - skip;
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        const ssize_t n = ::sendmsg(mFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            std::size_t sent = static_cast<std::size_t>(n);
            mUnsent = sent > mUnsent ? 0 : mUnsent - sent;
            std::size_t done = 0;
            for (; done < count && sent >= pieces[done].iov_len; ++done) sent -= pieces[done].iov_len;
            // Frames of 10, 20 and 30 bytes with offset 4 leave pieces of 6, 20 and 30. If 16
            // bytes go out, the first frame is done and the new offset is 10; if only 3 go out,
            // none is done and the offset becomes 4 + 3 = 7.
            mHeadOffset = done < count ? (done == 0 ? mHeadOffset : 0) + sent : 0;
            mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(done));
        }
    }
    if (!mQueue.empty() && mWriterWaiting) {
        mWriterWaiting = false;
        return Push::WakeWriter;
    }
    return Push::Queued;
}

bool Outbox::takeAll(std::vector<SharedFrame>& out, std::size_t& headOffset) {
    out.clear();
    std::lock_guard lock(mMutex);
    if (mQueue.empty()) {
        // A closed outbox has an empty queue and ends up here too; closed() tells the two cases
        // apart.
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

// `bytes` must leave out the head offset takeAll() reported, since those bytes are no longer in
// mUnsent. The writer has to call takeAll() again afterwards: frames queued meanwhile were
// answered with Queued, not WakeWriter.
void Outbox::written(std::size_t bytes) {
    std::lock_guard lock(mMutex);
    mUnsent = bytes > mUnsent ? 0 : mUnsent - bytes;
    mWriting = false;
}

void Outbox::close() {
    std::lock_guard lock(mMutex);
    mClosed = true;
    // Taking the lock waits out a send in progress, and the reset keeps later calls off a
    // descriptor number the system may reuse.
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
