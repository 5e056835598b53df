/*
 * Drives one thread's share of simulated clients that connect, gather in rooms and send each other
 * calls whose delivery is timed and checked. run() connects them with blocking calls, then enters
 * an asio loop where a 1 ms tick sends what is due and read handlers take in what arrives. Both
 * put outgoing frames into a member's buffer through queue(), and flush() writes them once the
 * pass is over. Member state belongs to the loop's thread, so postJoins() and postSending() post
 * their work to it. The order is run(), joins once the rooms exist, sending once the members are
 * in, then stop().
 */
#include "apps/trickfour-load/load_worker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <span>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "net/protocol/codec.h"
#include "net/server/websocket/frames.h"

namespace trickfour::load {

using asio::ip::tcp;
using namespace trickfour::net;

// Steady time, so an adjustment of the wall clock cannot distort a latency. Stamps taken by
// different workers of one process compare directly, which the delivery timing relies on.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One simulated client. Handlers keep a reference to it across asynchronous calls, so it lives
// behind a pointer in mMembers and its address stays put when that vector grows.
struct LoadWorker::Member {
    explicit Member(asio::io_context& context) : socket(context) {}
    int room = 0;
    bool creator = false;
    tcp::socket socket;
    FrameReader frames{Limits{}.maxFrameBytes, 2048};
    // Over WebSocket: the bytes as read, and the server's frames parsed out of them.
    std::vector<char> raw;
    std::unique_ptr<net::server::websocket::FrameParser> ws;
    // New frames collect in pending while inflight is the buffer of the running write, which must
    // neither change nor move until that write completes.
    std::string pending, inflight;
    // dirty means the member is already listed in mDirty, and dead is final: nothing clears it.
    bool writing = false, dirty = false, dead = false, inLobby = false;
    bool redirected = false;  // on the server a redirect named: its lobby is not a new one
    int generation = 0;       // of the socket: handlers of a replaced one do nothing
    std::int64_t joinSentAt = 0;
    // Stays 0 until the server reports the room joined; a match mix turns numbers 1 to 4 into
    // seats 0 to 3.
    MemberNumber self = 0;
    std::uint32_t seq = 0;
    std::int64_t phaseNs = 0;
    std::int64_t pingPhaseNs = 0;  // when in each heartbeat interval it pings
    std::int64_t lastSent = 0;
    std::vector<std::int32_t> lastSeen = std::vector<std::int32_t>(17, -1);  // by sender number
    // Match mix: this member's seat, its next call to send, and the next call it awaits from each
    // seat (positions in the script's lists, and the cycle they are in).
    int seat = -1;
    std::size_t sendPos = 0;
    std::int64_t sendCycle = 0;
    std::array<std::size_t, MATCH_SEATS> receivePos{};
    std::array<std::int64_t, MATCH_SEATS> receiveCycle{};
};

namespace {

// Writes the low byte last: 258 becomes six zero bytes, then 1 and 2. fromBigEndian() must stay
// its exact inverse.
ByteString bigEndian(std::int64_t v) {
    ByteString b(8);
    for (int i = 7; i >= 0; --i, v >>= 8)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v & 0xFF);
    return b;
}

std::int64_t fromBigEndian(const ByteString& b) {
    std::int64_t v = 0;
    for (auto x : b) v = (v << 8) | x;
    return v;
}

// A call of the given frame size: sequence number, send time, padding.
std::string callFrame(std::uint32_t seq, std::int64_t sentAt, int frameBytes) {
    // The fixed parts add up to 33 bytes, so a frame of 100 gets 67 bytes of padding. A request
    // below 33 gets no padding and simply comes out larger than asked.
    constexpr int FIXED = 4 + 1 + 4 + 1 + 3 + 1 + 5 + 11 + 3;  // header .. padding's own length field
    const int padding = std::max(0, frameBytes - FIXED);
    SendCall call{TO_ALL,
                  false,
                  "m",
                  {static_cast<std::int32_t>(seq), bigEndian(sentAt),
                   ByteString(static_cast<std::size_t>(padding), 0x78)}};
    return frameOf(ClientMessage{std::move(call)});
}

}  // namespace

LoadWorker::LoadWorker(int index, const LoadPlan& plan, SetupCounters& counters)
    : mIndex(index), mPlan(plan), mCounters(counters) {}

// Defined here because destroying the pointers in mMembers needs the complete Member type.
LoadWorker::~LoadWorker() = default;

