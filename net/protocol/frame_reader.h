#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace trickfour::net {

// Cuts a byte stream into frame payloads. Bytes are written straight into its buffer
// (prepare/commit), so a socket read lands where the frames are cut from.
class FrameReader {
public:
    explicit FrameReader(std::uint32_t maxFrameBytes, std::size_t initialCapacity = 1024);

    enum class Status {
        Frame,      // `payload` holds the next frame's payload
        NeedMore,   // no whole frame buffered yet
        Oversized,  // the next frame says it is longer than allowed
        Empty,      // the next frame has no payload at all
    };

    // Writable space at the end of the buffer, at least `minSpace` bytes.
    std::span<char> prepare(std::size_t minSpace = 512);
    void commit(std::size_t n);
    // Copies bytes in (for callers that have them elsewhere).
    void feed(std::string_view bytes);

    // The payload view stays valid until the next prepare() or feed().
    Status next(std::string_view& payload);

    std::size_t buffered() const { return mEnd - mBegin; }
    std::size_t capacity() const { return mBuffer.size(); }

private:
    std::uint32_t mMaxFrameBytes;
    std::vector<char> mBuffer;
    std::size_t mBegin = 0;
    std::size_t mEnd = 0;
    std::size_t mInitialCapacity;
};

}  // namespace trickfour::net
