#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "net/server/member_sink.h"

namespace trickfour::net::server {

// What is queued for one connection, filled from any event loop and emptied by the connection's
// writer in one go. Bytes count as unsent until the writer reports them written, so a reader too
// slow to keep up overflows the cap instead of growing the server's memory.
class Outbox {
public:
    explicit Outbox(std::size_t maxBytes) : mMaxBytes(maxBytes) {}

    enum class Push {
        Queued,      // the writer is busy or awake: it will find the frame
        WakeWriter,  // the writer is waiting: wake it
        Overflow,    // over the cap: the frame was dropped and the outbox closed
        Closed,      // closed before: dropped
    };
    Push push(SharedFrame frame);

    // Moves every queued frame into `out` (emptied first). With nothing queued, marks the writer
    // as waiting and returns false; the next push then answers WakeWriter.
    bool takeAll(std::vector<SharedFrame>& out);

    void written(std::size_t bytes);
    void close();
    bool closed() const;
    std::size_t unsentBytes() const;

private:
    mutable std::mutex mMutex;
    std::size_t mMaxBytes;
    std::size_t mUnsent = 0;
    std::vector<SharedFrame> mQueue;
    bool mWriterWaiting = false;
    bool mClosed = false;
};

}  // namespace trickfour::net::server