// Runs on the worker's own thread and returns only after stop(). Frames queued during setup leave
// in the second loop, once the connecting is over.
void LoadWorker::run() {
    try {
        // A rate of 5 calls a second gives a period of 200,000,000 ns; each member's phase then
        // falls between 0 and one less than that, which spreads the sends over the period.
        mPeriodNs = static_cast<std::int64_t>(1e9 / mPlan.rate);
        // The seed depends only on the worker's index, so a repeated run gets the same phases
        // while the workers differ from each other.
        std::mt19937_64 random(1234567u + static_cast<unsigned>(mIndex));
        std::uniform_int_distribution<std::int64_t> phase(0, mPeriodNs - 1);
        std::uniform_int_distribution<std::int64_t> pingPhase(0, HEARTBEAT_NS - 1);
        const std::string hello = frameOf(ClientMessage{Hello{"load"}});
        // Members are numbered across the whole plan and dealt out by thread. With 4 threads and 4
        // members a room, worker 1 takes 1, 5, 9 and so on: one member of each room and no
        // creator, since creators are the multiples of 4.
        for (int g = mIndex; g < mPlan.rooms * mPlan.members; g += mPlan.threads) {
            auto m = std::make_unique<Member>(mContext);
            m->room = g / mPlan.members;
            m->creator = g % mPlan.members == 0;
            m->phaseNs = phase(random);
            m->pingPhaseNs = pingPhase(random);
            const auto& [host, port] = mPlan.servers[static_cast<std::size_t>(g) % mPlan.servers.size()];
            connect(*m, host, port);
            queue(*m, hello);
            mMembers.push_back(std::move(m));
        }
    } catch (const std::exception& e) {
        // A failed connection ends the setup loop, but the members connected before it still go on
        // to run.
        error = e.what();
        ++mCounters.failures;
    }
    for (auto& m : mMembers) {
        mBySchedule.push_back(m.get());
        mByPing.push_back(m.get());
        read(*m);
        flush(*m);
    }
    // tick() walks both lists with a cursor and stops at the first entry not yet due, which is
    // correct only while they are sorted by phase.
    std::sort(mBySchedule.begin(), mBySchedule.end(),
              [](auto* a, auto* b) { return a->phaseNs < b->phaseNs; });
    std::sort(mByPing.begin(), mByPing.end(),
              [](auto* a, auto* b) { return a->pingPhaseNs < b->pingPhaseNs; });
    mPingStart = nowNs();
    mTimer.expires_after(std::chrono::milliseconds(1));
    mTimer.async_wait([this](const asio::error_code& ec) {
        if (!ec) tick();
    });
    // Keeps run() from returning if the loop should run out of pending work; stop() ends it
    // regardless.
    auto guard = asio::make_work_guard(mContext);
    mContext.run();
}

void LoadWorker::connect(Member& m, const std::string& host, std::uint16_t port) {
    m.socket.connect(tcp::endpoint(asio::ip::make_address(host), port));
    m.socket.set_option(tcp::no_delay(true));
    if (!mPlan.webSocket) return;
    // The opening handshake, blocking: it is part of the setup, not of the measured window.
    const std::string request =
        "GET / HTTP/1.1\r\nHost: " + host +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    asio::write(m.socket, asio::buffer(request));
    std::string answer;
    char byte = 0;
    // Reads one byte at a time so that nothing beyond the blank line is consumed: frames the
    // server sends right after the handshake stay in the socket for read(). The 4096 limit ends
    // the loop on an endless answer.
    while (answer.size() < 4096 && !answer.ends_with("\r\n\r\n")) {
        asio::read(m.socket, asio::buffer(&byte, 1));
        answer += byte;
    }
    if (!answer.starts_with("HTTP/1.1 101 "))
        throw std::runtime_error("WebSocket upgrade refused: " + answer.substr(0, 40));
    m.raw.resize(4096);
    m.ws = std::make_unique<net::server::websocket::FrameParser>(std::size_t{1} << 20, 1024, false);
}

