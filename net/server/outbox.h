#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include <sys/uio.h>

#include "net/server/member_sink.h"

namespace trickfour::net::server {

// What is queued for one connection, filled from any event loop. When nothing is queued or being
// written, a frame goes straight to the socket from the thread that delivers it (a non-blocking
// send), so a relay on one loop reaches a member on another without waking that loop; only what
// the socket does not take waits here for the connection's writer, which sends it in one go.
// Queued bytes count as unsent until the writer reports them written, so a reader too slow to
// keep up overflows the cap instead of growing the server's memory.
//
// On a WebSocket each frame goes as one binary message: its header (2 to 10 bytes, written as it
// is sent, never stored) before the frame's own bytes. Offsets and counts are of what goes on the
// wire, header included.
class Outbox {
public:
    explicit Outbox(std::size_t maxBytes) : mMaxBytes(maxBytes) {}

    // The socket to send to directly; -1 (the default) queues everything. `webSocket`: frames go
    // as binary messages.
    void attach(int fd, bool webSocket = false);

    enum class Push {
        Sent,        // written to the socket at once
        Deferred,    // queued for the next flush()
        Queued,      // the writer is busy or awake: it will find the frame
        WakeWriter,  // the writer is waiting: wake it
        Overflow,    // over the cap: the frame was dropped and the outbox closed
        Closed,      // closed before: dropped
    };
    Push push(SharedFrame frame);
    // Queues without trying the socket: the caller flushes once it has delivered a batch, so a
    // member who gets several frames in one turn of its loop gets them in one send.
    Push pushDeferred(SharedFrame frame);
    // Sends what is queued straight to the socket (when the writer is not at it); answers
    // WakeWriter when something is left and the writer waits, else Queued.
    Push flush();

    // Moves every queued frame into `out` (emptied first); the first may have been partly sent
    // already: its first `headOffset` bytes. With nothing queued, marks the writer as waiting
    // and returns false; the next push that queues then answers WakeWriter.
    bool takeAll(std::vector<SharedFrame>& out, std::size_t& headOffset);

    // For the writer's own bytes (a WebSocket's control frames): true when nothing is queued, and
    // then nothing is sent directly until written(); false when the queue goes first (a frame
    // may be partly sent already).
    bool holdIfEmpty();
    // The writer wrote what it took.
    void written(std::size_t bytes);
    // No more sending; the socket may be closed once this returns.
    void close();
    bool closed() const;
    std::size_t unsentBytes() const;

    // The wire bytes of `frame` after its first `skip`: on a WebSocket the header (written into
    // `header`) and the frame, else the frame alone. The pieces (one or two) go into `out`.
    static std::size_t wirePieces(const std::string& frame, bool webSocket, std::size_t skip,
                                  std::array<char, 10>& header, iovec out[2]);
    static std::size_t wireSize(const std::string& frame, bool webSocket);

private:
    Push queue(SharedFrame frame, std::size_t offset);

    mutable std::mutex mMutex;
    std::size_t mMaxBytes;
    std::size_t mUnsent = 0;
    std::size_t mHeadOffset = 0;
    std::vector<SharedFrame> mQueue;
    int mFd = -1;
    bool mWebSocket = false;
    bool mWriting = false;  // the writer holds frames it took
    bool mWriterWaiting = false;
    bool mClosed = false;
};

}  // namespace trickfour::net::server
