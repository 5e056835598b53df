#include "game/match/bid_slider.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace game {

void BidSlider::reset() {
    if (mSlider) mSlider->setValue(0);
    // The reading a slider at 0 gives, whether or not the value moved.
    mValue = 0;
    if (mBidValue) mBidValue->setText("1");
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

void BidSlider::setBid(int bid) {
    if (bid < 1 || bid > 8) return;
    // bid / 8 is exact in binary, so the slider's reading gives the same bid back.
    if (mSlider) mSlider->setValue(static_cast<float>(bid) / 8.0f);
    mValue = bid;
    if (mBidValue) mBidValue->setText(std::to_string(bid));
}

void BidSlider::show() {
    if (mDialog) mDialog->setActive(true);
}

void BidSlider::hide() {
    if (mDialog) mDialog->setActive(false);
}

}  // namespace game