// Moves a member to the server the redirect names and redeems its ticket there. This runs inside
// the old socket's read handler, which sees the changed generation and leaves further reading to
// the read started here.
void LoadWorker::follow(Member& m, const Redirect& redirect) {
    ++redirects;
    // Raised before the close, so the handlers that the close aborts find a stale generation and
    // leave the new connection's state alone.
    ++m.generation;
    asio::error_code ignored;
    m.socket.close(ignored);
    m.socket = tcp::socket(mContext);
    m.frames = FrameReader{Limits{}.maxFrameBytes, 2048};
    m.pending.clear();
    // The aborted write's handler returns before it resets this flag, so without this line flush()
    // would never write to the new socket.
    m.writing = false;
    m.redirected = true;
    try {
        connect(m, redirect.host, static_cast<std::uint16_t>(redirect.port));
    } catch (const std::exception& e) {
        error = std::string("redirect: ") + e.what();
        ++mCounters.failures;
        m.dead = true;
        return;
    }
    queue(m, frameOf(ClientMessage{Hello{"load"}}));
    queue(m, frameOf(ClientMessage{RedeemTicket{redirect.ticket}}));
    read(m);
}

// Starts one read and renews it from its own handler, so a member has a single read outstanding
// per socket. Plain TCP reads straight into the frame reader, while WebSocket bytes go through raw
// first because their framing has to be removed.
void LoadWorker::read(Member& m) {
    auto space = m.ws ? std::span<char>(m.raw) : m.frames.prepare(1024);
    m.socket.async_read_some(
        asio::buffer(space.data(), space.size()),
        [this, &m, generation = m.generation](const asio::error_code& ec, std::size_t n) {
            if (generation != m.generation) return;  // a socket given up for a redirect
            if (ec) {
                // Reads aborted by stop(), or failing on a member already given up, do not count
                // as disconnects.
                if (!m.dead && !mContext.stopped()) ++disconnects;
                m.dead = true;
                return;
            }
            // Taken once, before any parsing, so decoding time stays out of the latencies;
            // messages that arrived in the same read share this stamp.
            const std::int64_t at = nowNs();
            if (m.ws) {
                std::span<char> input(m.raw.data(), n);
                std::string_view data;
                for (auto e = m.ws->next(input, data);
                     e != net::server::websocket::FrameParser::Event::NeedMore; e = m.ws->next(input, data)) {
                    if (e == net::server::websocket::FrameParser::Event::Data) m.frames.feed(data);
                    if (e == net::server::websocket::FrameParser::Event::Failed ||
                        e == net::server::websocket::FrameParser::Event::Close) {
                        error = "bad or closing WebSocket frame from the server";
                        m.dead = true;
                        return;
                    }
                }
            } else {
                m.frames.commit(n);
            }
            std::string_view payload;
            for (;;) {
                auto status = m.frames.next(payload);
                if (status == FrameReader::Status::NeedMore) break;
                auto message = status == FrameReader::Status::Frame ? decodeServerMessage(payload, Limits{})
                                                                    : std::nullopt;
                if (!message) {
                    error = "bad frame from the server";
                    m.dead = true;
                    return;
                }
                onMessage(m, std::move(*message), at);
                if (generation != m.generation) break;  // followed a redirect: the new socket reads
            }
            // Sends the replies now rather than at the next tick. Handling one member's message
            // may have queued frames, and the flag must be cleared so that queue() can list the
            // member again.
            for (Member* d : mDirty) {
                d->dirty = false;
                flush(*d);
            }
            mDirty.clear();
            if (generation == m.generation) read(m);
        });
}

