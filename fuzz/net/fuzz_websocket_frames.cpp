// Feeds arbitrary bytes to the WebSocket frame parser twice: whole, and in pieces whose sizes come
// from the input. Both must see the same messages, control frames and verdict; no message may
// pass its cap, and a fault is final.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/server/websocket/frames.h"

namespace {

using trickfour::net::server::websocket::FrameParser;

constexpr std::size_t CAP = 300;
constexpr std::size_t FRAGMENTS = 5;

struct Seen {
    // The events in order, as text; data is joined without a mark between chunks, so a message
    // delivered in different cuts still gives the same log.
    std::string log;
    FrameParser::Error error = FrameParser::Error::None;
};

// Takes `bytes` by value because the parser gets a writable span over it; each run starts from an
// unchanged copy.
Seen run(std::string bytes, const std::uint8_t* pieces, std::size_t pieceCount) {
    FrameParser parser(CAP, FRAGMENTS);
    Seen seen;
    std::size_t message = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        // Sizes repeat in a cycle and are 1 to 17 bytes, never 0, so `at` moves on: a size byte of
        // 20 gives 1 + 3 = 4.
        const std::size_t piece = pieceCount ? 1 + pieces[i % pieceCount] % 17 : bytes.size();
        std::span<char> input(bytes.data() + at, std::min(piece, bytes.size() - at));
        at += input.size();
        std::string_view data;
        for (;;) {
            const auto event = parser.next(input, data);
            if (event == FrameParser::Event::NeedMore) {
                if (!input.empty()) std::abort();  // NeedMore only when all was taken
                break;
            }
            if (event == FrameParser::Event::Failed) {
                seen.error = parser.error();
                if (parser.next(input, data) != FrameParser::Event::Failed) std::abort();
                return seen;
            }
            if (event == FrameParser::Event::Data) {
                // Summed over the Data events up to MessageEnd; a control event in between leaves
                // the sum alone.
                message += data.size();
                if (message > CAP) std::abort();
                seen.log += data;
            } else if (event == FrameParser::Event::MessageEnd) {
                message = 0;
                seen.log += "<end>";
            } else {
                // 125 bytes is the most a WebSocket control frame may carry.
                if (data.size() > 125) std::abort();
                seen.log +=
                    "<control " + std::to_string(static_cast<int>(event)) + ":" + std::string(data) + ">";
            }
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // At most 7 piece sizes, and no more than the bytes that follow: with size 3 and data[0] 5,
    // two sizes are taken and the payload is empty.
    const std::size_t pieceCount = std::min<std::size_t>(data[0] % 8, size - 1);
    const std::uint8_t* pieces = data + 1;
    const std::string bytes(reinterpret_cast<const char*>(data + 1 + pieceCount), size - 1 - pieceCount);
    const Seen whole = run(bytes, nullptr, 0);
    const Seen split = run(bytes, pieces, pieceCount);
    if (whole.log != split.log || whole.error != split.error) std::abort();
    return 0;
}
