#include "game/frontend/sliding_dialog.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

using namespace engine;

void SlidingDialog::captureInitialPos() {
    if (mHasInitialPos || !mDialog) return;
    mInitialPos = mDialog->worldPosition();
    mHasInitialPos = true;
}

Vec3 SlidingDialog::targetPos() const {
    return mTarget ? mTarget->worldPosition() : Vec3{};
}

void SlidingDialog::slideTo(Vec3 to, Ease ease, double delay, std::function<void()> done) {
    captureInitialPos();
    if (!mDialog) {
        if (done) done();
        return;
    }
    Tween& t = tween(*mDialog).moveTo(to, SLIDE_SECONDS).ease(ease).delay(delay);
    if (done)
        t.onComplete([alive = aliveWatch(), done = std::move(done)] {
            if (!alive.expired()) done();
        });
}

void SlidingDialog::show() {
    mIsShowing = true;
    slideTo(targetPos(), Ease::QuadOut);
}

void SlidingDialog::slideOut(Ease ease, double delay, std::function<void()> done) {
    mIsShowing = false;
    captureInitialPos();
    slideTo(mInitialPos, ease, delay, std::move(done));
}

void SlidingDialog::hide(bool) {
    slideOut(Ease::QuadOut);
}

}  // namespace game
