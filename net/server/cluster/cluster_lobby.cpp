/*
 * Shares one lobby between the servers of a cluster by running scripts in a Redis store: rooms are
 * listed and claimed, tickets redeemed and seats counted there. Lobby requests are posted onto the
 * event loop, where mRooms, the cancels and the paced queue are used without a lock, so one thread
 * must run that loop. Requests that carry a callback wait their turn in paced(), while seat,
 * state, refresh and cancel commands go straight to mRedis. mRooms is the local record from which
 * refreshAll rewrites the store. start() comes first; stop() needs the loop still running.
 */
#include "net/server/cluster/cluster_lobby.h"

#include <future>
#include <random>
#include <thread>

#include <spdlog/spdlog.h>
#include <asio/post.hpp>

#include "net/server/cluster/lobby_scripts.h"
#include "net/server/settings.h"

namespace trickfour::net::server::cluster {

bool parseRedisAddress(const std::string& url, std::string& host, std::uint16_t& port) {
    const std::string scheme = "redis://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    // Without a colon, or with brackets around the whole, there is no port and the default
    // applies: "[::1]" gives host "::1" and port 6379, while "[::1]:7000" goes to splitHostPort.
    // The colon test runs first, so front() and back() are not reached with an empty string.
    if (rest.find(':') == std::string::npos || (rest.front() == '[' && rest.back() == ']')) {
        host = rest;
        if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
        port = 6379;
        // A slash left here starts a path, as in "store/2", and the address is refused rather than
        // the path taken into the host name.
        return !host.empty() && host.find('/') == std::string::npos;
    }
    return splitHostPort(rest, host, port) && port != 0;
}

bool parseSentinelAddress(const std::string& url,
                          std::vector<std::pair<std::string, std::uint16_t>>& sentinels,
                          std::string& primaryName) {
    const std::string scheme = "redis-sentinel://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    const auto slash = rest.rfind('/');
    if (slash == std::string::npos || slash + 1 == rest.size()) return false;
    primaryName = rest.substr(slash + 1);
    sentinels.clear();
    // Running up to and including `slash` lets an empty last item be seen: in "one,/main" the
    // second pass starts at 4, the slash itself, finds "" and the address is refused. A good list
    // ends with `at` at slash + 1.
    for (std::size_t at = 0; at <= slash;) {
        std::size_t end = rest.find(',', at);
        if (end == std::string::npos || end > slash) end = slash;
        const std::string item = rest.substr(at, end - at);
        std::string host;
        std::uint16_t port = 26379;
        if (item.find(':') == std::string::npos || (item.front() == '[' && item.back() == ']'))
            host = item.size() >= 2 && item.front() == '[' ? item.substr(1, item.size() - 2) : item;
        else if (!splitHostPort(item, host, port) || port == 0)
            return false;
        if (host.empty()) return false;
        sentinels.emplace_back(host, port);
        at = end + 1;
    }
    return !sentinels.empty();
}

// The plain form is tried first. A sentinel address already fails its scheme test, so nothing has
// been written to `settings` when the second parser starts.
bool parseClusterAddress(const std::string& url, ClusterSettings& settings) {
    if (parseRedisAddress(url, settings.redisHost, settings.redisPort)) return true;
    if (!parseSentinelAddress(url, settings.sentinels, settings.primaryName)) return false;
    settings.redisHost = settings.sentinels.front().first;  // until the sentinels answer
    settings.redisPort = 0;
    return true;
}

// Prometheus buckets are cumulative, so a claim counts in every bucket whose bound is not below
// its time: 1500 microseconds is 1.5 ms and adds to each bound from 1.5 up.
void ClusterMetrics::noteClaim(std::chrono::microseconds took) {
    claims.fetch_add(1, std::memory_order_relaxed);
    claimMicrosTotal.fetch_add(static_cast<std::uint64_t>(took.count()), std::memory_order_relaxed);
    const double ms = static_cast<double>(took.count()) / 1000.0;
    for (std::size_t i = 0; i < CLAIM_BUCKETS_MS.size(); ++i)
        if (ms <= CLAIM_BUCKETS_MS[i]) claimBuckets[i].fetch_add(1, std::memory_order_relaxed);
}

std::string ClusterMetrics::prometheusText() const {
    std::string out;
    auto counter = [&out](const char* name, const char* type, const char* help, const std::string& value) {
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name +
               " " + value + "\n";
    };
    counter("trickfour_cluster_redirects_total", "counter",
            "Joins answered with a redirect to another server.", std::to_string(redirects.load()));
    counter("trickfour_cluster_redis_errors_total", "counter",
            "Commands to the cluster store that failed, went unanswered or found it unreachable.",
            std::to_string(redisErrors.load()));
    counter("trickfour_cluster_store_out_of_memory_total", "counter",
            "Times the cluster store refused writes at its memory limit (each an outage until it takes one).",
            std::to_string(storeOutOfMemory.load()));
    counter("trickfour_cluster_joins_waiting", "gauge",
            "Joins, creates and redemptions waiting on this server for their turn at the cluster store.",
            std::to_string(joinsWaiting.load()));
    counter("trickfour_cluster_store_up", "gauge", "1 while the cluster store is reachable.",
            storeUp.load() ? "1" : "0");
    // Read once, so the +Inf bucket and the _count line agree within one scrape even if claims
    // finish meanwhile. Bounds are kept in milliseconds and the sum in microseconds; both are
    // written out in seconds.
    const std::uint64_t count = claims.load();
    out +=
        "# HELP trickfour_cluster_claim_seconds Random-join claims in the cluster store and their latency.\n";
    out += "# TYPE trickfour_cluster_claim_seconds histogram\n";
    for (std::size_t i = 0; i < CLAIM_BUCKETS_MS.size(); ++i)
        out += "trickfour_cluster_claim_seconds_bucket{le=\"" + std::to_string(CLAIM_BUCKETS_MS[i] / 1000.0) +
               "\"} " + std::to_string(claimBuckets[i].load()) + "\n";
    out += "trickfour_cluster_claim_seconds_bucket{le=\"+Inf\"} " + std::to_string(count) + "\n";
    out += "trickfour_cluster_claim_seconds_sum " +
           std::to_string(static_cast<double>(claimMicrosTotal.load()) / 1e6) + "\n";
    out += "trickfour_cluster_claim_seconds_count " + std::to_string(count) + "\n";
    return out;
}

// The link's options are read from mSettings because the parameter has been moved from by then.
// This relies on mSettings being declared before mRedis in the class.
ClusterLobby::ClusterLobby(asio::io_context& loop, ClusterSettings settings)
    : mLoop(loop),
      mSettings(std::move(settings)),
      mRedis(loop,
             RedisLink::Options{mSettings.redisHost, mSettings.redisPort, mSettings.redisTimeoutMs,
                                mSettings.maxBackoffMs, mSettings.sentinels, mSettings.primaryName},
             mMetrics.redisErrors, mMetrics.storeOutOfMemory, mMetrics.storeUp),
      mRefresh(loop) {
    // Cancels kept during an outage go out here; otherwise they would wait until the next
    // cancelLater found the link up.
    mRedis.onUp([this] {
        sendCancels();
        refreshAll();  // the store may have lost our rooms or missed changes while away
    });
}

ClusterLobby::~ClusterLobby() = default;

// Runs `f` on the loop. mStopped is tested on the caller's thread and mClosed again on the loop,
// since the lobby may close between the post and the run. In both cases the call is dropped and
// its callback is not run.
template <class F>
void ClusterLobby::onLoop(F f) {
    if (mStopped) return;
    asio::post(mLoop, [this, f = std::move(f)]() mutable {
        if (!mClosed) f();
    });
}

// Returns before the store is connected; waitUntilUp is the way to wait for that.
void ClusterLobby::start() {
    asio::post(mLoop, [this] {
        mRedis.start();
        scheduleRefresh();
    });
}

// Must be called from outside the loop's thread, which would otherwise wait for a handler it has
// to run itself. Only the first call does the work; a later one returns at once, even if the first
// is still draining.
void ClusterLobby::stop() {
    if (mStopping.exchange(true)) return;
    // What is in flight (the last rooms' removals) gets a moment to be answered, then the
    // connection closes. The caller waits; the loop is still running then.
    std::promise<void> stopped;
    // Capturing the local promise by reference works because this function does not return before
    // the promise is set.
    asio::post(mLoop, [this, &stopped] {
        mRefresh.cancel();
        drainThenClose(std::chrono::steady_clock::now() + std::chrono::milliseconds(mSettings.redisTimeoutMs),
                       [&stopped] { stopped.set_value(); });
    });
    stopped.get_future().wait();
    // Set only after the drain, so the last rooms can still post their removals while it runs.
    mStopped = true;
}

// Polls once a millisecond and blocks the caller, so the loop must run on another thread. A bound
// of zero gives the present state without sleeping.
bool ClusterLobby::waitUntilUp(std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!mMetrics.storeUp) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Looks every 5 ms whether the commands in flight are answered, and closes at once when the link
// is down or the deadline has passed. `then` runs once, after the link was told to stop.
void ClusterLobby::drainThenClose(std::chrono::steady_clock::time_point deadline,
                                  std::function<void()> then) {
    if (mRedis.inFlight() == 0 || !mRedis.up() || std::chrono::steady_clock::now() >= deadline) {
        // Goes up before the link stops, so work already posted to the loop finds it set and does
        // nothing.
        mClosed = true;
        mRedis.stop();
        return then();
    }
    // The refresh timer is free for this: stop() cancelled its wait, and mStopping keeps
    // scheduleRefresh from arming it again.
    mRefresh.expires_after(std::chrono::milliseconds(5));
    mRefresh.async_wait([this, deadline, then = std::move(then)](const asio::error_code&) mutable {
        drainThenClose(deadline, std::move(then));
    });
}

std::string ClusterLobby::roomKey(const std::string& version, const std::string& room) const {
    return keyTag(version) + ":room:" + room;
}

std::string ClusterLobby::newTicket() {
    // Unguessable: a forged ticket finds nothing. std::random_device reads the kernel's source.
    static thread_local std::random_device source;
    static const char* HEX = "0123456789abcdef";
    std::string ticket;
    // Four 32-bit words of eight hex digits each make 32 characters, 128 bits. The lowest four
    // bits come first, so 0x1234ABCD is written "dcba4321"; for a random id the order is of no
    // matter.
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = source();
        for (int n = 0; n < 8; ++n, word >>= 4) ticket += HEX[word & 15];
    }
    return ticket;
}

