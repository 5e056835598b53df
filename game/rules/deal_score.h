#pragma once
// A seat's score for one deal from its bid and the tricks it took, in 32-bit floating point: short of
// the bid loses the bid; over it scores the bid plus a tenth per extra trick; exactly the bid scores 1.

#include <cstdint>

namespace game {

float dealScore(std::int32_t bid, std::int32_t tricks);

}  // namespace game
