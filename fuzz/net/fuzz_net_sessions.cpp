// Drives the room server's sessions, rooms and lobby as several clients would, with frames built
// from the input: members connect, say hello, create and join rooms, relay (cached) calls, change
// visibility, leave, send garbage, stop reading and disconnect, in any order. Members sit on three
// event loops, so joining a room moves a member's session to another loop. The loops are polled
// here, one at a time, so a run is repeatable. Checked throughout: every frame the server sends
// decodes within the client's limits, a joiner is a member of the room it was told of, and the
// stores stay within their budget; at the end, with every client gone, nothing is left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"
#include "net/server/server_core.h"
#include "net/server/session.h"

namespace {

using namespace trickfour::net;
using namespace trickfour::net::server;
using asio::ip::tcp;

constexpr int LOOPS = 3;
constexpr std::size_t MAX_MEMBERS = 6;

ServerSettings fuzzSettings() {
    ServerSettings s;
    s.limits.maxFrameBytes = 2048;
    s.limits.maxTextBytes = 256;
    s.limits.maxBytesLength = 256;
    s.limits.maxArgs = 8;
    s.limits.maxProperties = 4;
    s.maxRooms = 4;
    s.maxMembersPerRoom = 4;
    s.maxCachedCallsPerRoom = 6;
    s.maxCachedBytesPerRoom = 4096;
    s.maxUnsentBytes = 16 * 1024;
    s.maxStoredBytes = 24 * 1024;
    s.callBurst = 60;
    return s;
}

// Reads the input front to back; past its end every read is 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool done() const { return mAt >= mSize; }
    std::uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
    std::string text(std::size_t maxLength) {
        const std::size_t n = byte() % (maxLength + 1);
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + byte() % 4));
        return s;
    }
    std::string bytes(std::size_t maxLength) {
        const std::size_t n = std::min<std::size_t>(byte() * 8, maxLength);
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(byte()));
        return s;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

Value valueFrom(Input& in) {
    switch (in.byte() % 4) {
        case 0:
            return std::int32_t{in.byte() % 3};
        case 1:
            return in.byte() % 2 == 1;
        case 2:
            return in.text(8);
        default:
            return ByteString(in.byte() * 4u, 0x5A);  // up to 1 KiB: past the limit at times
    }
}

Properties propertiesFrom(Input& in) {
    Properties p;
    for (int n = in.byte() % 4; n > 0; --n) p["k" + std::to_string(in.byte() % 3)] = valueFrom(in);
    return p;
}

ClientMessage messageFrom(Input& in) {
    switch (in.byte() % 9) {
        case 0:
            return Hello{in.byte() % 4 == 0 ? "v2" : "v1"};
        case 1:
            return JoinRandom{propertiesFrom(in), in.byte() % 6};
        case 2: {
            RoomOptions o;
            o.name = in.byte() % 2 ? "" : "r" + std::to_string(in.byte() % 3);
            o.memberLimit = in.byte() % 6;
            o.properties = propertiesFrom(in);
            if (in.byte() % 2) o.listedKeys = {"k0", "k1"};
            const std::uint8_t flags = in.byte();
            o.visible = flags & 1;
            o.open = flags & 2;
            o.removeCachedCallsOfLeaver = flags & 4;
            return CreateRoom{o};
        }
        case 3:
            return LeaveRoom{};
        case 4:
            return SetRoomVisible{in.byte() % 2 == 1};
        case 5:
            return SetRoomOpen{in.byte() % 2 == 1};
        case 6:
        case 7: {
            SendCall call{in.byte() % 5, in.byte() % 2 == 1, "m" + std::to_string(in.byte() % 3), {}};
            for (int n = in.byte() % 4; n > 0; --n) call.args.push_back(valueFrom(in));
            return call;
        }
        default:
            return Ping{};
    }
}

// One client: its end of a loopback connection, read without blocking.
struct Member {
    tcp::socket socket;
    FrameReader frames{64 * 1024};
    std::vector<MemberNumber> members;  // of the room it was last told it is in
    bool open = true;

    explicit Member(asio::io_context& context) : socket(context) {}