// Asks the store for a room that fits a random join. `done` gets the result on the loop, after the
// turn in the paced queue and the store's answer.
void ClusterLobby::claim(const std::string& version, const Properties& expected, std::int32_t memberLimit,
                         std::function<void(Claim)> done) {
    onLoop([this, version, tokens = expectedTokens(expected), memberLimit, done = std::move(done)]() mutable {
        const std::string tag = keyTag(version);
        // Taken before the request is queued, so the measured latency includes the wait for a
        // turn.
        const auto started = std::chrono::steady_clock::now();
        // EVAL takes the script, the number of keys, the keys, then plain arguments. With one key,
        // the script sees the order key as KEYS[1] and `tag` as ARGV[1], so the order of this list
        // must match the script's.
        std::vector<std::string> args = {"EVAL",
                                         CLAIM_SCRIPT,
                                         "1",
                                         tag + ":order",
                                         tag,
                                         std::to_string(memberLimit),
                                         tokens,
                                         mSettings.advertise,
                                         newTicket(),
                                         std::to_string(mSettings.ticketMs),
                                         std::to_string(mSettings.roomTtlMs)};
        // Position 8 counts from "EVAL" as 0, so an argument added ahead of the ticket must move
        // this index. The ticket is kept on this side because a claim whose answer is lost can be
        // cancelled only by its id.
        const std::string ticket = args[8];
        paced(args,
              [this, version, started, ticket, done = std::move(done)](std::optional<RedisReply> reply) {
                  done(readClaim(version, ticket, started, reply));
              });
    });
}

