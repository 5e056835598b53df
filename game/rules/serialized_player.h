#pragma once
// A seat's identity as it travels between the devices of a room: online the member number of the
// seat's member, in a local game the seat index.

#include <cstdint>

namespace game {

struct SerializedPlayer {
    std::int32_t ID = 0;
};

}  // namespace game
