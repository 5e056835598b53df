#pragma once
// A dialog whose panel slides between its resting place off screen (mInitialPos, the panel's world
// position when the scene starts) and the on-screen place marked by mTarget, over 0.5 s. A show ends
// every slide of the panel still running or waiting, with whatever notice that slide was to send: a
// hide that was still on its way belongs to the showing before, not to this one. Hides do not cancel
// each other.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/vec.h"
#include "engine/tween/ease.h"
#include "game/frontend/dialog.h"

namespace engine {
class Tween;
}

namespace game {

class SlidingDialog : public Dialog {
public:
    static constexpr double SLIDE_SECONDS = 0.5;

    void start() override { captureInitialPos(); }
    // Slides in, quadratic ease-out.
    void show() override;
    // Slides back, quadratic ease-out, without notification.
    void hide(bool notify = true) override;

    engine::GameObject* mTarget = nullptr;  // marks the on-screen place
    engine::Vec3 mInitialPos{};

protected:
    // Moves the panel (after `delay` seconds) to `to`; `done` runs when the move ends, unless this
    // dialog is gone by then.
    void slideTo(engine::Vec3 to, engine::Ease ease, double delay = 0, std::function<void()> done = {});
    engine::Vec3 targetPos() const;
    // Starts a show: showing from now on, the earlier slides cancelled, the panel to mTarget.
    void slideIn(engine::Ease ease, std::function<void()> done = {});
    // Starts a hide: not showing from now on, the panel back to its resting place.
    void slideOut(engine::Ease ease, double delay = 0, std::function<void()> done = {});
    // Taken once, at scene start, or at the first slide if that comes earlier.
    void captureInitialPos();

private:
    bool mHasInitialPos = false;
    std::vector<std::uint64_t> mSlides;  // ids of the slides started, ended ones included
};

// The rate prompt of the game scene.
class RateDialog : public SlidingDialog {
public:
    engine::GameObject*& mRateDlg = mDialog;
};

// The title screen's resume prompt.
class ResumeDialog : public SlidingDialog {
public:
    engine::GameObject*& mResumeDlg = mDialog;
};

}  // namespace game