// Like claim(), but for one room: the script's key is the room's own instead of the order list.
// The answer goes through the same readClaim.
void ClusterLobby::claimNamed(const std::string& version, const std::string& name,
                              std::function<void(Claim)> done) {
    onLoop([this, version, name, done = std::move(done)]() mutable {
        const std::string tag = keyTag(version);
        const auto started = std::chrono::steady_clock::now();
        const std::string ticket = newTicket();
        std::vector<std::string> args = {"EVAL",
                                         NAMED_CLAIM_SCRIPT,
                                         "1",
                                         roomKey(version, name),
                                         tag,
                                         name,
                                         mSettings.advertise,
                                         ticket,
                                         std::to_string(mSettings.ticketMs),
                                         std::to_string(mSettings.roomTtlMs)};
        paced(args,
              [this, version, started, ticket, done = std::move(done)](std::optional<RedisReply> reply) {
                  done(readClaim(version, ticket, started, reply));
              });
    });
}

// Only looks up which server holds the room; no ticket is made and no seat is claimed. A remote
// answer carries REJOIN_TICKET in place of a ticket, which tells the client to send its Rejoin
// there.
void ClusterLobby::locate(const std::string& version, const std::string& name,
                          std::function<void(Claim)> done) {
    onLoop([this, version, name, done = std::move(done)]() mutable {
        paced({"HMGET", roomKey(version, name), "inst", "ws"}, [this, done = std::move(done)](
                                                                   std::optional<RedisReply> reply) {
            Claim claim;
            const bool shaped = reply && reply->type == RedisReply::Type::Array && reply->items.size() == 2;
            std::string host;
            std::uint16_t port = 0;
            // HMGET answers with two items even for a key that does not exist, each of them nil,
            // so a missing "inst" means there is no such room.
            if (shaped && !reply->items[0].isText()) {
                claim.kind = Claim::Kind::None;
            } else if (shaped && reply->items[0].text == mSettings.advertise) {
                claim.kind = Claim::Kind::Local;
            } else if (shaped && splitHostPort(reply->items[0].text, host, port) && port != 0) {
                claim.kind = Claim::Kind::Remote;
                claim.redirect = Redirect{host, port, REJOIN_TICKET};
                // The first redirect has its own copy of the host by now, so both variables can be
                // used again for the WebSocket address.
                if (reply->items[1].isText() && splitHostPort(reply->items[1].text, host, port) && port != 0)
                    claim.webSocketRedirect = Redirect{host, port, REJOIN_TICKET};
                mMetrics.redirects.fetch_add(1, std::memory_order_relaxed);
            } else if (reply) {
                // An answer came but could not be read. When none came, the claim goes out as it
                // was constructed and nothing is counted here.
                mMetrics.redisErrors.fetch_add(1, std::memory_order_relaxed);
            }
            done(std::move(claim));
        });
    });
}

