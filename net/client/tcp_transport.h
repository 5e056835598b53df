/*
 * Passes frames and messages between the main thread and a link's io thread: send() fills an
 * outgoing buffer that the link writes, push() queues what arrives, and receive() empties that
 * queue.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/client/tcp_room_client.h"
#include "net/client/transport.h"

namespace trickfour::net {

// One TCP link at a time, run by its own io thread; the Asio side lives in the .cpp.
class TcpTransport : public Transport {
public:
    explicit TcpTransport(TcpClientSettings settings);
    ~TcpTransport() override;

    void open() override;
    void close() override;
    void send(const ClientMessage& message, std::string frame) override;
    void setMaxMissedHeartbeats(int count) override { mMaxMissed = count; }
    void receive(std::vector<Incoming>& out) override;

    bool waitForIncoming(std::chrono::milliseconds timeout);

    struct Link;

private:
    friend struct Link;
    void push(Incoming item);
    void queueFrame(std::string frame);

    TcpClientSettings mSettings;
    // Atomic because the main thread sets it while the io thread reads it.
    std::atomic<int> mMaxMissed;
    // Guards mIncoming, mOutgoing, mWriterWaiting and mEnded, and is not held during socket work.
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<Incoming> mIncoming;
    std::string mOutgoing;
    bool mWriterWaiting = false;
    bool mEnded = false;
    std::unique_ptr<Link> mLink;
};

}  // namespace trickfour::net
