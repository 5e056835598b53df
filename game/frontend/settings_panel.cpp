/*
 * Shows the stored settings and changes them one control at a time. The handlers for sound,
 * volume, tiles, bot level and ads write through the preferences or a callback and then call
 * refresh, which reads the values back, so the page shows what was kept and not what was asked
 * for. The server entry is the exception and only reports whether its text was accepted. Labels,
 * sprites and callbacks may be null, and each is tested before use.
 */
#include "game/frontend/settings_panel.h"

#include <algorithm>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/cards/constants.h"
#include "game/rules/bot_level.h"
#include "game/rules/player_name.h"
#include "game/themes/theme_tiles.h"

namespace game {

using namespace engine;

int storedSoundVolume() {
    const std::int32_t stored = prefs().getInt(PREF_KEY_SOUND_VOLUME, DEFAULT_SOUND_VOLUME);
    if (stored >= 0 && stored <= 100) return stored;
    static std::int32_t warned = -1;  // one line per damaged value, not one per read
    if (warned != stored) {
        warned = stored;
        logWarn("The stored \"" + std::string(PREF_KEY_SOUND_VOLUME) + "\" is " + std::to_string(stored) +
                ", not 0 to 100; the volume stays at " + std::to_string(DEFAULT_SOUND_VOLUME));
    }
    return DEFAULT_SOUND_VOLUME;
}

void storeSoundVolume(int percent) {
    // Volume steps rely on this clamp: a step of +10 from 95 asks for 105 and stores 100, which
    // becomes a master volume of 1.0.
    percent = std::clamp(percent, 0, 100);
    prefs().setInt(PREF_KEY_SOUND_VOLUME, percent);
    setMasterVolume(static_cast<float>(percent) / 100.0f);
}

void applyStoredSoundVolume() {
    setMasterVolume(static_cast<float>(storedSoundVolume()) / 100.0f);
}

namespace {

// The tile after `current` in `tiles`, the last one followed by the first.
template <std::size_t N>
std::string nextTile(const std::array<const char*, N>& tiles, std::string_view current) {
    // Compares the text, not the pointers. With four tiles, index 3 leads to (3 + 1) % 4 = 0, the
    // first; a name not in the list also gives the first.
    for (std::size_t i = 0; i < N; ++i)
        if (current == tiles[i]) return tiles[(i + 1) % N];
    return tiles[0];
}

template <std::size_t N>
std::string tileCaption(const std::array<const char*, N>& tiles, std::string_view current) {
    // Counts from one for the reader: index 1 of four tiles gives "2 of 4". An unknown tile gives
    // an empty caption.
    for (std::size_t i = 0; i < N; ++i)
        if (current == tiles[i]) return std::to_string(i + 1) + " of " + std::to_string(N);
    return "";
}

}  // namespace

void SettingsPanel::show() {
    Dialog::show();
    refresh();
}

void SettingsPanel::refresh() {
    // While this is set onVolume returns at once, which keeps a slider callback from storing the
    // value and calling refresh again from inside refresh.
    mRefreshing = true;
    const bool soundOn = mSoundOn ? mSoundOn() : true;
    if (mSoundValue) mSoundValue->setText(soundOn ? "On" : "Off");
    const int volume = storedSoundVolume();
    if (mVolume) mVolume->setValue(static_cast<float>(volume) / 100.0f, false);
    if (mVolumeValue) mVolumeValue->setText(std::to_string(volume) + " %");
    const std::string back = themes::chosenCardBack();
    if (mCardBackPreview) mCardBackPreview->setPicture(themes::TILE_PICTURES + back);
    if (mCardBackValue) mCardBackValue->setText(tileCaption(themes::CARD_BACK_TILES, back));
    const std::string table = themes::chosenBackground();
    if (mTablePreview) mTablePreview->setPicture(themes::TILE_PICTURES + table);
    if (mTableValue) mTableValue->setText(tileCaption(themes::BACKGROUND_TILES, table));
    if (mBotValue) mBotValue->setText(std::string(botLevelLabel(storedBotLevel())));
    // "On" needs all three: no operator override, a callback to ask, and its yes. A missing mAdsOn
    // therefore reads as off, whereas a missing mSoundOn reads as on.
    if (mAdsValue) mAdsValue->setText(!mAdsOffByOperator && mAdsOn && mAdsOn() ? "On" : "Off");
    if (mAdsNote && mAdsOffByOperator) mAdsNote->setText("Turned off by the settings file");
    if (mName.field) mName.field->setText(storedPlayerName(), false);
    if (mServer && mStoredServer) mServer->setText(mStoredServer(), false);
    if (mServerProblem) mServerProblem->setText("");
    mRefreshing = false;
}

void SettingsPanel::onSound() {
    if (mToggleSound) mToggleSound();
    refresh();
}

void SettingsPanel::onVolume(int percent) {
    if (mRefreshing) return;
    storeSoundVolume(percent);
    refresh();
}

void SettingsPanel::onCardBack() {
    prefs().setString(Constants::PREF_KEY_CARD_BG,
                      nextTile(themes::CARD_BACK_TILES, themes::chosenCardBack()));
    refresh();
}

void SettingsPanel::onTable() {
    prefs().setString(Constants::PREF_KEY_GAME_BG,
                      nextTile(themes::BACKGROUND_TILES, themes::chosenBackground()));
    refresh();
}

void SettingsPanel::onBotLevel() {
    if (mNextBotLevel) mNextBotLevel();
    refresh();
}

void SettingsPanel::onAds() {
    if (mAdsOffByOperator || !mAdsOn || !mSetAds) return;
    const bool on = !mAdsOn();
    mSetAds(on);
    // The note survives the refresh below, which writes it only when the operator has turned ads
    // off.
    if (mAdsNote) mAdsNote->setText(on ? "Ads come back at the next start" : "");
    refresh();
}

void SettingsPanel::onServerTyped(const std::string& text) {
    // No refresh here: it would put the stored server back into the field during typing and wipe
    // the problem text. A missing mStoreServer counts as a refusal.
    const bool ok = mStoreServer && mStoreServer(text);
    if (mServerProblem) mServerProblem->setText(ok ? "" : mServerProblemText);
}

}  // namespace game