// Turns the answer of either claim script into a Claim. The first item names the outcome and the
// rest depends on it: "local" brings the room, "remote" the room and the holder's two addresses.
ClusterLobby::Claim ClusterLobby::readClaim(const std::string& version, const std::string& ticket,
                                            std::chrono::steady_clock::time_point started,
                                            const std::optional<RedisReply>& reply) {
    Claim claim;
    // No answer does not mean the script did not run: a seat may be held under this ticket, so the
    // ticket is cancelled.
    if (!reply) cancelLater(Cancel::Kind::Ticket, version, ticket);
    if (reply) {
        const auto& items = reply->items;
        const bool shaped = reply->type == RedisReply::Type::Array && !items.empty() && items[0].isText();
        // An answer of the wrong shape becomes "", which matches none of the branches below and so
        // ends up as an error.
        const std::string kind = shaped ? items[0].text : "";
        if (kind == "none") {
            claim.kind = Claim::Kind::None;
        } else if (kind == "closed" || kind == "full") {
            claim.reason = kind == "closed" ? Reason::RoomClosed : Reason::RoomFull;
        } else if (kind == "local" && items.size() == 2 && items[1].isText()) {
            claim.kind = Claim::Kind::Local;
            claim.room = items[1].text;
            // The caller hands this ticket back through seatTaken or seatNotTaken once it knows
            // how the join ended.
            claim.ticket = ticket;
        } else if (kind == "remote" && items.size() == 4 && items[1].isText() && items[2].isText() &&
                   items[3].isText()) {
            std::string host;
            std::uint16_t port = 0;
            if (splitHostPort(items[2].text, host, port) && port != 0) {
                claim.kind = Claim::Kind::Remote;
                claim.room = items[1].text;
                claim.redirect = Redirect{host, port, ticket};
                // A holder without a WebSocket listener (or one we cannot read) leaves it empty.
                if (splitHostPort(items[3].text, host, port) && port != 0)
                    claim.webSocketRedirect = Redirect{host, port, ticket};
            }
            // An address we cannot read: the hold expires with its ticket.
        }
        // Still at this reason, the claim was recognised by no branch or named an address that
        // could not be read. Closed and full rooms have set their own reason, so an ordinary
        // refusal is neither counted nor logged as an error.
        if (claim.kind == Claim::Kind::Failed && claim.reason == Reason::ClusterUnavailable) {
            mMetrics.redisErrors.fetch_add(1, std::memory_order_relaxed);
            spdlog::warn("cluster claim: an answer of the wrong shape{}",
                         reply->type == RedisReply::Type::Error ? ": " + reply->text : std::string());
        }
    }
    // Outcomes none, local and remote are timed; refusals and failures stay out of the histogram.
    if (claim.kind != Claim::Kind::Failed)
        mMetrics.noteClaim(std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started));
    if (claim.kind == Claim::Kind::Remote) mMetrics.redirects.fetch_add(1, std::memory_order_relaxed);
    return claim;
}

