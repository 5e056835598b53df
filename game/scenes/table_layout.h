#pragma once
// Where things lie on the game table, in UI units on a 1280 x 720 canvas (origin at the centre, y up).
// Seats: 0 bottom (the human), 1 left, 2 top, 3 right.

#include <array>

#include "engine/core/vec.h"

namespace game::layout {

inline constexpr engine::Vec2 CANVAS{1280, 720};
inline constexpr int SLOTS_PER_SEAT = 13;

// One seat's fan of 13 slots: slot i sits at centre + along * (i - 6) + bow * (i - 6)^2, turned
// baseAngle + spreadDegrees * (i - 6). Slot 6 is the middle of the fan.
struct Fan {
    engine::Vec3 centre;
    engine::Vec3 along;
    engine::Vec3 bow;
    float baseAngle;
    float spreadDegrees;
    int firstDepth;  // slot i draws at firstDepth + 5 * i: a card spans five depths around its own
};

inline constexpr int slotDepth(const Fan& fan, int slot) {
    return fan.firstDepth + 5 * slot;
}

inline constexpr std::array<Fan, 4> FANS{{
    {{0, -262, 0}, {46, 0, 0}, {0, -1.1f, 0}, 0.0f, -2.6f, 100},     // bottom: left to right
    {{-410, -6, 0}, {0, -18, 0}, {0.5f, 0, 0}, 270.0f, -1.5f, 100},  // left: top to bottom (its row moves 150
                                                                     // left on screens without a cut-out)
    {{0, 292, 0}, {-18, 0, 0}, {0, 0.5f, 0}, 180.0f, -1.5f, 100},    // top: right to left
    {{560, 20, 0}, {0, 18, 0}, {-0.5f, 0, 0}, 90.0f, -1.5f, 100},    // right: bottom to top
}};

inline constexpr std::array<engine::Vec3, 4> LEAD_TARGETS{
    {{0, -62, 0}, {-96, 12, 0}, {0, 84, 0}, {96, 12, 0}}};
inline constexpr std::array<float, 4> LEAD_ANGLES{{-4.0f, 84.0f, 176.0f, 94.0f}};
// Each seat gathers the tricks it takes beside its own avatar.
inline constexpr std::array<engine::Vec3, 4> TRICK_TARGETS{
    {{-560, -200, 0}, {-420, 130, 0}, {380, 215, 0}, {440, -150, 0}}};
// The left avatar moves 75 left at scene start on screens without a cut-out.
inline constexpr std::array<engine::Vec3, 4> AVATARS{
    {{-440, -262, 0}, {-485, 244, 0}, {230, 292, 0}, {560, -210, 0}}};
// The "tricks/bid" badge of each seat, relative to its avatar: above the lower seats, below the top
// one, beside the left one (its fan lies below it).
inline constexpr std::array<engine::Vec3, 4> SCORE_BADGES{
    {{0, 70, 0}, {112, -30, 0}, {0, -104, 0}, {0, 70, 0}}};
inline constexpr engine::Vec3 DECK_ANCHOR{0, 10, 0};
inline constexpr engine::Vec3 LED_SUIT{250, 130, 0};
inline constexpr engine::Vec3 DEAL_LABEL{-330, 328, 0};
inline constexpr engine::Vec3 TURN_LABEL{0, -150, 0};

// The human's hand area: a card let go over it goes back to its slot.
inline constexpr engine::Vec3 HAND_AREA_CENTRE{0, -262, 0};
inline constexpr engine::Vec3 HAND_AREA_SIZE{760, 200, 10};
inline constexpr engine::Vec3 PASS_AREA_CENTRE{0, -120, 0};
// The hint: its button right of the hand, its reason above the hand.
inline constexpr engine::Vec3 HINT_BUTTON{410, -300, 0};
inline constexpr engine::Vec2 HINT_BUTTON_SIZE{120, 50};
inline constexpr engine::Vec3 HINT_REASON{0, -118, 0};
inline constexpr engine::Vec3 PASS_AREA_SIZE{360, 90, 10};

}  // namespace game::layout
