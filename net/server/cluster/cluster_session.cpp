// The session's side of a cluster: joins, creates and tickets go through the shared lobby, then
// the seat is taken on this server or the client is redirected. Without a cluster none of this runs.
#include "net/server/cluster/cluster_lobby.h"
#include "net/server/session.h"

namespace trickfour::net::server {
namespace {

using cluster::ClusterLobby;

// A seat (or a whole room) the shared lobby counted for a session that has not reached it yet.
// Unless it is kept, it is given back: the session went away or could not take it meanwhile.
struct CountedSeat {
    // Weak, because the guard can outlive the lobby; once the lobby is gone, lock() gives null and
    // nothing is handed back.
    std::weak_ptr<ClusterLobby> cluster;
    std::string version;
    std::string room;    // empty: nothing was counted
    std::string ticket;  // the promise of a seat; empty: the whole room (a create)
    bool kept = false;

    CountedSeat(std::weak_ptr<ClusterLobby> c, std::string v, std::string r, std::string t)
        : cluster(std::move(c)), version(std::move(v)), room(std::move(r)), ticket(std::move(t)) {}
    // A copy's destructor would hand the same seat back a second time, so the callbacks share one
    // guard through a shared_ptr.
    CountedSeat(const CountedSeat&) = delete;
    CountedSeat& operator=(const CountedSeat&) = delete;
    // An empty ticket withdraws the whole listing, as after a create whose room never opened.
    // Otherwise only the promise ends and the room stays listed.
    ~CountedSeat() {
        if (kept || room.empty()) return;
        if (auto c = cluster.lock()) {
            if (ticket.empty())
                c->seatFreed(version, room, true);
            else
                c->seatNotTaken(version, room, ticket);
        }
    }
};

}  // namespace

template <class Claim, class Seat>
void Session::settleClaim(Claim claim, Seat seat, bool byName) {
    if (mState != State::Matching || mClosing) return;
    mState = State::InLobby;
    switch (claim.kind) {
        case Claim::Kind::None:
            if (byName) return nameRefused(Reason::NoSuchRoom);
            return send(JoinRandomFailed{});
        case Claim::Kind::Failed:
            if (byName) return nameRefused(claim.reason);
            return send(JoinFailed{claim.reason});
        case Claim::Kind::Remote:
            if (!mWebSocket) return send(claim.redirect);
            // A browser can only follow to the holder's WebSocket listener.
            if (!claim.webSocketRedirect.host.empty()) return send(claim.webSocketRedirect);
            mCore.cluster->giveUpTicket(mVersion, claim.redirect.ticket);
            return send(JoinFailed{Reason::Unreachable});
        case Claim::Kind::Local:
            break;
    }
    auto room = mCore.lobby.takeNamedSeat(mVersion, claim.room);
    if (!room) return send(JoinFailed{Reason::Busy});  // it closed meanwhile
    seat->kept = true;
    mCore.cluster->seatTaken(mVersion, claim.room, claim.ticket);
    enterRoom(std::static_pointer_cast<RoomHost>(room));
}

struct ClusterAnswers {
    // What the shared lobby answered to a join: the promised seat is counted until the session keeps it.
    static std::function<void(ClusterLobby::Claim)> claim(std::shared_ptr<SessionLink> link,
                                                          std::weak_ptr<ClusterLobby> weak,
                                                          std::string version, bool byName) {
        return [link = std::move(link), weak = std::move(weak), version = std::move(version),
                byName](ClusterLobby::Claim claim) {
            const bool counted = claim.kind == ClusterLobby::Claim::Kind::Local;
            auto seat = std::make_shared<CountedSeat>(weak, version, counted ? claim.room : "", claim.ticket);
            link->runOnSession([claim = std::move(claim), seat, byName](Session& s) mutable {
                s.settleClaim(std::move(claim), seat, byName);
            });
        };
    }
};

void Session::clusterJoin(const JoinRandom& request) {
    mState = State::Matching;
    mCore.cluster->claim(mVersion, request.expected, request.memberLimit,
                         ClusterAnswers::claim(mLink, mCore.cluster, mVersion, false));
}

void Session::clusterJoinByName(const JoinByName& request) {
    mState = State::Matching;
    mCore.cluster->claimNamed(mVersion, request.name,
                              ClusterAnswers::claim(mLink, mCore.cluster, mVersion, true));
}

// Lists the room in the shared lobby first, which settles its name across servers, and only then
// opens it here. The listing already counts the creator's seat, so no seatTaken() follows.
void Session::clusterCreate(CreateRoom request) {
    mState = State::Matching;
    std::weak_ptr<ClusterLobby> weak = mCore.cluster;
    mCore.cluster->create(
        mVersion, request.options,
        [link = mLink, weak, version = mVersion, options = request.options](Reason r,
                                                                            std::string name) mutable {
            auto seat = std::make_shared<CountedSeat>(weak, version, r == Reason::None ? name : "", "");
            link->runOnSession([r, name, options = std::move(options), seat](Session& s) mutable {
                if (s.mState != State::Matching || s.mClosing) return;
                s.mState = State::InLobby;
                if (r != Reason::None) return s.send(CreateFailed{r});
                // The store may have chosen the name: an empty request comes back as something
                // like "room-7", and the local room must carry the same one.
                options.name = name;
                r = s.openRoom(std::move(options));
                if (r != Reason::None) return s.send(CreateFailed{r});
                seat->kept = true;
            });
        });
}

void Session::redeemTicket(const RedeemTicket& request) {
    if (mState != State::InLobby) return send(JoinFailed{busyOrNotInLobby()});
    if (!mCore.cluster) return send(JoinFailed{Reason::TicketInvalid});
    if (!joinAllowed()) return send(JoinFailed{Reason::RateLimit});
    mState = State::Matching;
    std::weak_ptr<ClusterLobby> weak = mCore.cluster;
    mCore.cluster->redeem(
        mVersion, request.ticket,
        [link = mLink, weak, version = mVersion, ticket = request.ticket](Reason r, std::string name) {
            auto seat = std::make_shared<CountedSeat>(weak, version, r == Reason::None ? name : "", ticket);
            link->runOnSession([r, name, ticket, seat](Session& s) {
                if (s.mState != State::Matching || s.mClosing) return;
                s.mState = State::InLobby;
                if (r != Reason::None) return s.send(JoinFailed{r});
                auto room = s.mCore.lobby.takeNamedSeat(s.mVersion, name);
                if (!room) return s.send(JoinFailed{Reason::TicketInvalid});  // the room closed meanwhile
                seat->kept = true;
                s.mCore.cluster->seatTaken(s.mVersion, name, ticket);
                s.enterRoom(std::static_pointer_cast<RoomHost>(room));
            });
        });
}

}  // namespace trickfour::net::server
