#include "game/frontend/title_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "game/cards/constants.h"
#include "game/cards/names.h"
#include "game/frontend/ad_requests.h"
#include "game/frontend/click_sound.h"
#include "game/frontend/friends_panel.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/settings.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/statistics_dialog.h"
#include "game/frontend/table_request.h"

namespace game {

using namespace engine;

TitleScene::TitleScene() {
    named(messages::SHOW_INTERSTITIAL_AD, &TitleScene::showInterstitialAd);
    named(messages::ON_INIT_COMPLETE, &TitleScene::OnInitComplete);
    named(messages::SHOW_APP_OPEN_AD, &TitleScene::showAppOpenAd);
}

void TitleScene::start() {
    mResumeDialog = gameObject().getComponent<ResumeDialog>();
    mQuitDialog = gameObject().getComponent<QuitDialog>();
    if (!mStatisticsDialog) mStatisticsDialog = gameObject().getComponent<StatisticsDialog>();
    if (mBotLevelCaption) mBotLevelCaption->setText(botLevelCaption(storedBotLevel()));
    mAudio = gameObject().getComponent<AudioSource>();
    toggleBtnSound = false;
    const bool muted =
        prefs().getInt(Constants::PREF_KEY_IS_SOUND_ENABLED, Constants::PREF_DEFAULT_IS_SOUND_ENABLED) != 1;
    // The toggle's handler runs for this first setting even when the toggle already shows it, so the
    // sound flag follows the store and the next change by the player is the one that clicks.
    if (mSoundToggle) mSoundToggle->setValue(muted, false);
    onSoundToggle();
    subscribeAds();
    OnInitComplete();
    // Back from a table that could not be reached: the panel says why.
    if (mFriendsPanel && hasTableOutcome()) mFriendsPanel->show();
}

void TitleScene::onEnable() {
    subscribeAds();
}

void TitleScene::onDisable() {
    mAppOpenSubscription.reset();
}

void TitleScene::subscribeAds() {
    // The manager is handed over after the controller is added, so the first chance is start().
    if (mAdHelper && !mAppOpenSubscription)
        mAppOpenSubscription = mAdHelper->subscribeAppOpenAdLoaded([this] { showAppOpenAd(); });
}

void TitleScene::update() {
    if (world().input().backKeyDown()) onBack();
    // Enter or Space presses the control the keyboard's focus is on (Play at first): the screen's
    // FocusGroup. The desktop's shortcuts: Ctrl+N plays, Ctrl+Q asks whether to quit.
    const Input& in = world().input();
    if (in.keyDown(Key::CtrlN) && !isCovered()) onPlay();
    if (in.keyDown(Key::CtrlQ) && mQuitDialog && !mQuitDialog->isShowing()) mQuitDialog->show();
}

bool TitleScene::isCovered() const {
    for (const Dialog* d :
         {static_cast<const Dialog*>(mResumeDialog), static_cast<const Dialog*>(mQuitDialog),
          static_cast<const Dialog*>(mStatisticsDialog), static_cast<const Dialog*>(mFriendsPanel),
          static_cast<const Dialog*>(mRulesPanel), static_cast<const Dialog*>(mSettingsPanel)})
        if (d && d->isShowing()) return true;
    return mProgressDlg && mProgressDlg->activeSelf();
}

void TitleScene::OnInitComplete() {
    logInfo("OnInitComplete");
    mInit = true;
    // Each run schedules its own start; the ad manager ignores the repeats once it is started.
    if (mAdHelper)
        after(AD_MANAGER_START_DELAY, [this] {
            if (mAdHelper) mAdHelper->StartAdManager(false);
        });
}

void TitleScene::showAppOpenAd() {
    logInfo("TitleScene: showAppOpenAd");
    if (mAdHelper) mAdHelper->showAppOpenAd();
}

void TitleScene::onPlay() {
    if (!mInit) return;
    playSound();
    // The human always plays as a guest (GamePlayScript::IS_GUEST is fixed true in this build).
    world().scenes().loadScene(GAME_SCENE);
}

void TitleScene::onAbout() {
    if (!mInit) return;
    playSound();
    after(ABOUT_DELAY, [this] { world().scenes().loadScene(ABOUT_SCENE); });
}

void TitleScene::onSoundToggle() {
    if (toggleBtnSound) playSound();  // with the sound flag as it was before this change
    toggleBtnSound = true;
    const bool muted = mSoundToggle && mSoundToggle->value();
    prefs().setInt(Constants::PREF_KEY_IS_SOUND_ENABLED, muted ? 0 : 1);
    mIsSoundEnabled = !muted;
    logInfo(std::string("SoundToggle val: ") + (muted ? "True" : "False"));
}

void TitleScene::onRateUs() {
    logInfo("onRateUs");
    prefs().setInt(Constants::PREF_KEY_IS_APP_RATED, 1);
    platform().openUrl(frontEndSettings().RATE_US_URL);
}

void TitleScene::onQuitAppYes() {
    playSound();
    platform().quit();
}

void TitleScene::onQuitAppNo() {
    playSound();
    if (mQuitDialog) mQuitDialog->hide();
}

void TitleScene::onResumeYES() {
    prefs().setInt(Constants::PREF_KEY_IS_RESUME_GAME, 1);
    if (mResumeDialog) mResumeDialog->hide();
    world().scenes().loadScene(GAME_SCENE);
}

void TitleScene::onResumeNO() {
    prefs().setInt(Constants::PREF_KEY_IS_RESUME_GAME, 0);
    if (mResumeDialog) mResumeDialog->hide();
    world().scenes().loadScene(GAME_SCENE);
}

std::string TitleScene::botLevelCaption(BotLevel level) {
    return "Bots: " + std::string(botLevelLabel(level));
}

void TitleScene::onBotLevel() {
    playSound();
    const BotLevel next = nextBotLevel(storedBotLevel());
    storeBotLevel(next);
    if (mBotLevelCaption) mBotLevelCaption->setText(botLevelCaption(next));
}

void TitleScene::onStatistics() {
    playSound();
    if (mStatisticsDialog) mStatisticsDialog->show();
}

void TitleScene::onFriends() {
    playSound();
    if (mFriendsPanel) mFriendsPanel->show();
}

namespace {

// Hides the first of the panels (in the order given) that is showing; false when none was.
template <typename... Panel>
bool hideFirstShowing(Panel*... panels) {
    return ((panels && panels->isShowing() && (panels->hide(), true)) || ...);
}

}  // namespace

void TitleScene::onBack() {
    if (hideFirstShowing(mFriendsPanel, mRulesPanel, mSettingsPanel, mResumeDialog, mQuitDialog)) return;
    if (mStatisticsDialog && mStatisticsDialog->isConfirming()) {
        mStatisticsDialog->onResetNo();
        return;
    }
    if (hideFirstShowing(mStatisticsDialog)) return;
    if (mProgressDlg) mProgressDlg->setActive(true);
    invoke(messages::SHOW_INTERSTITIAL_AD, QUIT_DIALOG_DELAY);
}

void TitleScene::showInterstitialAd() {
    if (mAdHelper && mAdHelper->goodTimeToShowInterstitial()) mAdHelper->ShowInterstitial(false);
    // The quit dialog stands behind the interstitial, answered once the ad is closed.
    if (mQuitDialog) mQuitDialog->show();
    if (mProgressDlg) mProgressDlg->setActive(false);
}

void TitleScene::playSound() {
    if (mIsSoundEnabled) playClip(mAudio, mAudioClip);
}

}  // namespace game