void LoadWorker::onMessage(Member& m, ServerMessage message, std::int64_t at) {
    if (auto* call = std::get_if<Call>(&message); call && mPlan.mix) {
        receiveMix(m, *call, at);
        return;
    }
    if (auto* call = std::get_if<Call>(&message)) {
        if (call->args.size() < 2 || call->sender < 1 || call->sender > 16) return;
        const auto seq = std::get<std::int32_t>(call->args[0]);
        const std::int64_t sentAt = fromBigEndian(std::get<ByteString>(call->args[1]));
        std::int32_t& last = m.lastSeen[static_cast<std::size_t>(call->sender)];
        // Numbers are tracked per sender. After 7, another 7 is a duplicate, a 5 is reordered, and
        // a 10 counts as one gap however many are absent, after which 10 is the new mark. The
        // first number seen from a sender is accepted whatever it is.
        if (seq == last)
            ++duplicates;
        else if (seq < last)
            ++reordered;
        else {
            if (seq != last + 1 && last >= 0) ++gaps;
            last = seq;
        }
        // A delivery belongs to the window in which it was sent, not received, so late arrivals
        // still count and the total can be set against expectedInWindow.
        if (sentAt >= mWindow.from && sentAt < mWindow.until) {
            latency.add(at - sentAt);
            receivedInWindow.fetch_add(1, std::memory_order_relaxed);
        }
        return;
    }
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Redirect>) {
                follow(m, x);
            } else if constexpr (std::is_same_v<T, LobbyJoined>) {
                if (m.self != 0 || m.redirected) return;  // only the first lobby, before the room
                m.inLobby = true;
                ++mCounters.inLobby;
                if (m.creator) {
                    // The room carries its number both in its name and as property L, by which
                    // postJoins() looks for it. With a base of 100, room 3 is "load-103" with L =
                    // 103.
                    RoomOptions room;
                    room.name = "load-" + std::to_string(mPlan.roomBase + m.room);
                    room.memberLimit = mPlan.members;
                    room.properties = {{"L", std::int32_t{mPlan.roomBase + m.room}}};
                    room.listedKeys = {"L"};
                    queue(m, frameOf(ClientMessage{CreateRoom{room}}));
                }
            } else if constexpr (std::is_same_v<T, RoomJoined>) {
                m.self = x.self;
                // Creators send no join request, so they have no start time to measure from.
                if (!m.creator) joinTime.add(at - m.joinSentAt);
                ++(m.creator ? mCounters.created : mCounters.joined);
            } else if constexpr (std::is_same_v<T, JoinRandomFailed> || std::is_same_v<T, JoinFailed> ||
                                 std::is_same_v<T, CreateFailed> || std::is_same_v<T, Bye>) {
                ++mCounters.failures;
            }
        },
        message);
}

// Only appends the frame and lists the member; the caller's pass must end by flushing mDirty.
// Frames queued in one pass thus leave in a single write. WebSocket requires a client to mask its
// frames, hence the mask.
void LoadWorker::queue(Member& m, std::string_view frame) {
    static const std::array<std::uint8_t, 4> MASK = {0x12, 0x34, 0x56, 0x78};
    if (m.ws)
        m.pending.append(
            net::server::websocket::encodeFrame(net::server::websocket::Opcode::Binary, frame, &MASK));
    else
        m.pending.append(frame);
    m.lastSent = nowNs();
    if (!m.dirty) {
        m.dirty = true;
        mDirty.push_back(&m);
    }
}

// Keeps one write per socket under way, since overlapping writes could mix their bytes. Whatever
// is queued meanwhile waits in pending, and the completion handler calls flush() again to send it.
void LoadWorker::flush(Member& m) {
    if (m.writing || m.pending.empty() || m.dead) return;
    m.writing = true;
    m.inflight.swap(m.pending);
    m.pending.clear();
    asio::async_write(m.socket, asio::buffer(m.inflight),
                      [this, &m, generation = m.generation](const asio::error_code& ec, std::size_t) {
                          if (generation != m.generation) return;
                          m.writing = false;
                          m.inflight.clear();
                          if (ec) {
                              m.dead = true;
                              return;
                          }
                          flush(m);
                      });
}

// Creators are skipped, as they made their rooms on reaching the lobby. The join clock starts when
// the request is queued, so the short wait for the next flush is part of the join time.
void LoadWorker::postJoins() {
    asio::post(mContext, [this] {
        for (auto& m : mMembers)
            if (!m->creator) {
                m->joinSentAt = nowNs();
                queue(*m, frameOf(ClientMessage{
                              JoinRandom{{{"L", std::int32_t{mPlan.roomBase + m->room}}}, mPlan.members}}));
            }
    });
}

// The window must be in place before mSending lets tick() use it. A match mix also needs the
// member numbers, so the rooms must have been joined by now.
void LoadWorker::postSending(Window window) {
    asio::post(mContext, [this, window] {
        mWindow = window;
        if (mPlan.mix) startMix();
        mSending = true;
    });
}

