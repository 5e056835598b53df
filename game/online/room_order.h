#pragma once
// The room as it stood at the last event this device's match has handled: its owner and members,
// moved on by each member event in the room's order. The room service gives every member one order
// of calls and member events, but the client's own view runs ahead of the match (it takes in every
// event of a poll at once, and the match holds some events while it deals or while an ad runs). A
// received call is judged against this view, so each device judges it where it stands in the
// room's order, and all four judge it alike.

#include <algorithm>
#include <vector>

#include "net/protocol/messages.h"

namespace game {

struct RoomOrder {
    using Member = trickfour::net::MemberNumber;

    Member self = 0;
    Member owner = 0;
    std::vector<Member> members;  // the service's order: joining order
    std::vector<Member> away;     // members whose seats the service holds while they are away

    void joined(Member selfMember, Member ownerMember, std::vector<Member> roomMembers) {
        self = selfMember;
        owner = ownerMember;
        members = std::move(roomMembers);
        away.clear();  // the service names the away members after the join
    }
    void memberJoined(Member member) {
        if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
    }
    void memberLeft(Member member) {
        std::erase(members, member);
        std::erase(away, member);
    }
    void memberAway(Member member) {
        if (holds(member) && !isAway(member)) away.push_back(member);
    }
    void memberBack(Member member) { std::erase(away, member); }
    bool isAway(Member member) const { return std::find(away.begin(), away.end(), member) != away.end(); }
    void ownerChanged(Member member) { owner = member; }
    void left() { *this = RoomOrder{}; }

    bool isOwner() const { return self != 0 && self == owner; }
    bool holds(Member member) const {
        return std::find(members.begin(), members.end(), member) != members.end();
    }
    int size() const { return static_cast<int>(members.size()); }
};

}  // namespace game