    void send(const std::string& bytes) {
        if (!open) return;
        asio::error_code ec;
        socket.write_some(asio::buffer(bytes), ec);  // a full socket drops the rest, as a reset would
    }
    void receive(const Limits& limits) {
        for (asio::error_code ec; open;) {
            auto space = frames.prepare(4096);
            const std::size_t n = socket.read_some(asio::buffer(space.data(), space.size()), ec);
            if (ec == asio::error::would_block) break;
            if (ec) {
                open = false;
                break;
            }
            frames.commit(n);
        }
        std::string_view payload;
        for (;;) {
            const auto status = frames.next(payload);
            if (status == FrameReader::Status::NeedMore) return;
            // The server never sends what a client with the same limits refuses.
            if (status != FrameReader::Status::Frame || payload.size() > limits.maxFrameBytes) std::abort();
            auto m = decodeServerMessage(payload, limits);
            if (!m) std::abort();
            if (auto* joined = std::get_if<RoomJoined>(&*m)) {
                if (std::find(joined->members.begin(), joined->members.end(), joined->self) ==
                    joined->members.end())
                    std::abort();
                members = joined->members;
            }
        }
    }
};

// One listener for the whole run: a new one per input would use up the ephemeral ports.
tcp::acceptor& listener() {
    static asio::io_context context;
    static tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor;
}

// Closes with a reset: no TIME_WAIT left behind for every client of every input.
void resetClose(tcp::socket& socket) {
    asio::error_code ignored;
    socket.set_option(asio::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
}

class Harness {
public:
    Harness() : mCore(fuzzSettings()), mAcceptor(listener()) {
        for (int i = 0; i < LOOPS; ++i) mCore.loops.push_back(std::make_unique<EventLoop>());
        mCore.connectionCap = 64;
    }
    ~Harness() {
        for (auto& m : mMembers) resetClose(m->socket);
        // Every session ends once its client has gone; then no room, seat or stored byte may be left.
        settle();
        for (auto& loop : mCore.loops)
            if (!loop->sessions.empty()) std::abort();
        if (mCore.lobby.roomCount() != 0 || mCore.storeBudget.used() != 0 ||
            mCore.metrics.connectionsOpen != 0)
            std::abort();
    }

    void run(Input& in) {
        while (!in.done()) {
            const std::uint8_t op = in.byte();
            Member* m = mMembers.empty() ? nullptr : mMembers[in.byte() % mMembers.size()].get();
            switch (op % 8) {
                case 0:
                    if (mMembers.size() < MAX_MEMBERS) connect();
                    break;
                case 1:
                case 2:
                case 3:
                    if (m) m->send(frameOf(messageFrom(in)));
                    break;
                case 4:
                    if (m) {  // several frames in one write
                        std::string burst;
                        for (int n = 2 + in.byte() % 6; n > 0; --n) appendFrame(burst, messageFrom(in));
                        m->send(burst);
                    }
                    break;
                case 5:
                    if (m) m->send(in.bytes(64));  // garbage, or a frame cut short
                    break;
                case 6:
                    if (m) {
                        resetClose(m->socket);
                        m->open = false;
                    }
                    break;
                default:
                    settle();
                    // Members with an odd number read; the others leave their input waiting.
                    for (std::size_t i = 0; i < mMembers.size(); ++i)
                        if (i % 2 == 0 || in.byte() % 2) mMembers[i]->receive(mCore.settings.limits);
                    break;
            }
            if (mCore.storeBudget.used() > mCore.storeBudget.limit()) std::abort();
        }
        settle();
        for (auto& member : mMembers) member->receive(mCore.settings.limits);
    }

private:
    void connect() {
        auto member = std::make_unique<Member>(mClientContext);
        member->socket.connect(mAcceptor.local_endpoint());
        member->socket.non_blocking(true);
        EventLoop& loop = *mCore.loops[mNext++ % LOOPS];
        tcp::socket accepted(loop.context);
        mAcceptor.accept(accepted);
        auto session = std::make_shared<Session>(mCore, loop, std::move(accepted));
        currentLoop() = &loop;
        session->start();
        currentLoop() = nullptr;
        mMembers.push_back(std::move(member));
        settle();
    }

    // Runs every loop's ready work, loop by loop, until none has any left for a few rounds
    // (data on loopback may take a moment to be readable on the other end).
    void settle() {
        for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 10000; ++rounds) {
            std::size_t ran = 0;
            for (auto& loop : mCore.loops) {
                currentLoop() = loop.get();
                loop->context.restart();
                ran += loop->context.poll();
            }
            currentLoop() = nullptr;
            quiet = ran == 0 ? quiet + 1 : 0;
        }
    }

    ServerCore mCore;
    asio::io_context mClientContext;
    tcp::acceptor& mAcceptor;
    std::vector<std::unique_ptr<Member>> mMembers;
    std::size_t mNext = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Harness harness;
    harness.run(in);
    return 0;
}
