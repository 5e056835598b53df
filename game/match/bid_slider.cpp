#include "game/match/bid_slider.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace game {

void BidSlider::reset() {
    if (mSlider) mSlider->setValue(0);
}

void BidSlider::onSliderValueChange() {
    if (!mSlider) return;
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    float v = mSlider->value() * 8.0f;
    mValue = static_cast<int>(std::nearbyint(v));
    if (mBidValue) mBidValue->setText(mValue == 0 ? "1" : std::to_string(mValue));
}

int BidSlider::getValue() {
    if (mValue == 0) mValue = 1;
    return mValue;
}

void BidSlider::show() {
    if (mDialog) mDialog->setActive(true);
}

void BidSlider::hide() {
    if (mDialog) mDialog->setActive(false);
}

}  // namespace game
