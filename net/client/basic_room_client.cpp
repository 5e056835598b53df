/*
 * Turns a transport's stream of server messages into the events the game polls, and keeps the
 * lobby and room state they describe. Requests are framed within the limits and sent at once;
 * answers take effect when poll() passes the received items through applyIncoming() to apply().
 * Failures decided on this side wait in mLocal and come out first at the next poll. While a
 * request is redirected, a second link runs beside the first until the new server reports its
 * lobby, and then takes its place.
 */
#include "net/client/basic_room_client.h"

#include <algorithm>

#include "net/protocol/codec.h"

namespace trickfour::net {

BasicRoomClient::BasicRoomClient(std::unique_ptr<Transport> transport, Limits limits)
    : mTransport(std::move(transport)), mLimits(limits) {}

BasicRoomClient::~BasicRoomClient() {
    mTransport->close();
}

// Leaves mLocal alone, so failures already queued still reach the next poll. A redirect link is
// the callers' business: disconnect() drops it first, and poll() drops it once the phase is no
// longer Connected.
void BasicRoomClient::reset() {
    mPhase = Phase::Idle;
    mInLobby = false;
    mRoomRequestPending = false;
    mLeaving = false;
    mRoom.reset();
}

void BasicRoomClient::connect(std::string_view gameVersion) {
    // Ignored unless idle, so a second call cannot open another link or send a second hello.
    if (mPhase != Phase::Idle) return;
    Hello hello{std::string(gameVersion)};
    std::string error;
    // Framed before the phase changes: a version that cannot be framed leaves the client idle,
    // free to connect again, and reports ConnectFailed at the next poll.
    auto frame = checkedFrame(hello, mLimits, &error);
    if (!frame) {
        mLocal.emplace_back(event::ConnectFailed{"bad version text: " + error});
        return;
    }
    mPhase = Phase::Connecting;
    mVersion = hello.version;
    mTransport->open();
    mTransport->send(hello, std::move(*frame));
}

void BasicRoomClient::disconnect() {
    mRedirect.reset();
    mTransport->close();
    reset();
    // Outcomes still queued belong to the session the game has just ended, so they are not
    // delivered.
    mLocal.clear();
}

void BasicRoomClient::setMaxMissedHeartbeats(int count) {
    // Zero or a negative count becomes 1. A redirect link already open keeps its old count until
    // replaceTransport() sets the new one.
    mMaxMissed = std::max(1, count);
    mTransport->setMaxMissedHeartbeats(mMaxMissed);
}

std::unique_ptr<Transport> BasicRoomClient::transportTo(const Redirect&) {
    return nullptr;
}

void BasicRoomClient::followRedirect(const Redirect& redirect, std::vector<Event>& out) {
    // Both frames are built before a link exists, so a message that cannot be framed or an empty
    // host ends the request without opening anything.
    auto hello = checkedFrame(Hello{mVersion}, mLimits);
    // A rejoin is sent again to the server that holds the room; a join redeems its ticket there.
    const ClientMessage request =
        mRejoinSent ? ClientMessage{*mRejoinSent} : ClientMessage{RedeemTicket{redirect.ticket}};
    auto redeem = checkedFrame(request, mLimits);
    if (!hello || !redeem || redirect.host.empty()) return failRoomRequest(Reason::Unreachable, out);
    mRedirect = transportTo(redirect);
    if (!mRedirect) return failRoomRequest(Reason::Unreachable, out);
    mRedirect->setMaxMissedHeartbeats(mMaxMissed);
    mRedirect->open();
    // Both go at once: the server handles the ticket after the hello, in order.
    mRedirect->send(Hello{mVersion}, std::move(*hello));
    mRedirect->send(request, std::move(*redeem));
}

void BasicRoomClient::stepRedirect(std::vector<Event>& out) {
    std::vector<Incoming> items;
    mRedirect->receive(items);
    // Walks the new server's answers up to its LobbyJoined. Given Welcome, LobbyJoined, LobbyLeft,
    // RoomJoined, the first two are swallowed and applyIncoming() starts at index 2, so the game
    // sees no second Connected or JoinedLobby. A batch holding just Welcome leaves the link for
    // the next poll.
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* message = std::get_if<ServerMessage>(&items[i]);
        if (message && std::holds_alternative<Welcome>(*message)) continue;  // we are connected already
        if (message && std::holds_alternative<LobbyJoined>(*message)) {
            // That server has us in its lobby: it is the service from here on. What follows is
            // the ticket's outcome, applied like any answer to the join.
            replaceTransport(std::move(mRedirect));
            applyIncoming(items, i + 1, out);
            return;
        }
        // Ended before it took us in, or answered out of turn: stay on the first server.
        mRedirect.reset();
        return failRoomRequest(Reason::Unreachable, out);
    }
}

