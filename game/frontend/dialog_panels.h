#pragma once
// The panels of the front end's dialogs, laid out in UI units on the 1280 x 720 canvas (origin at the
// centre, y up). A sliding dialog's panel rests above the screen and slides down onto its marker.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/vec.h"

namespace engine {
class World;
}

namespace game {

class SlidingDialog;

namespace panels {

inline constexpr engine::Vec3 ON_SCREEN{0, 20, 0};
// Above the top edge of the canvas for any panel up to 640 units high.
inline constexpr engine::Vec3 OFF_SCREEN{0, 720, 0};
inline constexpr engine::Vec2 SMALL{480, 280};

// One of a panel's two answers: the button's object name, its caption and what a click does.
struct Choice {
    std::string name;
    std::string caption;
    std::function<void()> onClick;
};

// A question with two answers on a small panel, at `pos` under `parent`: `first` on the left (green),
// `second` on the right (red). The panel takes the pointer, so a press on it never reaches what lies
// beneath.
engine::GameObject& choicePanel(engine::World& w, engine::GameObject* parent, const std::string& name,
                                const std::string& question, engine::Vec3 pos, int depth, Choice first,
                                Choice second);

// A question with Yes ("yes") and No ("no").
engine::GameObject& yesNoPanel(engine::World& w, engine::GameObject* parent, const std::string& name,
                               const std::string& question, engine::Vec3 pos, int depth,
                               std::function<void()> yes, std::function<void()> no);

// Gives a sliding dialog its panel, resting at `restPos`, and a marker at `shownPos` under `parent`.
void placeSliding(engine::World& w, engine::GameObject* parent, SlidingDialog& dialog,
                  engine::GameObject& panel, engine::Vec3 restPos, engine::Vec3 shownPos);

// A sliding dialog of type D on the controller with a Yes/No panel that rests off screen and slides
// onto ON_SCREEN.
template <class D>
D& slidingPrompt(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                 const std::string& name, const std::string& question, int depth, std::function<void()> yes,
                 std::function<void()> no) {
    D& dialog = controller.addComponent<D>();
    engine::GameObject& panel =
        yesNoPanel(w, &root, name, question, {}, depth, std::move(yes), std::move(no));
    placeSliding(w, &root, dialog, panel, OFF_SCREEN, ON_SCREEN);
    return dialog;
}

// A dimmer over the whole canvas with a turning spinner, inactive: the progress indicator.
engine::GameObject& progressIndicator(engine::World& w, engine::GameObject* parent, const std::string& name,
                                      int depth);

}  // namespace panels
}  // namespace game
