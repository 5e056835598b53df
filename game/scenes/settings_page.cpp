/*
 * Lays out a modal page of settings controls and wires it to a SettingsPanel component that it
 * adds to the controller. Buttons, the slider and the server field call the panel's handlers,
 * while the panel receives pointers to the labels, previews and inputs it works with. The title's
 * sound switch and bots step, the ads choice and the stored server address reach the panel as
 * small functions, set once the widgets exist. The page is switched off as the last step before
 * the component is returned.
 */
#include "game/scenes/settings_page.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_settings.h"
#include "game/frontend/settings_panel.h"
#include "game/frontend/text_entry.h"
#include "game/frontend/title_controller.h"
#include "game/frontend/widget_builders.h"
#include "game/online/online_settings.h"
#include "game/scenes/ads_setup.h"

namespace game {

using namespace engine;

namespace {

const Color GOLD{1.0f, 0.85f, 0.35f, 1};
const Color NOTE{0.85f, 0.85f, 0.8f, 1};
constexpr Vec2 SIZE{1120, 600};
constexpr Vec2 CHOICE{200, 52};
// Two columns of rows: a caption at the left of each, its control to the right.
constexpr float LEFT_CAPTION = -520, LEFT_CONTROL = -200;
constexpr float RIGHT_CAPTION = 40, RIGHT_CONTROL = 330;
// Heights shared by both columns, 90 apart. One index serves a caption and its control, so row 2
// holds the card back on the left and the name on the right.
constexpr float ROWS[4] = {150, 60, -30, -120};

// Aligned left so that x is where the text starts, which keeps captions of different lengths flush
// in their column.
Label& caption(World& w, GameObject& page, const char* name, const char* text, float x, float y, int depth) {
    Label& l = scene::label(w, &page, name, text, {x, y, 0}, 26, depth);
    l.setAlign(TextAlign::Left);
    return l;
}

// A button whose caption shows the setting's value; pressing it moves the setting on.
Label& valueButton(World& w, GameObject& page, const char* name, Vec3 at, int depth,
                   std::function<void()> press) {
    GameObject& b = scene::button(w, &page, name, "UI/button_blue", " ", at, CHOICE, depth, std::move(press));
    // Relies on scene::button giving the button a child named "caption" that carries a Label. The
    // caller keeps that label so the panel can rewrite the text when the setting changes.
    return *b.findChild("caption")->getComponent<Label>();
}

}  // namespace

SettingsPanel& buildSettingsPage(World& w, GameObject& root, GameObject& controller, TitleScene& title,
                                 int depth) {
    // The handlers below capture this component by reference, so it has to stay alive, at the same
    // address, for as long as the page's widgets can call it.
    SettingsPanel& panel = controller.addComponent<SettingsPanel>();
    const scene::Modal modal = scene::modal(w, root, SettingsPanel::OBJECT_NAME, SIZE, depth);
    GameObject& dim = *modal.dim;
    GameObject& page = *modal.panel;
    const int d = depth + 2;
    scene::label(w, &page, "title", "Settings", {0, 250, 0}, 36, d);

    // Left: sound, volume, card back, table.
    caption(w, page, "soundCaption", "Sound", LEFT_CAPTION, ROWS[0], d);
    panel.mSoundValue =
        &valueButton(w, page, "Sound", {LEFT_CONTROL, ROWS[0], 0}, d, [&panel] { panel.onSound(); });
    caption(w, page, "volumeCaption", "Volume", LEFT_CAPTION, ROWS[1], d);
    scene::button(w, &page, "VolumeDown", "UI/button_grey", "-", {LEFT_CONTROL - 110, ROWS[1], 0}, {52, 52},
                  d, [&panel] { panel.onVolumeStep(-SettingsPanel::VOLUME_STEP); });
    Sprite& track =
        scene::sprite(w, &page, "VolumeSlider", "UI/slider_track", {LEFT_CONTROL, ROWS[1], 0}, {150, 20}, d);
    // The press area is larger than the drawn track, 170 by 52 against 150 by 20, so a press
    // slightly off the thin bar still counts.
    track.gameObject().addComponent<BoxCollider>(Vec3{170, 52, 0});
    Slider& slider = track.gameObject().addComponent<Slider>();
    Sprite& thumb = scene::sprite(w, &track.gameObject(), "thumb", "UI/slider_thumb", {}, {36, 36}, d + 1);
    // Eleven stops over the range 0 to 1 lie a tenth apart, so the slider moves in tens of
    // percent.
    slider.setNumberOfSteps(11);
    slider.setThumb(&thumb.gameObject(), 140);
    // Adding 0.5 before the cast rounds to the nearest percent. A product of 69.99999 becomes 70,
    // where plain truncation would give 69.
    slider.addOnChange([&panel](float v) { panel.onVolume(static_cast<int>(v * 100.0f + 0.5f)); });
    panel.mVolume = &slider;
    scene::button(w, &page, "VolumeUp", "UI/button_grey", "+", {LEFT_CONTROL + 110, ROWS[1], 0}, {52, 52}, d,
                  [&panel] { panel.onVolumeStep(SettingsPanel::VOLUME_STEP); });
    panel.mVolumeValue =
        &scene::label(w, &page, "volumeValue", "", {LEFT_CONTROL + 170, ROWS[1], 0}, 22, d, GOLD);
    caption(w, page, "cardBackCaption", "Card back", LEFT_CAPTION, ROWS[2], d);
    // The preview shares the row with its button, which moves 30 to the right to make room: the
    // preview ends at x -314 and the button begins at -270.
    panel.mCardBackPreview = &scene::sprite(w, &page, "cardBackPreview", "Themes/back1",
                                            {LEFT_CONTROL - 140, ROWS[2], 0}, {52, 72}, d);
    panel.mCardBackValue = &valueButton(w, page, "CardBack", {LEFT_CONTROL + 30, ROWS[2], 0}, d,
                                        [&panel] { panel.onCardBack(); });
    caption(w, page, "tableCaption", "Table", LEFT_CAPTION, ROWS[3], d);
    panel.mTablePreview = &scene::sprite(w, &page, "tablePreview", "Themes/pattern6",
                                         {LEFT_CONTROL - 140, ROWS[3], 0}, {72, 72}, d);
    panel.mTableValue =
        &valueButton(w, page, "Table", {LEFT_CONTROL + 30, ROWS[3], 0}, d, [&panel] { panel.onTable(); });

    // Right: bots, ads, name, server.
    caption(w, page, "botsCaption", "Bots", RIGHT_CAPTION, ROWS[0], d);
    panel.mBotValue =
        &valueButton(w, page, "BotLevel", {RIGHT_CONTROL, ROWS[0], 0}, d, [&panel] { panel.onBotLevel(); });
    caption(w, page, "adsCaption", "Ads", RIGHT_CAPTION, ROWS[1], d);
    panel.mAdsValue =
        &valueButton(w, page, "Ads", {RIGHT_CONTROL, ROWS[1], 0}, d, [&panel] { panel.onAds(); });
    // Sits at y 20, in the gap between the ads button's lower edge at 34 and the name row at -30.
    panel.mAdsNote = &scene::label(w, &page, "adsNote", "", {RIGHT_CONTROL, ROWS[1] - 40, 0}, 18, d, NOTE);
    panel.mName = scene::nameControl(w, &page, {RIGHT_CONTROL, ROWS[2], 0}, 280, d);
    Label& serverCaption =
        scene::label(w, &page, "serverCaption", "Server", {RIGHT_CONTROL - 160, ROWS[3], 0}, 28, d);
    // Aligned right, the caption ends at x 170, 20 short of the 280-wide field's left edge at 190.
    serverCaption.setAlign(TextAlign::Right);
    panel.mServer = &scene::textEntry(w, &page, "ServerField", {RIGHT_CONTROL, ROWS[3], 0}, {280, 56}, 24, d);
    panel.mServer->setMaxCharacters(200);
    panel.mServer->setHint("127.0.0.1:7450");
    // Centred on the page, not under the right column, which leaves a long message more width. At
    // y -182 it lies between the server field and the Close button.
    panel.mServerProblem =
        &scene::label(w, &page, "serverProblem", "", {0, ROWS[3] - 62, 0}, 20, d, {1.0f, 0.55f, 0.45f, 1.0f});
    panel.mServer->addOnChange([&panel](const std::string& text) { panel.onServerTyped(text); });

    // The text fields are among the page's controls for the keyboard: Enter on one starts typing in it.
    for (TextField* field : {panel.mName.field, panel.mServer})
        field->gameObject().addComponent<Button>([field] { field->focus(); });

    GameObject& close = scene::button(w, &page, "Close", "UI/button_green", "Close", {0, -250, 0}, {220, 60},
                                      d, [&panel] { panel.hide(); });
    dim.addComponent<FocusGroup>().setPreferred(&close);

    // What it changes beyond the front end, and the title's own sound switch and bots step.
    panel.mSoundOn = [&title] { return !(title.mSoundToggle && title.mSoundToggle->value()); };
    panel.mToggleSound = [&title] {
        if (title.mSoundToggle) title.mSoundToggle->setValue(!title.mSoundToggle->value());
    };
    panel.mNextBotLevel = [&title] { title.onBotLevel(); };
    // Read once while building, unlike the stored ads choice below, which is read afresh on each
    // call.
    panel.mAdsOffByOperator = adsOffBySettingsFile();
    panel.mAdsOn = [] { return storedUseAds(); };
    panel.mSetAds = [](bool on) {
        storeUseAds(on);
        // Only switching off acts on a running ads manager; switching on just stores the choice.
        // With no manager there is nothing to destroy.
        if (AdsManager* ads = AdsManager::existing(); ads && !on) ads->DestoyAllAds();  // off at once
    };
    panel.mStoredServer = [] { return prefs().getString(PREF_KEY_SERVER_ADDRESS, ""); };
    panel.mStoreServer = [](const std::string& text) {
        // Text that yields no server is refused before anything is written, so the previous
        // address survives. Empty text skips the check and is stored, which clears the setting.
        if (!text.empty() && parseServerList(text).empty()) return false;
        prefs().setString(PREF_KEY_SERVER_ADDRESS, text);
        return true;
    };
    panel.mServerProblemText = SERVER_ADDRESS_PROBLEM;
    panel.mDialog = &dim;
    dim.setActive(false);
    return panel;
}

}  // namespace game
