/*
 * Queues one connection's frames and sends them with non-blocking sendmsg calls, straight from the
 * pushing thread or batched in flush(). What the socket does not take stays in mQueue, and
 * mHeadOffset says how many wire bytes of the first frame are already gone. The writer fetches the
 * rest with takeAll(), which sets mWriting so that no direct send cuts in until written() clears
 * it. A call that leaves work for a waiting writer clears mWriterWaiting and answers WakeWriter,
 * so a burst wakes it once.
 */
#include "net/server/outbox.h"

#include <cerrno>

#include <sys/socket.h>

#include "net/server/websocket/frames.h"

namespace trickfour::net::server {

std::size_t Outbox::wirePieces(const std::string& frame, bool webSocket, std::size_t skip,
                               std::array<char, 10>& header, iovec out[2]) {
    std::size_t count = 0;
    if (webSocket) {
        const std::size_t headerBytes =
            websocket::writeHeader(websocket::Opcode::Binary, frame.size(), header);
        // With a 4-byte header and a 300-byte frame, a skip of 3 gives two pieces of 1 and 300
        // bytes; a skip of 10 passes the header and gives one piece of 294.
        if (skip < headerBytes) {
            out[count++] = iovec{header.data() + skip, headerBytes - skip};
            skip = 0;
        } else {
            skip -= headerBytes;
        }
    }
    out[count++] = iovec{const_cast<char*>(frame.data() + skip), frame.size() - skip};
    return count;
}

std::size_t Outbox::wireSize(const std::string& frame, bool webSocket) {
    std::array<char, 10> header;
    return frame.size() +
           (webSocket ? websocket::writeHeader(websocket::Opcode::Binary, frame.size(), header) : 0);
}

void Outbox::attach(int fd, bool webSocket) {
    std::lock_guard lock(mMutex);
    mFd = fd;
    mWebSocket = webSocket;
}

Outbox::Push Outbox::push(SharedFrame frame) {
    std::lock_guard lock(mMutex);
    if (mClosed) return Push::Closed;
    std::size_t offset = 0;
    // An empty queue is not enough: frames the writer took have left mQueue but may be half
    // written, which only mWriting shows.
    if (mFd >= 0 && mQueue.empty() && !mWriting) {
        // Nothing ahead of this frame: try the socket itself. The lock keeps close() waiting.
        std::array<char, 10> header;
        iovec pieces[2];
        const std::size_t count = wirePieces(*frame, mWebSocket, 0, header, pieces);
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        const ssize_t n = ::sendmsg(mFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        const std::size_t wire = pieces[0].iov_len + (count > 1 ? pieces[1].iov_len : 0);
        if (n == static_cast<ssize_t>(wire)) return Push::Sent;
        if (n > 0) offset = static_cast<std::size_t>(n);
        // EAGAIN and errors alike go to the writer, which finds out about errors itself.
    }
    return queue(std::move(frame), offset);
}

Outbox::Push Outbox::pushDeferred(SharedFrame frame) {
    std::lock_guard lock(mMutex);
    if (mClosed) return Push::Closed;
    const bool wasWaiting = mWriterWaiting;
    mWriterWaiting = false;  // the flush decides whether the writer is needed
    Push p = queue(std::move(frame), 0);
    if (p == Push::Overflow) return p;
    // The flag was hidden so that queue() could not answer WakeWriter; it is put back for flush()
    // to act on.
    mWriterWaiting = wasWaiting;
    return Push::Deferred;
}

Outbox::Push Outbox::queue(SharedFrame frame, std::size_t offset) {
    const std::size_t rest = wireSize(*frame, mWebSocket) - offset;
    // A frame refused here may already be partly on the wire, so the outbox closes for good
    // instead of going on with the next one.
    if (mUnsent + rest > mMaxBytes) {
        mClosed = true;
        mQueue.clear();
        return Push::Overflow;
    }
    // A non-zero offset comes only from push(), and only with the queue empty, so it belongs to
    // the head.
    if (mQueue.empty()) mHeadOffset = offset;
    mUnsent += rest;
    mQueue.push_back(std::move(frame));
    if (mWriterWaiting) {
        mWriterWaiting = false;
        return Push::WakeWriter;
    }
    return Push::Queued;
}

Outbox::Push Outbox::flush() {
    std::lock_guard lock(mMutex);
    if (mClosed || mQueue.empty() || mWriting) return Push::Queued;
    if (mFd >= 0) {
        constexpr std::size_t MAX_FRAMES = 64;
        iovec pieces[2 * MAX_FRAMES];
        std::array<char, 10> headers[MAX_FRAMES];
        std::size_t wire[MAX_FRAMES];  // each frame's bytes in this send
        std::size_t count = 0;
        std::size_t frames = 0;
        for (; frames < mQueue.size() && frames < MAX_FRAMES; ++frames) {
            const std::size_t skip = frames == 0 ? mHeadOffset : 0;
            const std::size_t n =
                wirePieces(*mQueue[frames], mWebSocket, skip, headers[frames], pieces + count);
            wire[frames] = pieces[count].iov_len + (n > 1 ? pieces[count + 1].iov_len : 0);
            count += n;
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        const ssize_t n = ::sendmsg(mFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            std::size_t sent = static_cast<std::size_t>(n);
            mUnsent = sent > mUnsent ? 0 : mUnsent - sent;
            std::size_t done = 0;
            // With wire sizes 50, 80 and 40 and 100 bytes sent, the first frame is done and the
            // second gets a head offset of 50. If the first is not finished, the bytes add to the
            // offset it had, as wire[0] left those out.
            for (; done < frames && sent >= wire[done]; ++done) sent -= wire[done];
            mHeadOffset = done < frames ? (done == 0 ? mHeadOffset : 0) + sent : 0;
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
        mWriterWaiting = true;
        mWriting = false;
        return false;
    }
    // The bytes stay in mUnsent until written(), so frames in the writer's hands still count
    // against the cap.
    out.swap(mQueue);
    headOffset = mHeadOffset;
    mHeadOffset = 0;
    mWriting = true;
    return true;
}

bool Outbox::holdIfEmpty() {
    std::lock_guard lock(mMutex);
    if (!mQueue.empty()) return false;
    mWriting = true;
    mWriterWaiting = false;
    return true;
}

void Outbox::written(std::size_t bytes) {
    std::lock_guard lock(mMutex);
    mUnsent = bytes > mUnsent ? 0 : mUnsent - bytes;
    mWriting = false;
}

void Outbox::close() {
    std::lock_guard lock(mMutex);
    // Set under the lock, this ends direct sends to the descriptor, whose number the system may
    // hand out again.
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
