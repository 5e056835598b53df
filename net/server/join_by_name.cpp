// Joins by a room's name: how a friend reaches a private table by its code. A name that finds no
// seat counts against the connection, so names cannot be swept by guessing.
#include <spdlog/spdlog.h>

#include "net/server/session.h"

namespace trickfour::net::server {

void Session::joinByName(const JoinByName& request) {
    if (mState != State::InLobby) return send(JoinFailed{busyOrNotInLobby()});
    if (!joinAllowed()) return send(JoinFailed{Reason::RateLimit});
    if (mCore.cluster) return clusterJoinByName(request);
    Reason why = Reason::None;
    auto room = mCore.lobby.joinByName(mVersion, request.name, why);
    if (!room) return nameRefused(why);
    enterRoom(std::static_pointer_cast<RoomHost>(room));
}

void Session::nameRefused(Reason why) {
    send(JoinFailed{why});
    if (why != Reason::NoSuchRoom && why != Reason::RoomFull && why != Reason::RoomClosed &&
        why != Reason::RejoinRefused)
        return;
    if (mFailedNames.note(Clock::now())) return;
    spdlog::warn("connection cut: more than {} joins by name failed within a minute",
                 mCore.settings.maxFailedNamesPerMinute);
    cut(Reason::TooManyGuesses, true);
}

}  // namespace trickfour::net::server
