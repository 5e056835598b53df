/*
 * Turns the drawing and sound routines into a list of named jobs that fill the game's asset
 * folders. assetJobs() only builds that list; nothing is drawn or written until a caller invokes a
 * job's run with an AssetWriter. Each job then creates its own canvases, has a draw function paint
 * them and hands them to the writer under the path the game loads. The jobs share only that
 * writer, and none reads what another wrote, so their order carries no meaning.
 */
#include "tools/assetgen/catalogue.h"

#include <cstdint>
#include <string>
#include <utility>

#include "tools/assetgen/asset_writer.h"
#include "tools/assetgen/avatars.h"
#include "tools/assetgen/card_art.h"
#include "tools/assetgen/card_backs.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/result_art.h"
#include "tools/assetgen/sound_effects.h"
#include "tools/assetgen/table_backgrounds.h"
#include "tools/assetgen/title_art.h"
#include "tools/assetgen/ui_art.h"

namespace assetgen {

namespace {

// Picture folders, as the game loads them.
const std::string CARDS = "Cards/";
// These are std::string rather than const char* so that + joins them to the char pointers in the
// tables below. The trailing slash is part of each value, because names are appended directly.
const std::string THEMES = "Themes/";
const std::string BACKGROUNDS = "Backgrounds/";
const std::string AVATARS = "Avatars/";
const std::string UI = "UI/";
const std::string ANIM = "Anim/";
const std::string TITLE = "Title/";

// Writes two fixed sprites, then a corner mark and a centre picture for each suit.
void cardSprites(AssetWriter& out) {
    {
        Canvas c(CARD_WIDTH, CARD_HEIGHT);
        drawCardFront(c);
        out.png(CARDS + "CardFront", c);
    }
    {
        // The fixed face-down sprite shows the default card-back choice ("back1").
        Canvas c(CARD_WIDTH, CARD_HEIGHT);
        // The 07 in the file name is not a design number: tile "back7" shows design 7, this sprite
        // design 1.
        drawCardBack(c, 1);
        out.png(CARDS + "CardBg07", c);
    }
    for (Suit suit : ALL_SUITS) {
        // Both canvases are created inside the loop so each suit starts on transparent pixels; a
        // reused one would keep the previous suit's drawing underneath.
        Canvas mark(SUIT_MARK_SIZE, SUIT_MARK_SIZE);
        drawSuitSprite(mark, suit);
        out.png(CARDS + suitWord(suit), mark);
        Canvas centre(CENTRE_WIDTH, CENTRE_HEIGHT);
        drawPipCentre(centre, suit);
        out.png(CARDS + suitWord(suit) + "_center", centre);
    }
}

// Takes a single suit so that each suit can be a job of its own. The hearts' queen, for example,
// becomes Cards/heart_queen.
void courtPictures(AssetWriter& out, Suit suit) {
    for (Court court : {Court::Jack, Court::Queen, Court::King}) {
        Canvas c(CENTRE_WIDTH, CENTRE_HEIGHT);
        drawCourtPicture(c, suit, court);
        out.png(CARDS + suitWord(suit) + "_" + courtWord(court), c);
    }
}

void cardBackTiles(AssetWriter& out) {
    // Designs count from 1, hence the inclusive bound. A change to design 1 also changes the
    // face-down sprite, which cardSprites writes separately.
    for (int design = 1; design <= CARD_BACK_DESIGNS; ++design) {
        Canvas c(CARD_WIDTH, CARD_HEIGHT);
        drawCardBack(c, design);
        out.png(THEMES + "back" + std::to_string(design), c);
    }
}

// The full-window table picture and its selector tile share a name: "pattern6" is both
// Backgrounds/pattern6 and Themes/pattern6.
void tableBackground(AssetWriter& out, int design) {
    const std::string name = "pattern" + std::to_string(design);
    Canvas picture(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    drawTableBackground(picture, design);
    out.png(BACKGROUNDS + name, picture);
    Canvas tile(BACKGROUND_TILE_WIDTH, BACKGROUND_TILE_HEIGHT);
    // The tile is made from the finished picture, so the picture has to be drawn first.
    drawThumbnailTile(tile, picture);
    // Themes/ also holds the card-back tiles; the "pattern" and "back" prefixes keep the two sets
    // from overwriting each other.
    out.png(THEMES + name, tile);
}

void avatarPictures(AssetWriter& out) {
    for (int number = 1; number <= AVATAR_COUNT; ++number) {
        Canvas c(AVATAR_SIZE, AVATAR_SIZE);
        drawAvatar(c, number);
        out.png(AVATARS + std::to_string(number), c);
    }
}

void buttonsAndPanels(AssetWriter& out) {
    // The first member of each row becomes the file name under UI/, so renaming one changes the
    // path the game has to load.
    const std::pair<const char*, std::uint32_t> buttons[] = {
        {"button_green", 0x2FA65A},  {"button_blue", 0x2F7FD6},   {"button_red", 0xD6453F},
        {"button_orange", 0xF08C1E}, {"button_purple", 0x8A52C9}, {"button_grey", 0x7D8794},
    };
    for (const auto& [name, color] : buttons) {
        Canvas c(256, 88);
        drawButton(c, hex(color));
        out.png(UI + name, c);
    }
    const struct {
        const char* name;
        int w, h;
        double header;
    } panels[] = {{"panel_small", 480, 280, 64}, {"panel", 640, 400, 72}, {"panel_large", 1000, 620, 84}};
    for (const auto& p : panels) {
        Canvas c(p.w, p.h);
        drawPanel(c, p.header);
        out.png(UI + p.name, c);
    }
    Canvas dim(256, 144);
    drawDimmer(dim);
    out.png(UI + "dim", dim);
    Canvas ring(256, 96);
    drawFocusRing(ring);
    out.png(UI + "focus_ring", ring);
    Canvas bar(64, 64);
    drawLetterboxBar(bar);
    out.png(UI + "bar", bar);
}

void tableFurniture(AssetWriter& out) {
    {
        // Track and fill have the same size, so they line up when one is laid over the other.
        Canvas track(480, 40), fill(480, 40), thumb(72, 72), badge(112, 112);
        drawSliderTrack(track);
        drawSliderFill(fill);
        drawSliderThumb(thumb);
        drawValueBadge(badge);
        out.png(UI + "slider_track", track);
        out.png(UI + "slider_fill", fill);
        out.png(UI + "slider_thumb", thumb);
        out.png(UI + "bid_badge", badge);
    }
    {
        Canvas ring(176, 176), track(176, 176);
        drawTurnRing(ring);
        drawTurnRingTrack(track);
        out.png(UI + "turn_ring", ring);
        out.png(UI + "turn_ring_track", track);
    }
    const struct {
        const char* name;
        int w, h;
        std::uint32_t color;
        double alpha;
    } plates[] = {
        {"name_plate", 200, 48, 0x101820, 0.7},
        {"score_badge", 120, 48, 0x3A2A08, 0.8},
        {"round_badge", 160, 56, 0x152544, 0.85},
        {"turn_banner", 280, 64, 0x1E6B3A, 0.9},
    };
    for (const auto& p : plates) {
        Canvas c(p.w, p.h);
        // Size, first colour and opacity come from the row; the second colour is the same for all
        // plates. For name_plate, 0x101820 at 0.7 gives red 16/255, green 24/255, blue 32/255 and
        // alpha 0.7.
        drawPlate(c, hex(p.color, p.alpha), hex(0xE8C15A, 0.8));
        out.png(UI + p.name, c);
    }
    {
        Canvas plate(120, 120);
        drawSuitPlate(plate);
        out.png(UI + "suit_indicator", plate);
    }
    {
        // Frames sized to surround a card-back tile and a background tile with a margin.
        Canvas card(CARD_WIDTH + 24, CARD_HEIGHT + 24),
            bg(BACKGROUND_TILE_WIDTH + 24, BACKGROUND_TILE_HEIGHT + 24);
        // The 12 is half of the 24 added to each dimension: a 180 x 252 card gets a 204 x 276
        // canvas, leaving 12 pixels on every side. Change both numbers together.
        drawSelectorFrame(card, 12);
        drawSelectorFrame(bg, 12);
        out.png(UI + "selector_card", card);
        out.png(UI + "selector_bg", bg);
    }
    const struct {
        const char* name;
        double dx, dy;
    } arrows[] = {{"arrow_left", -1, 0}, {"arrow_right", 1, 0}, {"arrow_across", 0, -1}};
    // The pair is a direction in cairo's coordinates, where y grows downwards, so (0, -1) for
    // arrow_across points up.
    for (const auto& a : arrows) {
        Canvas c(64, 64);
        drawArrow(c, a.dx, a.dy);
        out.png(UI + a.name, c);
    }
    Canvas spinner(96, 96);
    drawSpinner(spinner);
    out.png(UI + "spinner", spinner);
}

void iconButtons(AssetWriter& out) {
    // The same value as button_blue in buttonsAndPanels, but written separately, so a new shade
    // has to be entered in both places.
    const Rgba blue = hex(0x2F7FD6);
    const struct {
        const char* name;
        Glyph glyph;
        Rgba disc;
    } icons[] = {
        {"icon_sound_on", Glyph::SoundOn, blue},
        {"icon_sound_off", Glyph::SoundOff, hex(0x7D8794)},
        {"icon_themes", Glyph::Themes, hex(0x8A52C9)},
        {"icon_scoreboard", Glyph::Scoreboard, hex(0x1F9C8C)},
        {"icon_restart", Glyph::Restart, blue},
        {"icon_back", Glyph::Back, blue},
        {"icon_pause", Glyph::Pause, blue},
        {"icon_home", Glyph::Home, blue},
        {"icon_close", Glyph::Close, hex(0xD6453F)},
        {"icon_about", Glyph::About, blue},
        {"icon_rate", Glyph::Rate, hex(0xF08C1E)},
        {"icon_play", Glyph::Play, hex(0x2FA65A)},
        {"icon_quit", Glyph::Quit, hex(0xD6453F)},
    };
    for (const auto& icon : icons) {
        Canvas c(112, 112);
        drawIconButton(c, icon.glyph, icon.disc);
        out.png(UI + icon.name, c);
    }
}

void resultPictures(AssetWriter& out) {
    Canvas trophy(200, 200), cloud(200, 200), glow(256, 256);
    drawTrophy(trophy);
    drawRainCloud(cloud);
    drawWinnerGlow(glow);
    out.png(UI + "trophy", trophy);
    out.png(UI + "lose_cloud", cloud);
    out.png(UI + "winner_glow", glow);
    for (int frame = 0; frame < SPARKLE_FRAMES; ++frame) {
        Canvas c(128, 128);
        drawSparkleFrame(c, frame);
        // Frames are drawn from 0 but named from 1: frame 0 becomes Anim/sparkle_1.
        out.png(ANIM + "sparkle_" + std::to_string(frame + 1), c);
    }
}

void titlePictures(AssetWriter& out) {
    Canvas background(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    drawTitleBackground(background);
    out.png(TITLE + "background", background);
    Canvas logo(LOGO_WIDTH, LOGO_HEIGHT);
    drawLogo(logo);
    out.png(TITLE + "logo", logo);
}

void appIcon(AssetWriter& out) {
    Canvas icon(APP_ICON_SIZE, APP_ICON_SIZE);
    drawAppIcon(icon);
    // No folder prefix, so the picture lands directly in the output root as icon.png.
    out.png("icon", icon);
}

void soundEffects(AssetWriter& out) {
    for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
        // Unlike png(), wav() takes the path with its extension. File numbers equal the slots and
        // start at 0. The rate passed has to be the one the samples were made for, or pitch and
        // length would change.
        out.wav("Sounds/" + std::to_string(slot) + ".wav", makeSoundEffect(slot), SAMPLE_RATE);
    }
}

}  // namespace

// Each call builds a fresh list. The manifest is sorted by path, so a new job can go anywhere here
// without reordering it.
std::vector<AssetJob> assetJobs() {
    std::vector<AssetJob> jobs;
    jobs.push_back({"card sprites", cardSprites});
    for (Suit suit : ALL_SUITS) {
        // The suit is captured by value because the job runs after this loop has ended; a
        // reference would dangle.
        jobs.push_back(
            {suitWord(suit) + " court pictures", [suit](AssetWriter& out) { courtPictures(out, suit); }});
    }
    jobs.push_back({"card backs", cardBackTiles});
    jobs.push_back({"avatars", avatarPictures});
    jobs.push_back({"buttons and panels", buttonsAndPanels});
    jobs.push_back({"table furniture", tableFurniture});
    jobs.push_back({"icon buttons", iconButtons});
    jobs.push_back({"result pictures", resultPictures});
    jobs.push_back({"title pictures", titlePictures});
    jobs.push_back({"app icon", appIcon});
    jobs.push_back({"sound effects", soundEffects});
    for (int design = 1; design <= BACKGROUND_DESIGNS; ++design) {
        // One job per design keeps a picture and its tile together, and the number in the name
        // tells which design an error message is about.
        jobs.push_back({"table background " + std::to_string(design),
                        [design](AssetWriter& out) { tableBackground(out, design); }});
    }
    return jobs;
}

}  // namespace assetgen
