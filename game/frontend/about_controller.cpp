/*
 * Runs the About screen: it opens the two links through the platform and returns to the title
 * scene, with the back key polled each frame and routed to the same onBack.
 */
#include "game/frontend/about_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/cards/constants.h"
#include "game/cards/names.h"
#include "game/frontend/click_sound.h"
#include "game/frontend/settings.h"

namespace game {

using namespace engine;

void AboutScene::start() {
    mAudio = gameObject().getComponent<AudioSource>();
    // Read once at scene start, so a later change of the preference has no effect on this
    // instance.
    mIsSoundEnabled =
        prefs().getInt(Constants::PREF_KEY_IS_SOUND_ENABLED, Constants::PREF_DEFAULT_IS_SOUND_ENABLED) == 1;
}

void AboutScene::update() {
    if (world().input().backKeyDown()) onBack();
}

void AboutScene::onPemberfold() {
    platform().openUrl(frontEndSettings().PEMBERFOLD_URL);
}

void AboutScene::onTarnwick() {
    platform().openUrl(frontEndSettings().TARNWICK_URL);
}

void AboutScene::onBack() {
    if (mIsSoundEnabled) playClip(mAudio, mAudioClip);
    after(BACK_DELAY, [this] { world().scenes().loadScene(TITLE_SCENE); });
}

}  // namespace game
