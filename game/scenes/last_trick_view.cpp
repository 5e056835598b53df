#include "game/scenes/last_trick_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frontend/widget_builders.h"
#include "game/match/game_play_script.h"
#include "game/match/last_trick.h"
#include "game/scenes/table_layout.h"

namespace game {

using namespace engine;

namespace {

const Color GOLD{1.0f, 0.85f, 0.35f, 1};
constexpr Vec2 CARD{84, 116};
constexpr Vec3 PILE_AREA{120, 150, 0};
// Where each seat's name goes: beside its card, away from the middle.
constexpr std::array<Vec3, 4> NAME_OFFSETS{{{0, -72, 0}, {0, -72, 0}, {0, 72, 0}, {0, -72, 0}}};

// A won pile: pressing it shows the last trick until the press ends.
class PilePress : public Component {
public:
    explicit PilePress(LastTrick& view) : mView(view) { setReceivesUpdates(false); }
    void onPointerPress(bool isPressed, const PointerEvent&) override { mView.setPilePressed(isPressed); }

private:
    LastTrick& mView;
};

}  // namespace

void buildLastTrickView(World& w, GameObject& root, GameObject& controller, GamePlayScript& gp, int depth,
                        int pileDepth) {
    LastTrick& view = controller.addComponent<LastTrick>(gp);
    // No collider anywhere on the panel: the pointer reaches the table beneath it.
    GameObject& panel = scene::node(w, &root, "LastTrick");
    scene::sprite(w, &panel, "backing", "UI/dim", {0, 22, 0}, {430, 420}, depth);
    view.mTitle = &scene::label(w, &panel, "title", "Last trick", {0, 206, 0}, 24, depth + 3, GOLD);
    for (std::size_t s = 0; s < 4; ++s) {
        LastTrick::CardView& v = view.mCards[s];
        GameObject& card = scene::sprite(w, &panel, "card" + std::to_string(s), "Cards/CardFront",
                                         layout::LEAD_TARGETS[s], CARD, depth + 1)
                               .gameObject();
        v.root = &card;
        v.rank = &scene::label(w, &card, "rank", "", {-27, 42, 0}, 20, depth + 2);
        v.suit = &scene::sprite(w, &card, "suit", "Cards/club", {-27, 18, 0}, {16, 16}, depth + 2);
        v.picture = &scene::sprite(w, &card, "picture", "Cards/club_center", {4, -8, 0}, {60, 80}, depth + 2);
        v.takerMark =
            &scene::sprite(w, &card, "taker", "UI/focus_ring", {}, {CARD.x + 18, CARD.y + 18}, depth + 3)
                 .gameObject();
        v.seatName = &scene::label(w, &card, "seat", "", NAME_OFFSETS[s], 18, depth + 3);
        if (gp.mProfilePics[s])
            if (GameObject* name = gp.mProfilePics[s]->findChild("name"))
                view.mSeatNames[s] = name->getComponent<Label>();
    }
    panel.setActive(false);
    view.mPanel = &panel;

    // The won piles: each seat gathers its tricks at its trick target.
    for (std::size_t s = 0; s < 4; ++s) {
        GameObject& pile = scene::node(w, &root, "WonPile" + std::to_string(s), layout::TRICK_TARGETS[s]);
        pile.addComponent<Sprite>().setDepth(pileDepth);  // no picture: only its depth, above the cards
        pile.addComponent<BoxCollider>(PILE_AREA);
        pile.addComponent<PilePress>(view);
    }
}

}  // namespace game
