#pragma once
// The bid chooser: a slider from 0 to 1 read as a bid of 1 to 8 (a reading of 0 counts as 1).

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Label;
class Slider;
}  // namespace engine

namespace game {

class BidSlider : public engine::Component {
public:
    BidSlider() { setReceivesUpdates(false); }
    void start() override { reset(); }

    void reset();
    // Called by the slider on every change: the nearest whole bid, halves going to the even one.
    void onSliderValueChange();
    // The chosen bid, 1 to 8.
    int getValue();
    // Moves the chooser to this bid (1 to 8; anything else is ignored).
    void setBid(int bid);
    void show();
    void hide();

    // Scene set-up.
    engine::GameObject* mDialog = nullptr;
    engine::Label* mBidValue = nullptr;
    engine::Slider* mSlider = nullptr;
    int mValue = 0;
};

}  // namespace game
