#pragma once

#include <memory>
#include <optional>

#include "net/client/room_client.h"
#include "net/client/transport.h"
#include "net/protocol/limits.h"

namespace trickfour::net {

// The client side of the service over any transport: keeps this device's view of lobby, room,
// members and owner, updated only inside poll() so the game's reads match the events it has seen.
class BasicRoomClient : public RoomClient {
public:
    BasicRoomClient(std::unique_ptr<Transport> transport, Limits limits = {});
    ~BasicRoomClient() override;

    void connect(std::string_view gameVersion) override;
    void disconnect() override;
    bool isConnected() const override { return mPhase == Phase::Connected; }
    void setMaxMissedHeartbeats(int count) override;

    bool inLobby() const override { return isConnected() && mInLobby; }
    void joinRandomRoom(const Properties& expected, int memberLimit) override;
    void joinRoomByName(std::string_view name) override;
    void rejoinRoom(std::string_view name, std::string_view token) override;
    void createRoom(const RoomOptions& options) override;
    void leaveRoom() override;
    void setRoomVisible(bool visible) override;
    void setRoomOpen(bool open) override;

    bool inRoom() const override { return mRoom.has_value(); }
    const RoomInfo* room() const override { return mRoom ? &*mRoom : nullptr; }
    std::vector<MemberNumber> members() const override;
    MemberNumber localMember() const override { return mRoom ? mRoom->self : 0; }
    MemberNumber owner() const override { return mRoom ? mRoom->owner : 0; }
    bool isOwner() const override { return mRoom && mRoom->self == mRoom->owner; }

    bool sendToAll(std::string_view method, Args args, bool cached = false) override;
    bool sendTo(MemberNumber member, std::string_view method, Args args) override;

    std::vector<Event> poll() override;

protected:
    Transport& transport() { return *mTransport; }
    const std::string& gameVersion() const { return mVersion; }
    int maxMissedHeartbeats() const { return mMaxMissed; }

    // A join or create may be answered with the address of another server (of a cluster) and a
    // ticket for the seat there. The client follows it by itself: it connects there over the link
    // this gives, redeems the ticket, and once that server has it in its lobby, drops the first
    // link; the game sees the same events in the same order as from one server. A server that
    // does not answer ends the join with JoinRoomFailed (Reason::Unreachable) and the client stays
    // where it was. None (this base): the redirect cannot be followed and the join fails so.
    virtual std::unique_ptr<Transport> transportTo(const Redirect& redirect);
    // The link to the server a redirect named, until it has us in its lobby; else null.
    Transport* redirectLink() { return mRedirect.get(); }
    // The link ended before the service welcomed us: true when this client tries another server
    // instead (having replaced the transport and said hello there), so nothing is reported yet.
    virtual bool connectElsewhere() { return false; }
    // The pending join or create ends with JoinRoomFailed{reason}.
    void failRoomRequest(Reason reason, std::vector<Event>& out);
    bool roomRequestPending() const { return mRoomRequestPending; }
    // From now on the service is reached through `replacement`; the old link is closed.
    void replaceTransport(std::unique_ptr<Transport> replacement);
    // Applies received items from `from` on, as poll() does with its own transport's.
    void applyIncoming(std::vector<Incoming>& items, std::size_t from, std::vector<Event>& out);

private:
    enum class Phase { Idle, Connecting, Connected };

    bool transmit(const ClientMessage& message);
    // Sends a join or create unless one is on its way; a refusal becomes `failed` at the next poll.
    template <class Failed>
    void requestRoom(const ClientMessage& message);
    void apply(ServerMessage message, std::vector<Event>& out);
    void followRedirect(const Redirect& redirect, std::vector<Event>& out);
    void stepRedirect(std::vector<Event>& out);
    void reset();

    std::unique_ptr<Transport> mTransport;
    std::unique_ptr<Transport> mRedirect;  // the server a redirect named, until it has us in its lobby
    Limits mLimits;
    std::string mVersion;
    int mMaxMissed = 10;
    Phase mPhase = Phase::Idle;
    bool mInLobby = false;
    bool mRoomRequestPending = false;   // a join or create is on its way
    std::optional<Rejoin> mRejoinSent;  // the pending request is this rejoin (followed on a redirect)
    bool mLeaving = false;
    std::optional<RoomInfo> mRoom;
    std::vector<Event> mLocal;  // outcomes decided here, given out by the next poll
};

}  // namespace trickfour::net
