/*
 * Keeps one asynchronous hiredis connection alive on an Asio loop and reports each command's
 * outcome through a callback posted to that loop. start() begins connecting, directly or after
 * asking the sentinels on a helper thread, and starts a ticker. The link counts as up only after a
 * PING, with sentinels also a ROLE check, and after a refused write also a probe write. Failures
 * meet in dropped(), which schedules another connect() with back-off. Commands in flight wait in
 * mInFlight in sending order, which the time-out checks and reply matching rely on.
 */
#include "net/server/cluster/redis_link.h"

#include <algorithm>

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <spdlog/spdlog.h>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/post.hpp>

namespace trickfour::net::server::cluster {

// hiredis' event hooks on an Asio loop: hiredis says when it wants to read or write, a wait on
// the socket tells it when it can. The descriptor stays hiredis' own (released, never closed here).
struct RedisLink::Watch : std::enable_shared_from_this<RedisLink::Watch> {
    Watch(asio::io_context& loop, redisAsyncContext* context)
        : context(context), socket(loop, context->c.fd) {}

    redisAsyncContext* context;
    asio::posix::stream_descriptor socket;
    // What hiredis wants at the moment, while the armed flags say whether a wait is outstanding on
    // the socket. The two differ after delRead or delWrite, which clear the wish but leave the
    // wait running.
    bool reading = false;
    bool writing = false;
    bool readArmed = false;
    bool writeArmed = false;
    bool dead = false;  // hiredis has let go of the context

    // An Asio wait fires once, so each direction is armed again after every event. The armed flag
    // keeps it to one outstanding wait per direction, however often hiredis repeats its request.
    // The handler holds a shared_ptr to the Watch, so it can still read `dead` after cleanup() has
    // dropped the holder.
    void arm(bool read) {
        bool& armed = read ? readArmed : writeArmed;
        if (dead || armed) return;
        armed = true;
        socket.async_wait(
            read ? asio::posix::stream_descriptor::wait_read : asio::posix::stream_descriptor::wait_write,
            [self = shared_from_this(), read](const asio::error_code& ec) {
                (read ? self->readArmed : self->writeArmed) = false;
                if (self->dead || ec) return;
                // The wait may have been armed before hiredis withdrew its interest; such a
                // wake-up is dropped.
                if (!(read ? self->reading : self->writing)) return;
                // Either may free the context, which marks this watch dead.
                if (read)
                    redisAsyncHandleRead(self->context);
                else
                    redisAsyncHandleWrite(self->context);
                // If hiredis asked again from within the handler, the wait is already armed and
                // this does nothing.
                if (!self->dead && (read ? self->reading : self->writing)) self->arm(read);
            });
    }

    // `data` is the heap-allocated shared_ptr that attach() made, not the Watch itself.
    static Watch& of(void* data) { return *static_cast<std::shared_ptr<Watch>*>(data)->get(); }
    static void addRead(void* data) {
        Watch& w = of(data);
        w.reading = true;
        w.arm(true);
    }
    static void delRead(void* data) { of(data).reading = false; }
    static void addWrite(void* data) {
        Watch& w = of(data);
        w.writing = true;
        w.arm(false);
    }
    static void delWrite(void* data) { of(data).writing = false; }
    // Called by hiredis when it gives up the context. The holder is deleted last, because `w`
    // refers to the Watch it may be the last to own.
    static void cleanup(void* data) {
        auto* holder = static_cast<std::shared_ptr<Watch>*>(data);
        Watch& w = **holder;
        w.dead = true;
        w.reading = w.writing = false;
        w.socket.release();  // cancels the waits; hiredis closes the descriptor
        delete holder;
    }