void LoadWorker::tick() {
    const std::int64_t now = nowNs();
    if (mSending && !sendingDone && mPlan.mix) sendMix(now);
    if (mSending && !sendingDone && !mPlan.mix) {
        // Every member whose moment has come sends; a pass is bounded even when far behind.
        for (std::size_t budget = mBySchedule.size() * 64 + 1; budget > 0 && !mBySchedule.empty(); --budget) {
            Member& m = *mBySchedule[mCursor];
            // With a 200 ms period, a phase of 30 ms and cycle 2, the call is due 430 ms after the
            // start. Phases are shorter than the period, so due times keep rising when the cursor
            // wraps into the next cycle.
            const std::int64_t due = mWindow.start + m.phaseNs + mCycle * mPeriodNs;
            // Due times only rise along the cursor, so the first one past the window ends sending
            // for the whole worker.
            if (due >= mWindow.until) {
                sendingDone = true;
                break;
            }
            if (due > now) break;
            const std::int64_t sentAt = nowNs();
            queue(m, callFrame(m.seq++, sentAt, mPlan.payloadBytes));
            if (sentAt >= mWindow.from && sentAt < mWindow.until) {
                sentInWindow.fetch_add(1, std::memory_order_relaxed);
                // The call goes to the whole room, the sender included, so one send should bring
                // as many deliveries as the room has members.
                expectedInWindow.fetch_add(static_cast<std::uint64_t>(mPlan.members),
                                           std::memory_order_relaxed);
            }
            if (++mCursor == mBySchedule.size()) {
                mCursor = 0;
                ++mCycle;
            }
        }
    }
    // Heartbeats as real clients send them: every member once a heartbeat on a clock of its own
    // (its own phase in the interval), whatever else it sends, never many members in one pass.
    static const std::string ping = frameOf(ClientMessage{Ping{}});
    // At most one ping a member in each pass, so a long stall is caught up over several ticks.
    for (std::size_t budget = mByPing.size(); budget > 0 && !mByPing.empty(); --budget) {
        Member& m = *mByPing[mPingCursor];
        if (mPingStart + m.pingPhaseNs + mPingCycle * HEARTBEAT_NS > now) break;
        queue(m, ping);
        if (++mPingCursor == mByPing.size()) {
            mPingCursor = 0;
            ++mPingCycle;
        }
    }
    for (Member* d : mDirty) {
        d->dirty = false;
        flush(*d);
    }
    mDirty.clear();
    // Counts from the previous expiry rather than from now, so late ticks do not shift the ones
    // that follow.
    mTimer.expires_at(mTimer.expiry() + std::chrono::milliseconds(1));
    mTimer.async_wait([this](const asio::error_code& ec) {
        if (!ec) tick();
    });
}

namespace {

// When call `index` of a room's script goes in the given cycle: the room's cycle 0 began its phase
// before sending started.
std::int64_t mixMoment(const MatchMix& mix, int room, const Window& window, std::int64_t cycle, int index) {
    // With a cycle of 60 s, a phase of 20 s and a call at 5 s, cycle 0 puts the call 15 s before
    // the start and cycle 1 puts it 45 s after.
    const MatchScript& script = mix.script(room);
    const double seconds = static_cast<double>(cycle) * script.cycleSeconds - mix.phase(room) +
                           script.calls[static_cast<std::size_t>(index)].at;
    return window.start + static_cast<std::int64_t>(seconds * 1e9);
}

// The first entry of `list` due at or after the start: its position and cycle.
std::pair<std::size_t, std::int64_t> firstDue(const MatchMix& mix, int room, const Window& window,
                                              const std::vector<int>& list) {
    // Takes the list to be in time order. With a phase of 20 s and calls at 5 s and 25 s, the
    // first is already past, so the answer is position 1 in cycle 0. If all are past, it is the
    // first entry of cycle 1.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (mixMoment(mix, room, window, 0, list[k]) >= window.start) return {k, 0};
    return {0, 1};
}

}  // namespace

// Gives each member its seat, its place in the script and its first send. A member whose number is
// not a seat keeps seat -1: it sends nothing, and calls reaching it count as mismatched.
void LoadWorker::startMix() {
    MatchMix& mix = *mPlan.mix;
    mMixDue.clear();
    for (auto& m : mMembers) {
        if (m->self < 1 || m->self > MATCH_SEATS) {
            error = "match mix: member number " + std::to_string(m->self) + " is not a seat of four";
            ++mCounters.failures;
            continue;
        }
        m->seat = m->self - 1;
        const MatchScript& script = mix.script(m->room);
        const auto seat = static_cast<std::size_t>(m->seat);
        // Receivers find their starting point by the same rule as the senders, so both sides agree
        // on the cycle and position of a call without exchanging them.
        for (std::size_t from = 0; from < MATCH_SEATS; ++from)
            std::tie(m->receivePos[from], m->receiveCycle[from]) =
                firstDue(mix, m->room, mWindow, script.receives[seat][from]);
        if (script.sends[seat].empty()) continue;
        std::tie(m->sendPos, m->sendCycle) = firstDue(mix, m->room, mWindow, script.sends[seat]);
        mMixDue.emplace_back(mixMoment(mix, m->room, mWindow, m->sendCycle, script.sends[seat][m->sendPos]),
                             m.get());
    }
    // The standard heap keeps its largest element in front, so the comparison is reversed to have
    // the earliest send there. sendMix() must use the same order.
    std::make_heap(mMixDue.begin(), mMixDue.end(), [](auto& a, auto& b) { return a.first > b.first; });
}