void BasicRoomClient::failRoomRequest(Reason reason, std::vector<Event>& out) {
    mRoomRequestPending = false;
    out.emplace_back(event::JoinRoomFailed{reason});
}

void BasicRoomClient::replaceTransport(std::unique_ptr<Transport> replacement) {
    mTransport->close();
    mTransport = std::move(replacement);
    mTransport->setMaxMissedHeartbeats(mMaxMissed);
}

bool BasicRoomClient::transmit(const ClientMessage& message) {
    // False means the message could not be framed and nothing was sent; true says that the
    // transport was given it, not that the service accepted it.
    auto frame = checkedFrame(message, mLimits);
    if (!frame) return false;
    mTransport->send(message, std::move(*frame));
    return true;
}

template <class Failed>
void BasicRoomClient::requestRoom(const ClientMessage& message) {
    // The pending flag is cleared by whichever answer arrives, so a second request is refused here
    // until then. The refusal's reason is NotInLobby while connected and None otherwise.
    if (!inLobby() || mRoomRequestPending) {
        mLocal.emplace_back(Failed{isConnected() ? Reason::NotInLobby : Reason::None});
        return;
    }
    if (!transmit(message)) {
        mLocal.emplace_back(Failed{Reason::BadOptions});
        return;
    }
    mRoomRequestPending = true;
    mRejoinSent.reset();  // a rejoin says so itself
}

void BasicRoomClient::joinRandomRoom(const Properties& expected, int memberLimit) {
    requestRoom<event::JoinRoomFailed>(JoinRandom{expected, memberLimit});
}

void BasicRoomClient::joinRoomByName(std::string_view name) {
    requestRoom<event::JoinRoomFailed>(JoinByName{std::string(name)});
}

void BasicRoomClient::rejoinRoom(std::string_view name, std::string_view token) {
    Rejoin rejoin{std::string(name), std::string(token)};
    // Read before the call, because afterwards the flag may stem from an earlier request. Clear
    // before and set after means this rejoin went out. Storing it must follow requestRoom(), which
    // clears mRejoinSent.
    const bool busy = mRoomRequestPending;
    requestRoom<event::JoinRoomFailed>(rejoin);
    if (!busy && mRoomRequestPending) mRejoinSent = std::move(rejoin);
}

void BasicRoomClient::createRoom(const RoomOptions& options) {
    requestRoom<event::CreateRoomFailed>(CreateRoom{options});
}

void BasicRoomClient::leaveRoom() {
    // mLeaving blocks a second LeaveRoom and further calls, while mRoom stays readable until
    // RoomLeft arrives.
    if (!mRoom || mLeaving) return;
    if (transmit(LeaveRoom{})) mLeaving = true;
}

void BasicRoomClient::setRoomVisible(bool visible) {
    // The local copy of the options changes when RoomUpdated comes back, so a refused change does
    // not show here.
    if (mRoom) transmit(SetRoomVisible{visible});
}

void BasicRoomClient::setRoomOpen(bool open) {
    if (mRoom) transmit(SetRoomOpen{open});
}

std::vector<MemberNumber> BasicRoomClient::members() const {
    return mRoom ? mRoom->members : std::vector<MemberNumber>{};
}

bool BasicRoomClient::sendToAll(std::string_view method, Args args, bool cached) {
    if (!mRoom || mLeaving) return false;
    return transmit(SendCall{TO_ALL, cached, std::string(method), std::move(args)});
}

bool BasicRoomClient::sendTo(MemberNumber member, std::string_view method, Args args) {
    // TO_ALL is turned away, which leaves sendToAll() as the way to broadcast; a call to one
    // member goes out uncached.
    if (!mRoom || mLeaving || member == TO_ALL) return false;
    return transmit(SendCall{member, false, std::string(method), std::move(args)});
}

std::vector<Event> BasicRoomClient::poll() {
    std::vector<Event> out;
    // Swapping empties mLocal and puts locally decided outcomes ahead of what the service sent.
    out.swap(mLocal);
    std::vector<Incoming> incoming;
    mTransport->receive(incoming);
    applyIncoming(incoming, 0, out);
    if (mRedirect && !isConnected()) mRedirect.reset();  // the first link ended meanwhile
    if (mRedirect) stepRedirect(out);
    return out;
}