// Lists a new room in the store and, once that succeeded, records it in mRooms. `done` gets
// Reason::None with the room's name, or the reason and an empty name.
void ClusterLobby::create(const std::string& version, const RoomOptions& options,
                          std::function<void(Reason, std::string)> done) {
    // Only properties named in listedKeys reach the store. A listed key without a property is
    // skipped, and one listed twice goes in once.
    Properties listed;
    for (const auto& key : options.listedKeys)
        if (auto it = options.properties.find(key); it != options.properties.end()) listed.insert(*it);
    Listing listing;
    listing.limit = options.memberLimit;
    // The creator's seat is counted from the start, so seatTaken is for those who join later: the
    // first of them makes it 2.
    listing.seats = 1;
    listing.listed = listedTokens(listed);
    listing.visible = options.visible;
    listing.open = options.open;
    onLoop([this, version, name = options.name, listing, done = std::move(done)]() mutable {
        const std::string tag = keyTag(version);
        const std::string token = newTicket();
        std::vector<std::string> args = {"EVAL",
                                         CREATE_SCRIPT,
                                         "1",
                                         tag + ":order",
                                         tag,
                                         name,
                                         mSettings.advertise,
                                         std::to_string(listing.limit),
                                         listing.listed,
                                         listing.visible ? "1" : "0",
                                         listing.open ? "1" : "0",
                                         std::to_string(mSettings.roomTtlMs),
                                         token,
                                         mSettings.advertiseWebSocket};
        paced(args, [this, version, listing, token,
                     done = std::move(done)](std::optional<RedisReply> reply) mutable {
            if (!reply) {
                // The client is told it failed, so the store must not list it if the create
                // still runs there later: it is undone (or made void) when the store answers.
                cancelLater(Cancel::Kind::Create, version, token);
                return done(Reason::ClusterUnavailable, {});
            }
            const auto& items = reply->items;
            // The script answers [0] for a name in use, [2] for a create it did not carry out, and
            // [1, name, order] for success. Only an answer outside these shapes counts as a store
            // error.
            if (reply->type == RedisReply::Type::Array && items.size() == 1 && items[0].isInteger() &&
                items[0].integer == 0)
                return done(Reason::NameTaken, {});
            if (reply->type == RedisReply::Type::Array && items.size() == 1 && items[0].isInteger() &&
                items[0].integer == 2)
                return done(Reason::ClusterUnavailable, {});
            if (reply->type != RedisReply::Type::Array || items.size() != 3 || !items[0].isInteger() ||
                items[0].integer != 1 || !items[1].isText() || !items[2].isInteger()) {
                mMetrics.redisErrors.fetch_add(1, std::memory_order_relaxed);
                return done(Reason::ClusterUnavailable, {});
            }
            // The position the store gave is kept, so that a refresh can send the same one again.
            listing.order = items[2].integer;
            // Recorded before `done` runs, so seat and state changes that follow find the room.
            // The name is the one the store answered with, since the requested one may be empty.
            mRooms[{version, items[1].text}] = listing;
            done(Reason::None, items[1].text);
        });
    });
}