// Takes the earliest due send, queues its frame and puts the member back with its following call,
// so a member has at most one entry in the heap.
void LoadWorker::sendMix(std::int64_t now) {
    MatchMix& mix = *mPlan.mix;
    auto later = [](auto& a, auto& b) { return a.first > b.first; };
    // A pass is bounded even when far behind.
    for (std::size_t budget = mMembers.size() * 64 + 1; budget > 0 && !mMixDue.empty(); --budget) {
        if (mMixDue.front().first > now) break;
        std::pop_heap(mMixDue.begin(), mMixDue.end(), later);
        Member& m = *mMixDue.back().second;
        mMixDue.pop_back();
        const MatchScript& script = mix.script(m.room);
        const std::vector<int>& sends = script.sends[static_cast<std::size_t>(m.seat)];
        const int index = sends[m.sendPos];
        const ScriptCall& call = script.calls[static_cast<std::size_t>(index)];
        const std::int64_t sentAt = nowNs();
        // The scripted frame has no room for a send time, so the time is kept in a table by room,
        // cycle and call. It is stored before the frame is queued, so a receiver on another thread
        // finds it there.
        mix.sentAt(m.room, m.sendCycle, index).store(sentAt, std::memory_order_release);
        queue(m, call.frame);
        if (sentAt >= mWindow.from && sentAt < mWindow.until) {
            sentInWindow.fetch_add(1, std::memory_order_relaxed);
            // A negative target means the whole room, which brings four deliveries; any other
            // target brings one.
            expectedInWindow.fetch_add(call.to < 0 ? std::uint64_t{MATCH_SEATS} : 1,
                                       std::memory_order_relaxed);
        }
        if (++m.sendPos == sends.size()) {
            m.sendPos = 0;
            ++m.sendCycle;
        }
        const std::int64_t next = mixMoment(mix, m.room, mWindow, m.sendCycle, sends[m.sendPos]);
        // Members with nothing left before the window's end drop out of the heap, and once it is
        // empty sending is done.
        if (next < mWindow.until) {
            mMixDue.emplace_back(next, &m);
            std::push_heap(mMixDue.begin(), mMixDue.end(), later);
        }
    }
    if (mMixDue.empty()) sendingDone = true;
}

// Identifies a call by its place in the sequence expected from its sender, then compares its
// content. This relies on each sender's calls arriving complete and in order, because a skipped
// one would shift every later match.
void LoadWorker::receiveMix(Member& m, const Call& call, std::int64_t at) {
    MatchMix& mix = *mPlan.mix;
    const int from = call.sender - 1;
    if (m.seat < 0 || from < 0 || from >= MATCH_SEATS) {
        ++mismatched;
        return;
    }
    const MatchScript& script = mix.script(m.room);
    const std::vector<int>& list =
        script.receives[static_cast<std::size_t>(m.seat)][static_cast<std::size_t>(from)];
    if (list.empty()) {
        ++mismatched;
        return;
    }
    std::size_t& pos = m.receivePos[static_cast<std::size_t>(from)];
    std::int64_t& cycle = m.receiveCycle[static_cast<std::size_t>(from)];
    // The position may rest one past the end after the last call of a cycle. With 3 entries,
    // position 3 turns into position 0 of the next cycle here, before it is used.
    if (pos == list.size()) {
        pos = 0;
        ++cycle;
    }
    const int index = list[pos++];
    const ScriptCall& expected = script.calls[static_cast<std::size_t>(index)];
    if (call.method != expected.method || call.args != expected.args) ++mismatched;
    // Uses the cycle and index worked out above, which must equal the ones the sender stored
    // under. The acquire pairs with the release in sendMix().
    const std::int64_t sentAt = mix.sentAt(m.room, cycle, index).load(std::memory_order_acquire);
    if (sentAt >= mWindow.from && sentAt < mWindow.until) {
        latency.add(at - sentAt);
        receivedInWindow.fetch_add(1, std::memory_order_relaxed);
    }
}

// May be called from another thread. Handlers still waiting are not run, so queued frames may
// remain unsent.
void LoadWorker::stop() {
    mContext.stop();
}

}  // namespace trickfour::load