void BasicRoomClient::applyIncoming(std::vector<Incoming>& items, std::size_t from, std::vector<Event>& out) {
    for (std::size_t i = from; i < items.size(); ++i) {
        Incoming& item = items[i];
        // An ended link closes the session, and items behind it in the batch are dropped.
        // Connected gives ConnectionLost, Connecting gives ConnectFailed unless another server is
        // tried, and Idle gives no event.
        if (auto* ended = std::get_if<LinkEnded>(&item)) {
            if (mPhase == Phase::Connected)
                out.emplace_back(event::ConnectionLost{ended->reason});
            else if (mPhase == Phase::Connecting && connectElsewhere())
                break;  // the next server is being tried; what the old link said is moot
            else if (mPhase == Phase::Connecting)
                out.emplace_back(event::ConnectFailed{ended->reason, ended->nothingListens});
            // When connectElsewhere() returns true it has already replaced the transport, so the
            // break above must skip this close and reset, which would end the new attempt.
            mTransport->close();
            reset();
            break;
        }
        apply(std::move(std::get<ServerMessage>(item)), out);
    }
}

void BasicRoomClient::apply(ServerMessage message, std::vector<Event>& out) {
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                mPhase = Phase::Connected;
                out.emplace_back(event::Connected{});
            } else if constexpr (std::is_same_v<T, LobbyJoined>) {
                mInLobby = true;
                out.emplace_back(event::JoinedLobby{});
            } else if constexpr (std::is_same_v<T, LobbyLeft>) {
                mInLobby = false;
                out.emplace_back(event::LeftLobby{});
            } else if constexpr (std::is_same_v<T, RoomJoined>) {
                mRoomRequestPending = false;
                // The room starts with no member away and no rejoin token; both come as later
                // messages. The event copies from mRoom because m.members has just been moved out.
                mRoom = RoomInfo{std::move(m.room), m.self, m.owner, std::move(m.members), {}, {}};
                out.emplace_back(event::JoinedRoom{mRoom->self, mRoom->owner, mRoom->members});
            } else if constexpr (std::is_same_v<T, RoomLeft>) {
                mRoom.reset();
                mLeaving = false;
                out.emplace_back(event::LeftRoom{});
            } else if constexpr (std::is_same_v<T, JoinRandomFailed>) {
                mRoomRequestPending = false;
                out.emplace_back(event::JoinRandomFailed{});
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                mRoomRequestPending = false;
                out.emplace_back(event::JoinRoomFailed{m.reason});
            } else if constexpr (std::is_same_v<T, CreateFailed>) {
                mRoomRequestPending = false;
                out.emplace_back(event::CreateRoomFailed{m.reason});
            } else if constexpr (std::is_same_v<T, MemberJoined>) {
                if (!mRoom) return;
                mRoom->members.push_back(m.member);
                out.emplace_back(event::MemberJoined{m.member});
            } else if constexpr (std::is_same_v<T, MemberLeft>) {
                if (!mRoom) return;
                // A member can leave while away, when its grace ends, so both lists have to lose
                // it.
                std::erase(mRoom->members, m.member);
                std::erase(mRoom->away, m.member);
                out.emplace_back(event::MemberLeft{m.member});
            } else if constexpr (std::is_same_v<T, MemberAway>) {
                if (!mRoom) return;
                // A repeated MemberAway still gives an event but does not list the number twice.
                if (std::find(mRoom->away.begin(), mRoom->away.end(), m.member) == mRoom->away.end())
                    mRoom->away.push_back(m.member);
                out.emplace_back(event::MemberAway{m.member});
            } else if constexpr (std::is_same_v<T, MemberBack>) {
                if (!mRoom) return;
                std::erase(mRoom->away, m.member);
                out.emplace_back(event::MemberBack{m.member});
            } else if constexpr (std::is_same_v<T, RejoinToken>) {
                if (mRoom) mRoom->rejoinToken = std::move(m.token);
            } else if constexpr (std::is_same_v<T, OwnerChanged>) {
                if (!mRoom) return;
                mRoom->owner = m.owner;
                out.emplace_back(event::OwnerChanged{m.owner});
            } else if constexpr (std::is_same_v<T, RoomUpdated>) {
                if (!mRoom) return;
                mRoom->options.visible = m.visible;
                mRoom->options.open = m.open;
                out.emplace_back(event::RoomUpdated{m.visible, m.open});
            } else if constexpr (std::is_same_v<T, Call>) {
                if (!mRoom) return;  // a late call of a room already left
                out.emplace_back(event::CallReceived{m.sender, std::move(m.method), std::move(m.args)});
            } else if constexpr (std::is_same_v<T, Refused>) {
                out.emplace_back(event::Refused{m.request, m.reason});
            } else if constexpr (std::is_same_v<T, Redirect>) {
                // Only the answer to our own join or create; anything else is ignored.
                if (mRoomRequestPending && !mRoom) followRedirect(m, out);
            }
            // Pong and Bye are the transport's business.
        },
        message);
}

}  // namespace trickfour::net