    static void attach(asio::io_context& loop, redisAsyncContext* context) {
        auto* holder = new std::shared_ptr<Watch>(std::make_shared<Watch>(loop, context));
        context->ev.data = holder;
        context->ev.addRead = addRead;
        context->ev.delRead = delRead;
        context->ev.addWrite = addWrite;
        context->ev.delWrite = delWrite;
        context->ev.cleanup = cleanup;
    }
};

namespace {

// Deep copy, recursing into arrays. Status and bulk strings both become Text, so a caller compares
// "PONG" and a stored string in the same way; types without a case of their own become Nil.
// Lengths are taken from hiredis, so texts may contain zero bytes.
RedisReply copyOf(const redisReply& r) {
    RedisReply out;
    switch (r.type) {
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer;
            out.integer = r.integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Text;
            out.text.assign(r.str, r.len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error;
            out.text.assign(r.str, r.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            out.items.reserve(r.elements);
            for (std::size_t i = 0; i < r.elements; ++i) out.items.push_back(copyOf(*r.element[i]));
            break;
        default:
            out.type = RedisReply::Type::Nil;
    }
    return out;
}

}  // namespace

// Opens nothing; start() does. The loop, the counters and the flag are held by reference and must
// outlive the link.
RedisLink::RedisLink(asio::io_context& loop, Options options, std::atomic<std::uint64_t>& errors,
                     std::atomic<std::uint64_t>& outOfMemory, std::atomic<bool>& upFlag)
    : mLoop(loop),
      mOptions(std::move(options)),
      mErrors(errors),
      mOutOfMemoryCount(outOfMemory),
      mUpFlag(upFlag),
      mRetry(loop),
      mTicker(loop),
      mProbe(loop) {}

// mUp is read on the loop, mUpFlag by other threads; changing both here keeps them in step.
void RedisLink::setUp(bool up) {
    mUp = up;
    mUpFlag = up;
}

// Clearing mAlive makes a lookup answer still queued on the loop return before it touches a
// member. The join is needed because the lookup thread uses mLoop through `this`; it can block for
// as long as the remaining sentinels take to answer or time out.
RedisLink::~RedisLink() {
    stop();
    *mAlive = false;
    if (mLookup.joinable()) mLookup.join();
}

void RedisLink::start() {
    mStopped = false;
    connect();
    tick();
}

// mStopped is set first, so nothing called from here schedules another retry. The null reason
// makes endConnection() skip dropped(): a deliberate stop is neither counted nor logged as an
// outage.
void RedisLink::stop() {
    if (mStopped) return;
    mStopped = true;
    mRetry.cancel();
    mTicker.cancel();
    mProbe.cancel();
    endConnection(nullptr);
}

// Does nothing while a connection exists or a lookup is running, so there is at most one of
// either.
void RedisLink::connect() {
    if (mStopped || mContext || mLooking) return;
    if (!mOptions.sentinels.empty()) return lookUpPrimary();
    connectTo();
}

void RedisLink::lookUpPrimary() {
    mLooking = true;
    if (mLookup.joinable()) mLookup.join();  // the last lookup has posted its answer already
    // The thread works on copies of the options, since the loop may use mOptions meanwhile.
    mLookup = std::thread([this, alive = mAlive, sentinels = mOptions.sentinels, name = mOptions.primaryName,
                           timeoutMs = mOptions.timeoutMs] {
        // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500 * 1000 =
        // 500000 us.
        const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        std::string host, why = "no sentinel answered";
        // Zero doubles as "not found": it keeps the loop asking the next sentinel, and the posted
        // answer treats it as a failure.
        std::uint16_t port = 0;
        for (const auto& [sentinelHost, sentinelPort] : sentinels) {
            redisContext* c = redisConnectWithTimeout(sentinelHost.c_str(), sentinelPort, timeout);
            if (c && !c->err && redisSetTimeout(c, timeout) == REDIS_OK) {
                auto* reply = static_cast<redisReply*>(
                    redisCommand(c, "SENTINEL get-master-addr-by-name %b", name.data(), name.size()));
                if (reply && reply->type == REDIS_REPLY_ARRAY && reply->elements == 2 &&
                    reply->element[0]->type == REDIS_REPLY_STRING &&
                    reply->element[1]->type == REDIS_REPLY_STRING) {
                    host.assign(reply->element[0]->str, reply->element[0]->len);
                    port = static_cast<std::uint16_t>(std::atoi(reply->element[1]->str));
                } else if (reply) {
                    why = "the sentinels know no primary named \"" + name + "\"";
                }
                if (reply) freeReplyObject(reply);
            }
            if (c) redisFree(c);
            if (port != 0) break;
        }
        // Back to the loop thread, where the link's state may be changed. `alive` is tested before
        // mStopped because the link itself may be gone by then.
        asio::post(mLoop, [this, alive, host, port, why] {
            if (!*alive || mStopped) return;
            mLooking = false;
            if (port == 0) return dropped(why.c_str());
            if (host != mOptions.host || port != mOptions.port)
                spdlog::info("cluster store: the sentinels name {}:{} as the primary", host, port);
            mOptions.host = host;
            mOptions.port = port;
            connectTo();
        });
    });
}

// Only starts a non-blocking connect; the outcome arrives in onConnect().
void RedisLink::connectTo() {
    if (mStopped || mContext) return;
    redisAsyncContext* context = redisAsyncConnect(mOptions.host.c_str(), mOptions.port);
    if (!context) return dropped("out of memory");
    if (context->err) {
        // Copied because errstr lives inside the context freed on the next line.
        std::string error = context->errstr;
        redisAsyncFree(context);
        return dropped(error.c_str());
    }
    context->data = this;
    // Must come before the connect callback is set: that call makes hiredis ask for its first
    // write through the addWrite hook.
    Watch::attach(mLoop, context);
    redisAsyncSetConnectCallback(context, &RedisLink::onConnect);
    redisAsyncSetDisconnectCallback(context, &RedisLink::onDisconnect);
    mContext = context;
    // No command is in flight while the socket is still connecting, so tick() needs this deadline
    // to notice a connect that hangs.
    mConnectDeadline = Clock::now() + std::chrono::milliseconds(mOptions.timeoutMs);
    mLastAnswer = Clock::now();
    // hiredis asks for the connection's first write itself; the connect callback follows.
}

void RedisLink::onConnect(const redisAsyncContext* context, int status) {
    auto* self = static_cast<RedisLink*>(context->data);
    self->connected(status == REDIS_OK, context->errstr);
}

// The handshake uses send(), because command() refuses everything until back() sets mUp.
void RedisLink::connected(bool ok, const char* error) {
    if (!ok) {
        mContext = nullptr;  // hiredis frees a context that failed to connect
        return dropped(error);
    }
    // Connected is not answering: a store that accepts but is stuck (or is no store) must not
    // count as back. The first PONG says it is.
    send({"PING"}, [this](std::optional<RedisReply> reply) {
        // An error reply, for instance a demand to authenticate, ends the connection as well. With
        // no reply at all nothing is done here: either the connection is already ending or tick()
        // will end it.
        if (!reply || !reply->isText() || reply->text != "PONG") {
            if (reply) endConnection("not a Redis server");
            return;
        }
        if (!mOptions.sentinels.empty()) return checkRole();
        // mFull outlives a reconnection, so a store that was full must still take a probe write
        // before it counts as up.
        if (mFull) return probeLater();  // reachable, but not yet taking writes
        back();
    });
}

void RedisLink::checkRole() {
    // What a sentinel said may be old news: a store that is a replica now would refuse every write.
    send({"ROLE"}, [this](std::optional<RedisReply> reply) {
        if (!reply) return;
        const bool primary = reply->type == RedisReply::Type::Array && !reply->items.empty() &&
                             reply->items[0].isText() && reply->items[0].text == "master";
        if (!primary) return endConnection("not the primary (any more)");
        if (mFull) return probeLater();
        back();
    });
}

// mUp is set before mOnUp runs, so that the callback can issue commands. It also runs when a full
// store takes writes again, though the connection never dropped.
void RedisLink::back() {
    setUp(true);
    mBackoff = std::chrono::milliseconds(100);
    if (mOutageLogged) spdlog::info("cluster store {}:{} reachable again", mOptions.host, mOptions.port);
    mOutageLogged = false;
    mFull = false;
    if (mOnUp) mOnUp();
}

// Several writes in flight may all be refused; mFull lets only the first count the outage and
// start probing. The connection is kept.
void RedisLink::outOfMemory(const std::string& error) {
    if (mFull) return;
    mFull = true;
    setUp(false);
    mOutOfMemoryCount.fetch_add(1, std::memory_order_relaxed);
    if (!mOutageLogged) {
        spdlog::warn("cluster store {}:{} is out of memory ({}); serving this server's own rooms, retrying",
                     mOptions.host, mOptions.port, error.substr(0, error.find('.')));
        mOutageLogged = true;
    }
    probeLater();
}

// Shares mBackoff with retryLater(), so the delay goes on growing if the connection drops while
// the store is full.
void RedisLink::probeLater() {
    if (mStopped) return;
    mProbe.expires_after(mBackoff);
    mBackoff = std::min(mBackoff * 2, std::chrono::milliseconds(mOptions.maxBackoffMs));
    mProbe.async_wait([this](const asio::error_code& ec) {
        // The connection may have dropped during the wait; probing then resumes from connected()
        // or checkRole().
        if (ec || mStopped || !mContext || !mFull) return;
        // A write of a few bytes that expires by itself: taken, the store has room again.
        send({"SET", "trickfour:probe", "1", "PX", std::to_string(mOptions.timeoutMs)},
             [this](std::optional<RedisReply> reply) {
                 if (!mFull || !mContext) return;  // dropped meanwhile: the reconnection probes again
                 // Another refusal lands below. outOfMemory() returns early while mFull is set, so
                 // this callback alone schedules the next probe.
                 if (reply && reply->isText()) return back();
                 probeLater();
             });
    });
}

void RedisLink::onDisconnect(const redisAsyncContext* context, int) {
    auto* self = static_cast<RedisLink*>(context->data);
    // redisAsyncFree() also reports a disconnect; endConnection() is then already handling it, and
    // going on would count the drop twice.
    if (self->mFreeing) return;
    self->mContext = nullptr;  // hiredis frees it after this call
    self->dropped(context->errstr[0] ? context->errstr : "connection closed");
}

// Every failure is counted, but only the first of an outage is logged. Callers have cleared
// mContext by now, otherwise the retry's connect() would return without doing anything.
void RedisLink::dropped(const char* why) {
    setUp(false);
    if (!mStopped) {
        mErrors.fetch_add(1, std::memory_order_relaxed);
        if (!mOutageLogged) {
            // Before the sentinels have named a primary there is no address to tell.
            const std::string store = mOptions.port == 0
                                          ? "of \"" + mOptions.primaryName + "\""
                                          : mOptions.host + ":" + std::to_string(mOptions.port);
            spdlog::warn("cluster store {} unreachable ({}); serving this server's own rooms, retrying",
                         store, why ? why : "unknown");
            mOutageLogged = true;
        }
    }
    retryLater();
}

void RedisLink::endConnection(const char* why) {
    if (!mContext) return;
    setUp(false);
    // Cleared before the free, so nothing reached from hiredis' callbacks can use the dying
    // context.
    redisAsyncContext* context = std::exchange(mContext, nullptr);
    mFreeing = true;
    redisAsyncFree(context);  // every command in flight is answered with nothing
    mFreeing = false;
    if (why) dropped(why);
}

// Setting the expiry cancels a wait already pending, so two calls leave one retry. With the
// default limit the delays run 100, 200, 400, 800, 1600, then 2000 ms, until back() resets them.
void RedisLink::retryLater() {
    if (mStopped) return;
    mRetry.expires_after(mBackoff);
    mBackoff = std::min(mBackoff * 2, std::chrono::milliseconds(mOptions.maxBackoffMs));
    mRetry.async_wait([this](const asio::error_code& ec) {
        if (!ec) connect();
    });
}

// Marks overdue commands without removing them: hiredis still holds each Pending and will hand it
// to answer(), which frees it.
void RedisLink::giveUpOverdue(Clock::time_point now) {
    const auto timeout = std::chrono::milliseconds(mOptions.timeoutMs);
    for (Pending* pending : mInFlight) {
        if (now - pending->sent <= timeout) break;  // the rest were sent later
        if (pending->givenUp) continue;
        pending->givenUp = true;
        mErrors.fetch_add(1, std::memory_order_relaxed);
        asio::post(mLoop, [done = std::move(pending->done)] { done(std::nullopt); });
    }
}

void RedisLink::tick() {
    if (mStopped) return;
    const auto now = Clock::now();
    // With a 1000 ms time-out this is 4000 ms. Silence is measured from the later of the last
    // answer and the oldest command's sending, so an idle link is not taken for a dead one.
    const auto silent = std::chrono::milliseconds(mOptions.timeoutMs) * OUTAGE_TIMEOUTS;
    if (mContext && !mUp && mInFlight.empty() && now > mConnectDeadline) {
        endConnection("no answer to the connection");
    } else if (mContext && !mInFlight.empty()) {
        giveUpOverdue(now);
        // Slow is not away: only a store that has answered nothing for a while is.
        if (now - std::max(mLastAnswer, mInFlight.front()->sent) > silent)
            endConnection("the store stopped answering");
    }
    // A 1000 ms time-out is checked every 250 ms, so a command is given up after roughly 1000 to
    // 1250 ms. The floor of 5 ms keeps very short time-outs from making the loop spin.
    mTicker.expires_after(std::chrono::milliseconds(std::max(5, mOptions.timeoutMs / 4)));
    mTicker.async_wait([this](const asio::error_code& ec) {
        if (!ec) tick();
    });
}

// Even an immediate refusal is posted, so `done` never runs inside this call and callers need not
// expect re-entry.
void RedisLink::command(const std::vector<std::string>& args, Done done) {
    if (!mUp) {
        mErrors.fetch_add(1, std::memory_order_relaxed);
        asio::post(mLoop, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    send(args, std::move(done));
}

void RedisLink::send(const std::vector<std::string>& args, Done done) {
    if (!mContext) {
        mErrors.fetch_add(1, std::memory_order_relaxed);
        asio::post(mLoop, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    // These pointers into `args` need to last only for the call: hiredis copies the command into
    // its output buffer. Explicit lengths let arguments contain zero bytes.
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    // Once hiredis accepts the command, it carries this raw pointer until onReply(); answer() then
    // takes ownership back.
    auto* pending = new Pending{this, std::move(done), Clock::now()};
    if (redisAsyncCommandArgv(mContext, &RedisLink::onReply, pending, static_cast<int>(argv.size()),
                              argv.data(), lengths.data()) != REDIS_OK) {
        // A refused command gets no callback from hiredis, so the Pending is freed here and its
        // caller told.
        Done failed = std::move(pending->done);
        delete pending;
        mErrors.fetch_add(1, std::memory_order_relaxed);
        asio::post(mLoop, [failed = std::move(failed)] { failed(std::nullopt); });
        return;
    }
    mInFlight.push_back(pending);
}

void RedisLink::onReply(redisAsyncContext*, void* reply, void* privdata) {
    auto* pending = static_cast<Pending*>(privdata);
    pending->link->answer(pending, reply);
}

// Runs inside hiredis' callback, for a real reply or, when the connection ends, with a null one.
void RedisLink::answer(Pending* pending, void* reply) {
    std::unique_ptr<Pending> owned(pending);
    if (auto it = std::find(mInFlight.begin(), mInFlight.end(), pending); it != mInFlight.end())
        mInFlight.erase(it);
    if (reply) mLastAnswer = Clock::now();
    std::optional<RedisReply> copy;
    if (reply) copy = copyOf(*static_cast<redisReply*>(reply));
    // A command given up was counted by giveUpOverdue() already.
    if (!owned->givenUp && (!copy || copy->type == RedisReply::Type::Error))
        mErrors.fetch_add(1, std::memory_order_relaxed);
    // Redis says OOM first in the error of a write refused at maxmemory, a script's write included.
    if (copy && copy->type == RedisReply::Type::Error && copy->text.find("OOM ") != std::string::npos)
        outOfMemory(copy->text);
    // A primary demoted by a failover: the next connection asks the sentinels again.
    if (copy && copy->type == RedisReply::Type::Error && copy->text.find("READONLY") != std::string::npos &&
        !mOptions.sentinels.empty())
        asio::post(mLoop, [this, alive = mAlive] {
            if (*alive) endConnection("the store became a replica");
        });
    if (owned->givenUp) return;  // too late: its caller has gone on without it
    // Outside hiredis' own call stack, so what the callback does cannot pull the context away under it.
    asio::post(mLoop,
               [done = std::move(owned->done), copy = std::move(copy)]() mutable { done(std::move(copy)); });
}

}  // namespace trickfour::net::server::cluster