// Exchanges a ticket for the name of the room it holds a seat in. Every failure gives an empty
// name.
void ClusterLobby::redeem(const std::string& version, const std::string& ticket,
                          std::function<void(Reason, std::string)> done) {
    onLoop([this, version, ticket, done = std::move(done)]() mutable {
        const std::string tag = keyTag(version);
        std::vector<std::string> args = {"EVAL", REDEEM_SCRIPT,      "1", tag + ":ticket:" + ticket, tag,
                                         ticket, mSettings.advertise};
        paced(args, [this, version, ticket, done = std::move(done)](std::optional<RedisReply> reply) {
            if (!reply) {
                // The client is told the join failed, so a seat still held under the ticket must
                // not stay taken.
                cancelLater(Cancel::Kind::Ticket, version, ticket);
                return done(Reason::ClusterUnavailable, {});
            }
            const auto& items = reply->items;
            if (reply->type != RedisReply::Type::Array || items.size() != 2 || !items[0].isInteger() ||
                !items[1].isText()) {
                mMetrics.redisErrors.fetch_add(1, std::memory_order_relaxed);
                return done(Reason::ClusterUnavailable, {});
            }
            // In a refusal the second item is the store's explanation, not a room; it goes to the
            // log and the client hears only TicketInvalid.
            if (items[0].integer != 1) {
                spdlog::info("ticket refused: {}", items[1].text);
                return done(Reason::TicketInvalid, {});
            }
            done(Reason::None, items[1].text);
        });
    });
}

// Counts the new member and sends the total together with the ticket that held the seat: 2 seats
// become 3, and 3 is sent. A room not in mRooms is ignored.
void ClusterLobby::seatTaken(const std::string& version, const std::string& room, const std::string& ticket) {
    onLoop([this, version, room, ticket] {
        auto it = mRooms.find({version, room});
        if (it == mRooms.end()) return;
        sendSeats(version, room, ++it->second.seats, ticket, false);
    });
}

// The join ended without a new member: the count goes out unchanged, and the ticket with it so
// that its hold can be settled.
void ClusterLobby::seatNotTaken(const std::string& version, const std::string& room,
                                const std::string& ticket) {
    onLoop([this, version, room, ticket] {
        auto it = mRooms.find({version, room});
        if (it != mRooms.end()) sendSeats(version, room, it->second.seats, ticket, false);
    });
}

