// Feeds arbitrary bytes through the frame reader and both message decoders, as a server and a
// client would, with small limits so that their edges are reached often. Whatever decodes must
// encode back to the same payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"

namespace {

using namespace trickfour::net;

template <class Message>
void checkRoundTrip(const Message& message, std::string_view payload) {
    const std::string again = frameOf(message);
    if (std::string_view(again).substr(FRAME_HEADER_BYTES) != payload) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Limits limits;
    limits.maxFrameBytes = 4096;
    limits.maxArgs = 8;
    limits.maxTextBytes = 256;
    limits.maxBytesLength = 256;
    limits.maxArrayLength = 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The first byte picks how the stream is cut into reads, so partial frames are exercised.
    const std::size_t chunk = size > 0 ? 1 + static_cast<std::uint8_t>(bytes[0]) % 64 : 1;
    FrameReader reader(limits.maxFrameBytes, 16);
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
        reader.feed(bytes.substr(at, chunk));
        std::string_view payload;
        for (;;) {
            auto status = reader.next(payload);
            if (status != FrameReader::Status::Frame) {
                if (status != FrameReader::Status::NeedMore) return 0;  // a connection would close here
                break;
            }
            if (auto m = decodeClientMessage(payload, limits)) checkRoundTrip(*m, payload);
            if (auto m = decodeServerMessage(payload, limits)) checkRoundTrip(*m, payload);
        }
    }
    return 0;
}
