/*
 * Moves a dialog's panel between its resting place and its marker with tweens. Shows and hides
 * both go through slideTo, which records the tween's id in mSlides; slideIn cancels the recorded
 * tweens before starting its own, while slideOut adds to them.
 */
#include "game/frontend/sliding_dialog.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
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
    // Without a panel nothing moves, but the caller's follow-up still runs, at once.
    if (!mDialog) {
        if (done) done();
        return;
    }
    Tween& t = tween(*mDialog).moveTo(to, SLIDE_SECONDS).ease(ease).delay(delay);
    // Drops the ids of ended slides, so repeated hides do not pile them up.
    std::erase_if(mSlides, [this](std::uint64_t id) { return !world().tweens().isRunning(id); });
    mSlides.push_back(t.id());
    if (done)
        t.onComplete([alive = aliveWatch(), done = std::move(done)] {
            if (!alive.expired()) done();
        });
}

void SlidingDialog::show() {
    slideIn(Ease::QuadOut);
}

void SlidingDialog::slideIn(Ease ease, std::function<void()> done) {
    mIsShowing = true;
    for (std::uint64_t id : mSlides) world().tweens().cancel(id);
    mSlides.clear();
    slideTo(targetPos(), ease, 0, std::move(done));
}

void SlidingDialog::slideOut(Ease ease, double delay, std::function<void()> done) {
    mIsShowing = false;
    // slideTo captures too late for this call: mInitialPos is copied as its argument first and
    // could still be zero.
    captureInitialPos();
    slideTo(mInitialPos, ease, delay, std::move(done));
}

void SlidingDialog::hide(bool) {
    slideOut(Ease::QuadOut);
}

}  // namespace game