// `last` means the room itself is gone, so the count sent is 0 whatever was recorded; otherwise
// one seat is taken off, 3 becoming 2.
void ClusterLobby::seatFreed(const std::string& version, const std::string& room, bool last) {
    onLoop([this, version, room, last] {
        auto it = mRooms.find({version, room});
        if (it == mRooms.end()) return;
        const std::int32_t seats = last ? 0 : --it->second.seats;
        // Erased whether or not the removal reaches the store, so no later refresh can list the
        // room again. The count was read before, as `it` is invalid from here on.
        if (last) mRooms.erase(it);
        sendSeats(version, room, seats, "", last);
    });
}

// Sends the full count, not a difference, so a lost or repeated command cannot make the store
// drift for good.
void ClusterLobby::sendSeats(const std::string& version, const std::string& room, std::int32_t seats,
                             const std::string& ticket, bool gone) {
    // If the store is away, the refresh after the next connection writes the count.
    std::vector<std::string> args = {"EVAL",
                                     SEAT_SCRIPT,
                                     "1",
                                     roomKey(version, room),
                                     keyTag(version),
                                     room,
                                     mSettings.advertise,
                                     std::to_string(seats),
                                     ticket,
                                     gone ? "1" : "0",
                                     std::to_string(mSettings.roomTtlMs)};
    mRedis.command(args, [](std::optional<RedisReply>) {});
}

// The flags are recorded before the command goes out, so the next refresh carries them even if
// this command is lost.
void ClusterLobby::stateChanged(const std::string& version, const std::string& room, bool visible,
                                bool open) {
    onLoop([this, version, room, visible, open] {
        auto it = mRooms.find({version, room});
        if (it == mRooms.end()) return;
        it->second.visible = visible;
        it->second.open = open;
        std::vector<std::string> args = {"EVAL",
                                         UPDATE_SCRIPT,
                                         "1",
                                         roomKey(version, room),
                                         keyTag(version),
                                         room,
                                         mSettings.advertise,
                                         visible ? "1" : "0",
                                         open ? "1" : "0",
                                         std::to_string(mSettings.roomTtlMs)};
        mRedis.command(args, [](std::optional<RedisReply>) {});
    });
}

// Queues a request in arrival order and sends it at once if fewer than MAX_PACED_IN_FLIGHT are
// out. This keeps a rush of joins from flooding the store.
void ClusterLobby::paced(std::vector<std::string> args, RedisLink::Done done) {
    mPaced.push_back(Paced{std::move(args), std::move(done)});
    sendPaced();
}

void ClusterLobby::sendPaced() {
    while (mPacedInFlight < MAX_PACED_IN_FLIGHT && !mPaced.empty()) {
        Paced next = std::move(mPaced.front());
        // The entry leaves the queue and is counted before the command is issued, so a callback
        // that ends up back in here finds both already right.
        mPaced.pop_front();
        ++mPacedInFlight;
        mRedis.command(next.args, [this, done = std::move(next.done)](std::optional<RedisReply> reply) {
            // The slot is freed before `done`, so a request made from within it can use the slot.
            // The sendPaced() after it fills whatever is still free, which keeps the queue moving.
            --mPacedInFlight;
            done(std::move(reply));
            sendPaced();
        });
    }
    // Counts only requests still queued, not those already sent.
    mMetrics.joinsWaiting.store(mPaced.size(), std::memory_order_relaxed);
}

// For a caller that will not use a ticket it was given; it takes the same path as a claim whose
// answer was lost.
void ClusterLobby::giveUpTicket(const std::string& version, const std::string& ticket) {
    onLoop([this, version, ticket] { cancelLater(Cancel::Kind::Ticket, version, ticket); });
}

// Runs on the loop. With the link down the cancel stays in mCancels until the next connection;
// with it up, any older ones are sent along.
void ClusterLobby::cancelLater(Cancel::Kind kind, const std::string& version, const std::string& id) {
    mCancels.push_back(Cancel{kind, version, id});
    if (mRedis.up()) sendCancels();
}

