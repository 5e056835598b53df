#pragma once
// A card of the human's hand raised out of its slot or set back into it: the keyboard's chosen card
// and the hint's card.

#include "game/cards/card.h"

namespace engine {
class GameObject;
}

namespace game {

// How long a card takes to rise or settle, in seconds.
inline constexpr double HAND_LIFT_SECONDS = 0.08;

// The slot a card of the hand rests in, or null.
engine::GameObject* handSlotOf(const Card& card);
// Moves a card of the hand to `lift` above its slot (0: into the slot). A move still running into the
// slot (the hand settling after the deal or a play) would end after this one and undo it, so it ends
// here; the card takes the slot's angle at once.
void moveAboveSlot(Card& card, float lift);

}  // namespace game
