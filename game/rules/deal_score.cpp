#include "game/rules/deal_score.h"

namespace game {

float dealScore(std::int32_t bid, std::int32_t tricks) {
    if (tricks < bid) return -static_cast<float>(bid);
    if (tricks > bid) {
        // (t - b) x 0.1 + b, each step rounded to float (kept as two statements so no fused
        // multiply-add changes the last bit).
        const float extra = static_cast<float>(tricks - bid) * 0.1f;
        return extra + static_cast<float>(bid);
    }
    return 1.0f;
}

}  // namespace game
