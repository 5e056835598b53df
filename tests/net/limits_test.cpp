#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "net/server/outbox.h"
#include "net/server/settings.h"
#include "net/server/token_bucket.h"
#include "net/server/websocket/frames.h"

namespace trickfour::net::server {
namespace {

TEST(TokenBucket, AllowsTheBurstThenTheRate) {
    // Each take is handed its time, so the test moves through an hour without sleeping.
    const auto t0 = TokenBucket::Clock::time_point{} + std::chrono::hours(1);
    TokenBucket bucket(20, 40, t0);
    int taken = 0;
    while (bucket.take(t0)) ++taken;
    EXPECT_EQ(taken, 40);
    EXPECT_FALSE(bucket.take(t0 + std::chrono::milliseconds(40)));  // 0.8 of a token back
    // 60 ms at 20 a second is 1.2 tokens. This holds only if the refused take at 40 ms kept its
    // 0.8, as the 20 ms since then bring just 0.4.
    EXPECT_TRUE(bucket.take(t0 + std::chrono::milliseconds(60)));
    // A long pause refills to the burst, not beyond.
    const auto later = t0 + std::chrono::hours(1);
    taken = 0;
    while (bucket.take(later)) ++taken;
    EXPECT_EQ(taken, 40);
}

TEST(Outbox, CountsUnsentBytesUntilWrittenAndClosesOverTheCap) {
    // With 40-byte frames, two make 80 and fit under the cap of 100; a third would make 120.
    Outbox outbox(100);
    auto frame = std::make_shared<const std::string>(40, 'x');
    std::vector<SharedFrame> batch;
    std::size_t offset = 0;
    EXPECT_FALSE(outbox.takeAll(batch, offset));  // the writer now waits
    EXPECT_EQ(outbox.push(frame), Outbox::Push::WakeWriter);
    // The first push already woke the writer, so this one just joins the queue.
    EXPECT_EQ(outbox.push(frame), Outbox::Push::Queued);
    EXPECT_TRUE(outbox.takeAll(batch, offset));
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(outbox.unsentBytes(), 80u);  // taken, not yet written
    // The count falls from 80 to 0, which makes room for two more frames. The writer has not gone
    // back to waiting, so they are Queued and wake nobody.
    outbox.written(80);
    EXPECT_EQ(outbox.push(frame), Outbox::Push::Queued);
    EXPECT_EQ(outbox.push(frame), Outbox::Push::Queued);
    // 80 + 40 is over 100. The overflow closes the outbox for good, so the next push gets Closed
    // and not a second Overflow.
    EXPECT_EQ(outbox.push(frame), Outbox::Push::Overflow);
    EXPECT_TRUE(outbox.closed());
    EXPECT_EQ(outbox.push(frame), Outbox::Push::Closed);
}

TEST(Outbox, DeferredFramesLeaveInOneSendAtTheFlush) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    Outbox outbox(1 << 20);
    // With a socket attached, the outbox can send by itself, and the test reads what came out at
    // fds[1].
    outbox.attach(fds[0]);
    std::vector<SharedFrame> batch;
    std::size_t offset = 0;
    EXPECT_FALSE(outbox.takeAll(batch, offset));  // the writer waits
    EXPECT_EQ(outbox.pushDeferred(std::make_shared<const std::string>("abc")), Outbox::Push::Deferred);
    EXPECT_EQ(outbox.pushDeferred(std::make_shared<const std::string>("def")), Outbox::Push::Deferred);
    char got[16] = {};
    // MSG_DONTWAIT matters here: with nothing sent, a plain recv would block forever.
    EXPECT_EQ(::recv(fds[1], got, sizeof got, MSG_DONTWAIT), -1);  // nothing sent before the flush
    // Queued and not WakeWriter: the socket took all six bytes, so the writer has nothing to do.
    EXPECT_EQ(outbox.flush(), Outbox::Push::Queued);
    EXPECT_EQ(::recv(fds[1], got, sizeof got, 0), 6);
    EXPECT_EQ(std::string(got, 6), "abcdef");
    EXPECT_EQ(outbox.unsentBytes(), 0u);
    // With nothing queued, a push goes straight out.
    EXPECT_EQ(outbox.push(std::make_shared<const std::string>("g")), Outbox::Push::Sent);
    outbox.close();
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(Outbox, WhatTheSocketDoesNotTakeIsLeftToTheWriter) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // A small send buffer, and nobody reading at fds[1], make sure that a frame of 1 MiB cannot go
    // out whole.
    int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    Outbox outbox(64 << 20);
    outbox.attach(fds[0]);
    std::vector<SharedFrame> batch;
    std::size_t offset = 0;
    EXPECT_FALSE(outbox.takeAll(batch, offset));
    const auto big = std::make_shared<const std::string>(1 << 20, 'x');
    outbox.pushDeferred(big);
    EXPECT_EQ(outbox.flush(), Outbox::Push::WakeWriter);  // the socket took part of it
    ASSERT_TRUE(outbox.takeAll(batch, offset));
    ASSERT_EQ(batch.size(), 1u);
    // The half-sent frame is still in the batch as a whole; `offset` says how much of it has gone,
    // and the writer must go on from there or the stream would repeat bytes.
    EXPECT_GT(offset, 0u);
    EXPECT_EQ(outbox.unsentBytes(), big->size() - offset);
    outbox.close();
    ::close(fds[0]);
    ::close(fds[1]);
}

// Everything readable on `fd` now.
std::string drain(int fd) {
    std::string got;
    char chunk[65536];
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
        got.append(chunk, static_cast<std::size_t>(n));
    return got;
}

TEST(Outbox, OnAWebSocketEachFrameLeavesAsOneBinaryMessageSentDirectlyQueuedOrInPart) {
    using websocket::Opcode;
    // Sizes for each length form of the header (7, 16 and 64 bits); the largest fills the socket.
    for (std::size_t size : {std::size_t{3}, std::size_t{300}, std::size_t{70000}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        int small = 4096;
        ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        Outbox outbox(64 << 20);
        outbox.attach(fds[0], true);
        std::vector<SharedFrame> batch;
        std::size_t offset = 0;
        EXPECT_FALSE(outbox.takeAll(batch, offset));
        const auto frame = std::make_shared<const std::string>(size, 'f');
        const auto second = std::make_shared<const std::string>("second");
        const Outbox::Push first = outbox.push(frame);
        std::string wire = drain(fds[1]);
        // The writer writes what the socket did not take, from where it stopped.
        if (first != Outbox::Push::Sent) {
            EXPECT_EQ(first, Outbox::Push::WakeWriter);
            EXPECT_FALSE(outbox.holdIfEmpty());  // a control frame waits for the rest of this one
            ASSERT_TRUE(outbox.takeAll(batch, offset));
            EXPECT_EQ(offset, wire.size());
            std::array<char, 10> header;
            iovec pieces[2];
            const std::size_t n = Outbox::wirePieces(*batch[0], true, offset, header, pieces);
            for (std::size_t p = 0; p < n; ++p)
                wire.append(static_cast<const char*>(pieces[p].iov_base), pieces[p].iov_len);
            EXPECT_EQ(outbox.unsentBytes(), wire.size() - offset);
            outbox.written(wire.size() - offset);
            EXPECT_FALSE(outbox.takeAll(batch, offset));
        }
        EXPECT_EQ(wire, websocket::encodeFrame(Opcode::Binary, *frame));
        EXPECT_EQ(outbox.unsentBytes(), 0u);
        // While the writer sends a control frame of its own, nothing goes straight to the socket.
        ASSERT_TRUE(outbox.holdIfEmpty());
        EXPECT_EQ(outbox.push(second), Outbox::Push::Queued);
        EXPECT_EQ(drain(fds[1]), "");
        outbox.written(0);
        EXPECT_EQ(outbox.flush(), Outbox::Push::Queued);
        EXPECT_EQ(drain(fds[1]), websocket::encodeFrame(Opcode::Binary, *second));
        // Deferred frames leave in one send, each as its own message.
        outbox.pushDeferred(second);
        outbox.pushDeferred(second);
        EXPECT_EQ(outbox.flush(), Outbox::Push::Queued);
        EXPECT_EQ(drain(fds[1]), websocket::encodeFrame(Opcode::Binary, *second) +
                                     websocket::encodeFrame(Opcode::Binary, *second));
        outbox.close();
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

TEST(Settings, ReadsAFileAndRefusesUnknownKeysAndWrongTypes) {
    auto s = settingsFromJson(
        R"({"threads": 3, "callsPerSecond": 5, "spinMicros": 50, "limits": {"maxFrameBytes": 4096}})");
    EXPECT_EQ(s.threads, 3);
    EXPECT_EQ(s.spinMicros, 50);
    EXPECT_EQ(s.callsPerSecond, 5);
    EXPECT_EQ(s.limits.maxFrameBytes, 4096u);
    EXPECT_EQ(s.callBurst, 40);  // untouched defaults stay
    // A misspelt key is an error, so a typing slip cannot leave a default silently in force.
    EXPECT_THROW(settingsFromJson(R"({"thread": 3})"), std::runtime_error);
    EXPECT_THROW(settingsFromJson(R"({"limits": {"maxFrames": 1}})"), std::runtime_error);
    EXPECT_THROW(settingsFromJson(R"({"threads": "many"})"), std::runtime_error);
    EXPECT_THROW(settingsFromJson(R"({"heartbeatMs": 0})"), std::runtime_error);
    EXPECT_THROW(settingsFromJson(R"({"spinMicros": -1})"), std::runtime_error);
    EXPECT_THROW(settingsFromJson("[1]"), std::runtime_error);
    // A joiner's catch-up (the cached calls a room may hold, and a frame) must fit half the output cap.
    EXPECT_NO_THROW(settingsFromJson(R"({"maxUnsentBytes": 262144, "maxCachedBytesPerRoom": 114684})"));
    // Half of 262144 is 131072; less 114684, that leaves 16388, the default frame cap of 16384 and
    // 4 bytes. One more cached byte no longer fits.
    EXPECT_THROW(settingsFromJson(R"({"maxUnsentBytes": 262144, "maxCachedBytesPerRoom": 114685})"),
                 std::runtime_error);
    EXPECT_THROW(settingsFromJson(R"({"maxMembersPerRoom": 300})"), std::runtime_error);
    // Text that is not JSON at all fails with the same exception type as a bad setting, so a
    // caller has one type to catch.
    EXPECT_THROW(settingsFromJson("{"), std::runtime_error);
}

TEST(Settings, DefaultsHaveEveryLimitOn) {
    ServerSettings s;
    EXPECT_EQ(s.limits.maxFrameBytes, 16u * 1024);
    EXPECT_EQ(s.callsPerSecond, 20);
    EXPECT_EQ(s.callBurst, 40);
    EXPECT_GT(s.maxConnections, 0u);
    EXPECT_GT(s.maxRooms, 0u);
    EXPECT_GT(s.maxUnsentBytes, 0u);
    EXPECT_GT(s.maxStoredBytes, 0u);
    EXPECT_NO_THROW(s.check());
    EXPECT_GE(s.resolvedThreads(), 1);
    EXPECT_LE(s.resolvedThreads(), 8);
}

}  // namespace
}  // namespace trickfour::net::server
