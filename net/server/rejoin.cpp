// Rejoins: a member of a private room whose connection dropped takes its held seat back with its
// token, from a new connection, within the room's grace time. Tokens are never logged.
#include "net/server/cluster/cluster_lobby.h"
#include "net/server/held_seats.h"
#include "net/server/session.h"

namespace trickfour::net::server {

void Session::rejoin(const Rejoin& request) {
    if (mState != State::InLobby) return send(JoinFailed{busyOrNotInLobby()});
    if (!joinAllowed()) return send(JoinFailed{Reason::RateLimit});
    auto host = std::static_pointer_cast<RoomHost>(mCore.lobby.find(mVersion, request.name));
    if (!host && mCore.cluster) return clusterRejoin(request);
    if (!host) return nameRefused(Reason::RejoinRefused);
    // In the room from now on, as a join is: the room's answer reaches the client before anything
    // it may send there. A refusal puts the session back in the lobby (rejoinRefused).
    mState = State::InRoom;
    mRoom = host;
    onRoomLoop(host, [host, link = mLink, token = request.token, &core = mCore] {
        const MemberNumber number = host->room.heldSeat(token);
        if (number == 0) {
            link->runOnSession([raw = host.get()](Session& s) { s.rejoinRefused(raw); });
            return;
        }
        endHold(core, *host, number);
        link->deliver(makeFrame(LobbyLeft{}));
        host->room.rejoin(number, link, freshRejoinToken());
    });
    moveToLoopOf(*host);
}

void Session::clusterRejoin(const Rejoin& request) {
    // The room is held elsewhere, if anywhere: the shared lobby says where, and the client goes there.
    mState = State::Matching;
    mCore.cluster->locate(mVersion, request.name, [link = mLink](cluster::ClusterLobby::Claim where) {
        link->runOnSession([where = std::move(where)](Session& s) {
            if (s.mState != State::Matching || s.mClosing) return;
            s.mState = State::InLobby;
            using Kind = cluster::ClusterLobby::Claim::Kind;
            if (where.kind == Kind::Failed) return s.send(JoinFailed{where.reason});
            if (where.kind != Kind::Remote) return s.nameRefused(Reason::RejoinRefused);
            if (!s.mWebSocket) return s.send(where.redirect);
            if (!where.webSocketRedirect.host.empty()) return s.send(where.webSocketRedirect);
            s.send(JoinFailed{Reason::Unreachable});
        });
    });
}

void Session::rejoinRefused(const RoomHost* host) {
    if (mState != State::InRoom || mRoom.get() != host) return;
    mState = State::InLobby;
    mRoom.reset();
    nameRefused(Reason::RejoinRefused);
}

}  // namespace trickfour::net::server
