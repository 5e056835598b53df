/*
 * Cuts a byte stream into length-prefixed payloads inside one growing buffer, where the bytes from
 * mBegin up to mEnd are those not yet handed out. Input comes in by prepare() and then commit(),
 * or by feed(), which does both; next() is then called until it stops returning Frame. next()
 * moves nothing but mBegin and leaves compaction to prepare(), so several payload views can be
 * held at once.
 */
#include "net/protocol/frame_reader.h"

#include <algorithm>
#include <cstring>

#include "net/protocol/limits.h"

namespace trickfour::net {

FrameReader::FrameReader(std::uint32_t maxFrameBytes, std::size_t initialCapacity)
    : mMaxFrameBytes(maxFrameBytes), mBuffer(initialCapacity), mInitialCapacity(initialCapacity) {}

std::span<char> FrameReader::prepare(std::size_t minSpace) {
    // Move what is left to the front; give a grown buffer back once it is empty again.
    if (mBegin == mEnd) {
        mBegin = mEnd = 0;
        if (mBuffer.size() > 4 * mInitialCapacity) {
            mBuffer.resize(mInitialCapacity);
            mBuffer.shrink_to_fit();
        }
    } else if (mBegin > 0) {
        std::memmove(mBuffer.data(), mBuffer.data() + mBegin, mEnd - mBegin);
        mEnd -= mBegin;
        mBegin = 0;
    }
    // Doubling keeps repeated growth cheap, and the sum covers a larger request: size 1024, mEnd
    // 1000 and minSpace 2000 give max(2048, 3000) = 3000.
    if (mBuffer.size() - mEnd < minSpace) mBuffer.resize(std::max(mBuffer.size() * 2, mEnd + minSpace));
    return {mBuffer.data() + mEnd, mBuffer.size() - mEnd};
}

void FrameReader::commit(std::size_t n) {
    mEnd = std::min(mEnd + n, mBuffer.size());
}

void FrameReader::feed(std::string_view bytes) {
    auto space = prepare(bytes.size());
    std::memcpy(space.data(), bytes.data(), bytes.size());
    commit(bytes.size());
}

FrameReader::Status FrameReader::next(std::string_view& payload) {
    const std::size_t have = mEnd - mBegin;
    if (have < FRAME_HEADER_BYTES) return Status::NeedMore;
    const auto* h = reinterpret_cast<const unsigned char*>(mBuffer.data() + mBegin);
    const std::uint32_t length = (std::uint32_t{h[0]} << 24) | (std::uint32_t{h[1]} << 16) |
                                 (std::uint32_t{h[2]} << 8) | std::uint32_t{h[3]};
    if (length == 0) return Status::Empty;
    // Tested before waiting for the body, so the header alone is enough to refuse a frame. mBegin
    // stays put, so later calls give the same status.
    if (length > mMaxFrameBytes) return Status::Oversized;
    if (have - FRAME_HEADER_BYTES < length) return Status::NeedMore;
    payload = std::string_view(mBuffer.data() + mBegin + FRAME_HEADER_BYTES, length);
    mBegin += FRAME_HEADER_BYTES + length;
    return Status::Frame;
}

}  // namespace trickfour::net
