#pragma once
// The title screen's controller: restores the sound toggle, lets the ad manager start shortly after
// the screen appears, and answers Play, About, the sound toggle, Rate us, the quit dialog, the resume
// prompt, the bot level choice, the Statistics panel and the back key (close an open prompt or panel,
// else the quit dialog after the progress indicator and the interstitial's chance).

#include <string>

#include <memory>

#include "engine/core/component.h"
#include "engine/resources/resources.h"
#include "game/rules/bot_level.h"

namespace engine {
class AudioSource;
class GameObject;
class Label;
class Toggle;
}  // namespace engine

namespace game {

class AdRequests;
class FriendsPanel;
class Dialog;
class QuitDialog;
class ResumeDialog;
class StatisticsDialog;

class TitleScene : public engine::Component {
public:
    static constexpr double AD_MANAGER_START_DELAY = 0.5;
    static constexpr double ABOUT_DELAY = 0.3;
    static constexpr double QUIT_DIALOG_DELAY = 0.8;

    TitleScene();

    void start() override;
    void update() override;
    // The app-open announcement is heard only while the title screen is active.
    void onEnable() override;
    void onDisable() override;

    // Start-up continuation: at scene start, and again whenever the tracking-consent screen is done.
    void OnInitComplete();
    // The ad manager announced a loaded app-open ad.
    void showAppOpenAd();

    void onPlay();
    void onAbout();
    // On every change of the sound toggle (its on state means muted).
    void onSoundToggle();
    void onRateUs();
    void onQuitAppYes();
    void onQuitAppNo();
    void onResumeYES();
    void onResumeNO();
    // The bot level control: the levels of BOT_LEVELS in turn, stored at once; its caption names the level.
    void onBotLevel();
    void onStatistics();
    // "Play with friends": the panel of the name, a new table and a table by its code.
    void onFriends();
    // "Bots: Classic", "Bots: Steady" or "Bots: Expert".
    static std::string botLevelCaption(BotLevel level);
    // The back key: close the open prompt, else the progress indicator and, 0.8 s later, the quit
    // dialog. The quit control of the screen does the same.
    void onBack();
    // The end of the back key's wait: the interstitial's chance, then the quit dialog.
    void showInterstitialAd();
    void playSound();

    // Set once OnInitComplete has run; Play and About do nothing before that. Lives for the process.
    static inline bool mInit = false;

    ResumeDialog* mResumeDialog = nullptr;
    QuitDialog* mQuitDialog = nullptr;
    engine::Toggle* mSoundToggle = nullptr;
    bool mIsSoundEnabled = true;
    bool toggleBtnSound = true;
    engine::AudioClip mAudioClip;
    // The ad manager, handed over by the scene builder (none in a build or run without ads).
    AdRequests* mAdHelper = nullptr;
    engine::GameObject* mProgressDlg = nullptr;
    engine::Label* mBotLevelCaption = nullptr;
    StatisticsDialog* mStatisticsDialog = nullptr;
    FriendsPanel* mFriendsPanel = nullptr;
    // The "How to play" page (beside the screen's own flows: the back key closes it first).
    Dialog* mRulesPanel = nullptr;
    Dialog* mSettingsPanel = nullptr;  // the Settings page (the back key closes it first too)

private:
    void subscribeAds();
    // A prompt, the quit dialog, the Statistics panel or the progress indicator is up.
    bool isCovered() const;
    engine::AudioSource* mAudio = nullptr;
    std::shared_ptr<void> mAppOpenSubscription;
};

}  // namespace game