void ClusterLobby::sendCancels() {
    std::vector<Cancel> cancels;
    // The list is emptied first because an unanswered command puts its cancel back into mCancels,
    // which must not grow while it is being walked.
    cancels.swap(mCancels);
    for (auto& cancel : cancels) {
        const std::string tag = keyTag(cancel.version);
        // Kept as long as what it cancels could still arrive: a promise's or a listing's lifetime.
        const bool ticket = cancel.kind == Cancel::Kind::Ticket;
        std::vector<std::string> args = {"EVAL",
                                         ticket ? CANCEL_SCRIPT : CANCEL_CREATE_SCRIPT,
                                         "1",
                                         tag + (ticket ? ":ticket:" : ":create:") + cancel.id,
                                         tag,
                                         cancel.id,
                                         std::to_string(ticket ? mSettings.ticketMs : mSettings.roomTtlMs)};
        // The last argument differs by script: a ticket's cancel needs the room lifetime as well,
        // a create's needs the address this server is listed under.
        args.push_back(ticket ? std::to_string(mSettings.roomTtlMs) : mSettings.advertise);
        // `args` has its own copy of the id, so the cancel can move into the callback and be
        // queued again from there.
        mRedis.command(args, [this, cancel = std::move(cancel)](std::optional<RedisReply> reply) mutable {
            if (!reply) mCancels.push_back(std::move(cancel));  // again after the next connection
        });
    }
}

void ClusterLobby::scheduleRefresh() {
    if (mClosed || mStopping) return;
    // A third of the lifetime leaves time for a missed round before a listing expires: 30000 ms
    // gives a refresh every 10000. Below 150 ms the floor of 50 applies.
    mRefresh.expires_after(std::chrono::milliseconds(std::max(50, mSettings.roomTtlMs / 3)));
    mRefresh.async_wait([this](const asio::error_code& ec) {
        if (ec || mClosed || mStopping) return;
        // With the link down the round is skipped but the timer goes on; the onUp handler
        // refreshes as soon as the store is back.
        if (mRedis.up()) refreshAll();
        scheduleRefresh();
    });
}

// Sends each room's whole listing, not just a new lifetime, so that a store which lost its data
// can be filled again from mRooms.
void ClusterLobby::refreshAll() {
    for (auto& [key, listing] : mRooms) {
        // The name belongs to another server's room now, and refreshing it would contend for that
        // listing. Nothing here clears the flag, so it holds for as long as the room is recorded.
        if (listing.lost) continue;
        const auto& [version, room] = key;
        std::vector<std::string> args = {"EVAL",
                                         REFRESH_SCRIPT,
                                         "1",
                                         roomKey(version, room),
                                         keyTag(version),
                                         room,
                                         mSettings.advertise,
                                         std::to_string(mSettings.roomTtlMs),
                                         std::to_string(listing.limit),
                                         std::to_string(listing.seats),
                                         listing.listed,
                                         listing.visible ? "1" : "0",
                                         listing.open ? "1" : "0",
                                         std::to_string(listing.order),
                                         mSettings.advertiseWebSocket};
        // The key is copied because the room may be erased before the answer comes; for the same
        // reason it is looked up again below.
        mRedis.command(args, [this, key = key](std::optional<RedisReply> reply) {
            // Only an integer 0 says that another server holds the name. No answer, or any other,
            // leaves the room listed and the next round tries again.
            if (!reply || !reply->isInteger() || reply->integer != 0) return;
            auto it = mRooms.find(key);
            if (it == mRooms.end() || it->second.lost) return;
            it->second.lost = true;
            spdlog::warn(
                "room \"{}\" is listed by another server now; it stays here but is no longer offered",
                key.second);
        });
    }
}

}  // namespace trickfour::net::server::cluster
