#pragma once
// The title screen's Settings page: sound on or off and its volume, the card back and the table, the
// bots' level, ads on or off, the player's name and the room server's address. Each is stored in the
// preferences and applied as it changes; a value that is not one (a server address that is not
// HOST:PORT) is not stored and the page says why. The controls answer the pointer, touch and the
// keyboard (the page's focus group: Tab, the arrows, Enter).

#include <functional>
#include <string>

#include "game/frontend/dialog.h"
#include "game/frontend/text_entry.h"

namespace engine {
class Label;
class Slider;
class Sprite;
class TextField;
}  // namespace engine

namespace game {

// The player's sound volume, a preference int from 0 to 100 (the default, 100); a stored value out of
// that range is logged once and read as 100.
inline constexpr const char* PREF_KEY_SOUND_VOLUME = "soundVolume";
inline constexpr int DEFAULT_SOUND_VOLUME = 100;
int storedSoundVolume();
// Stores the volume (clamped to 0..100) and sets the engine's master volume to it.
void storeSoundVolume(int percent);
// The engine's master volume from the stored one (at start).
void applyStoredSoundVolume();

class SettingsPanel : public Dialog {
public:
    static constexpr const char* OBJECT_NAME = "SettingsPanel";
    static constexpr int VOLUME_STEP = 10;

    // Every value shown as the preferences hold it now.
    void show() override;
    void refresh();

    void onSound();
    void onVolume(int percent);
    void onVolumeStep(int delta) { onVolume(storedSoundVolume() + delta); }
    void onCardBack();
    void onTable();
    void onBotLevel();
    void onAds();
    // The server entry changed: stored when it is a server list or empty (the default server).
    void onServerTyped(const std::string& text);

    // What the screen gives: the sound switch (the title's own toggle, which stores it and clicks),
    // the bots' level step (the title's), the ads choice (stored, and applied at once), and the
    // server list (stored when the text is one or empty; false when it is not).
    std::function<void()> mToggleSound;
    std::function<bool()> mSoundOn;
    std::function<void()> mNextBotLevel;
    std::function<bool()> mAdsOn;
    std::function<void(bool)> mSetAds;
    std::function<std::string()> mStoredServer;
    std::function<bool(const std::string&)> mStoreServer;
    std::string mServerProblemText;
    // The settings file turned ads off: the operator's choice, shown and not changed here.
    bool mAdsOffByOperator = false;

    engine::Label* mSoundValue = nullptr;
    engine::Slider* mVolume = nullptr;
    engine::Label* mVolumeValue = nullptr;
    engine::Sprite* mCardBackPreview = nullptr;
    engine::Label* mCardBackValue = nullptr;
    engine::Sprite* mTablePreview = nullptr;
    engine::Label* mTableValue = nullptr;
    engine::Label* mBotValue = nullptr;
    engine::Label* mAdsValue = nullptr;
    engine::Label* mAdsNote = nullptr;
    scene::NameControl mName;
    engine::TextField* mServer = nullptr;
    engine::Label* mServerProblem = nullptr;

private:
    bool mRefreshing = false;  // the slider set from the stored value does not store it again
};

}  // namespace game
