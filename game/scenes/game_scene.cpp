#include "game/scenes/game_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/ads/ads_manager.h"
#include "game/cards/deck_manager.h"
#include "game/cards/names.h"
#include "game/frontend/table_panel.h"
#include "game/frontend/table_request.h"
#include "game/frontend/widget_builders.h"
#include "game/match/bid_slider.h"
#include "game/match/game_play_script.h"
#include "game/match/hint_play.h"
#include "game/match/keyboard_play.h"
#include "game/match/rgb_filler.h"
#include "game/match/score_board.h"
#include "game/online/held_table.h"
#include "game/online/online_match.h"
#include "game/online/online_settings.h"
#include "game/rules/bot_level.h"
#include "game/scenes/game_dialogs.h"
#include "game/scenes/last_trick_view.h"
#include "game/scenes/table_layout.h"
#include "game/table/drag_drop_item_ex.h"
#include "game/table/screen_fitting.h"

namespace game {

using namespace engine;
using scene::button;
using scene::label;
using scene::node;
using scene::sprite;

namespace {

// Draw-depth bands: the table under the cards, the seats' furniture above them, dialogs on top.
constexpr int DEPTH_TABLE = -100;
// Helpers add small offsets to these bands to layer the parts of one widget, so the gaps must stay
// wider than the largest offset. The dialogs reach 826, for example, which still lies below the
// loading band at 900.
constexpr int DEPTH_SEATS = 400;
constexpr int DEPTH_CONTROLS = 450;
constexpr int DEPTH_BID = 600;
constexpr int DEPTH_SCOREBOARD = 700;
constexpr int DEPTH_DIALOG = 800;
constexpr int DEPTH_LOADING = 900;

const Color GOLD{1.0f, 0.85f, 0.35f, 1};
const Color SOFT_WHITE{0.95f, 0.95f, 0.92f, 1};

// Creates the 52 resting places for dealt cards, 13 to a seat, and records each slot twice: in its
// seat's own row and in one flat array. Both must point at the same objects, since either may be
// used to find a slot.
void buildSlots(World& w, GameObject& root, GamePlayScript& gp) {
    // The order here, in ROW_NAMES and in layout::FANS is the seat order: 0 front, 1 left, 2 top,
    // 3 right. Reordering one without the others would mix up the seats.
    std::array<std::array<GameObject*, 13>*, 4> rows{&gp.mCardTargetFront, &gp.mCardTargetLeft,
                                                     &gp.mCardTargetTop, &gp.mCardTargetRight};
    static const char* ROW_NAMES[4] = {"CardTargetFront", "CardTargetLeft", "CardTargetTop",
                                       "CardTargetRight"};
    for (int s = 0; s < 4; ++s) {
        const layout::Fan& fan = layout::FANS[static_cast<std::size_t>(s)];
        GameObject& row = node(w, &root, ROW_NAMES[s]);
        if (s == 1) gp.mLeftPlayerTarget = &row;
        for (int i = 0; i < 13; ++i) {
            // Slot 6 is the middle of the fan, so k runs from -6 to 6.
            float k = static_cast<float>(i - 6);
            // The bow grows with the square of k, so both ends shift the same way: slots 0 and 12
            // each get 36 times fan.bow, while slot 6 stays at the centre.
            Vec3 p = fan.centre + fan.along * k + fan.bow * (k * k);
            GameObject& slot = node(w, &row, "slot" + std::to_string(i), p);
            slot.setLocalEuler({0, 0, normalizeDegrees(fan.baseAngle + fan.spreadDegrees * k)});
            slot.addComponent<Sprite>().setDepth(layout::slotDepth(fan, i));  // no picture: only its depth
            (*rows[static_cast<std::size_t>(s)])[static_cast<std::size_t>(i)] = &slot;
            // The flat index is seat times 13 plus slot, so slot 4 of seat 2 is entry 30.
            gp.mPlayerTargets[static_cast<std::size_t>(s * 13 + i)] = &slot;
        }
    }
}

void buildSeats(World& w, GameObject& root, GamePlayScript& gp) {
    for (std::size_t s = 0; s < 4; ++s) {
        GameObject& lead = node(w, &root, "LeadTarget" + std::to_string(s), layout::LEAD_TARGETS[s]);
        lead.setLocalEuler({0, 0, normalizeDegrees(layout::LEAD_ANGLES[s])});
        gp.mLeadTargets[s] = &lead;
        GameObject& trick = node(w, &root, "TrickTarget" + std::to_string(s), layout::TRICK_TARGETS[s]);
        trick.setLocalEuler({0, 0, normalizeDegrees(layout::LEAD_ANGLES[s])});
        gp.mTrickTargets[s] = &trick;

        Vec3 at = layout::AVATARS[s];
        GameObject& seatObj = node(w, &root, "Seat" + std::to_string(s), at);
        if (s == 1) gp.mLeftPlayerObj = &seatObj;
        // The turn ring sits behind the avatar and shows around it.
        GameObject& ringObj = node(w, &seatObj, "TurnTimer");
        Sprite& ring = ringObj.addComponent<Sprite>("UI/turn_ring");
        ring.setSize({118, 118});
        ring.setDepth(DEPTH_SEATS);
        ring.setFillMode(FillMode::Radial);
        ring.setFillAmount(0);
        RGBFiller& filler = ringObj.addComponent<RGBFiller>();
        filler.loaderSprite = &ring;
        ring.setColor(filler._playerTurnTimerStart);
        ringObj.setActive(false);
        gp.mTurnTimers[s] = &ringObj;

        Sprite& avatar = sprite(w, &seatObj, "Profile", "Avatars/1", {}, {96, 96}, DEPTH_SEATS + 1);
        gp.mProfilePics[s] = &avatar.gameObject();
        sprite(w, &avatar.gameObject(), "namePlate", "UI/name_plate", {0, -66, 0}, {150, 34},
               DEPTH_SEATS + 2);
        label(w, &avatar.gameObject(), "name", "", {0, -66, 0}, 20, DEPTH_SEATS + 3, SOFT_WHITE);
        // A small mark at the avatar's corner while a bot plays the seat.
        GameObject& botMark = sprite(w, &avatar.gameObject(), "botMark", "UI/round_badge", {40, 38, 0},
                                     {40, 30}, DEPTH_SEATS + 4)
                                  .gameObject();
        label(w, &botMark, "text", "bot", {}, 15, DEPTH_SEATS + 5, SOFT_WHITE);
        botMark.setActive(false);
        gp.mBotMarks[s] = &botMark;
        const Vec3 badge = layout::SCORE_BADGES[s];
        sprite(w, &seatObj, "scoreBadge", "UI/score_badge", badge, {92, 36}, DEPTH_SEATS + 2);
        gp.mPlayerScoreLabels[s] = &label(w, &seatObj, "score", "", badge, 22, DEPTH_SEATS + 3, GOLD);
        Label& bidding = label(w, &seatObj, "bidding", "Bidding...", badge + Vec3{0, 30, 0}, 18,
                               DEPTH_SEATS + 3, SOFT_WHITE);
        bidding.gameObject().setActive(false);
        gp.mBiddingIndicators[s] = &bidding;
    }
}

// Wires the bid panel to two receivers: moving the slider informs the BidSlider, which owns the
// shown value, while the confirm button goes to the match script.
void buildBidChooser(World& w, GameObject& root, GamePlayScript& gp, BidSlider& bid) {
    GameObject& dialog =
        sprite(w, &root, "BidDialog", "UI/panel_small", {0, 40, 0}, {480, 280}, DEPTH_BID).gameObject();
    label(w, &dialog, "title", "How many tricks will you take?", {0, 92, 0}, 26, DEPTH_BID + 1);
    bid.mBidValue = &label(w, &dialog, "value", "1", {0, 36, 0}, 48, DEPTH_BID + 2, GOLD);
    Sprite& track = sprite(w, &dialog, "slider", "UI/slider_track", {0, -24, 0}, {360, 24}, DEPTH_BID + 1);
    GameObject& sliderObj = track.gameObject();
    // The press area is 40 wider and 36 taller than the 360 by 24 track, so presses just beside
    // the thin bar still count.
    sliderObj.addComponent<BoxCollider>(Vec3{400, 60, 0});
    Slider& slider = sliderObj.addComponent<Slider>();
    Sprite& thumb = sprite(w, &sliderObj, "thumb", "UI/slider_thumb", {}, {44, 44}, DEPTH_BID + 2);
    slider.setNumberOfSteps(9);
    slider.setThumb(&thumb.gameObject(), 340);
    // Registered after the steps and the thumb are set, so those calls cannot reach the handler
    // while bid.mSlider is still unassigned.
    slider.addOnChange([&bid](float) { bid.onSliderValueChange(); });
    bid.mSlider = &slider;
    bid.mDialog = &dialog;
    button(w, &dialog, "confirm", "UI/button_green", "Bid", {0, -94, 0}, {180, 56}, DEPTH_BID + 1,
           [&gp] { gp.onBid(); });
    dialog.setActive(false);

    // The bid prompt panel with its nil control; no flow shows it.
    GameObject& prompt =
        sprite(w, &root, "BidPrompt", "UI/panel_small", {0, 40, 0}, {480, 280}, DEPTH_BID).gameObject();
    label(w, &prompt, "title", "Bid nil?", {0, 60, 0}, 28, DEPTH_BID + 1);
    button(w, &prompt, "nil", "UI/button_orange", "Nil", {0, -40, 0}, {180, 56}, DEPTH_BID + 1,
           [&gp] { gp.onBidNill(); });
    prompt.setActive(false);
    gp.mBidPromptDlg = &prompt;
}

// The hint's button by the hand, its reason above the hand and the expert's bid on the chooser.
void buildHint(World& w, GameObject& root, HintPlay& hint, GameObject& bidDialog) {
    hint.mButton = &button(w, &root, "HintButton", "UI/button_blue", "Hint", layout::HINT_BUTTON,
                           layout::HINT_BUTTON_SIZE, DEPTH_CONTROLS, [&hint] { hint.showHint(); });
    Label& reason = label(w, &root, "HintReason", "", layout::HINT_REASON, 24, DEPTH_SEATS + 1, GOLD);
    reason.gameObject().setActive(false);
    hint.mReason = &reason;
    Label& bid = label(w, &bidDialog, "expertBid", "", {135, 36, 0}, 22, DEPTH_BID + 2, SOFT_WHITE);
    bid.gameObject().setActive(false);
    hint.mBid = &bid;
}

void buildScoreBoard(World& w, GameObject& root, GamePlayScript& gp, ScoreBoard& board) {
    GameObject& panel =
        sprite(w, &root, "ScoreBoard", "UI/panel_large", {0, 0, 0}, {900, 600}, DEPTH_SCOREBOARD)
            .gameObject();
    panel.addComponent<BoxCollider>(Vec3{900, 600, 0});  // the board takes the presses over it
    board.mDialog = &panel;
    const int d = DEPTH_SCOREBOARD + 2;
    label(w, &panel, "title", "Scores", {0, 256, 0}, 34, d);
    const float colX[5] = {-300, -140, 20, 180, 340};
    for (int k = 0; k < 4; ++k) {
        GameObject& head = node(w, &panel, "player" + std::to_string(k), {colX[k + 1], 200, 0});
        Sprite& pic = sprite(w, &head, "profilePic", ScoreBoard::FIRST_AVATAR, {}, {64, 64}, d);
        board.mPlayersGO.push_back(&head);
        // The seat's picture and its winner animation on the game-end board: sparkles over the
        // picture, shown when the game is over and this device's human won it.
        gp.mResProfilePics[static_cast<std::size_t>(k)] = &pic.gameObject();
        Sprite& winner = sprite(w, &head, "winnerAnim", "Anim/sparkle_1", {}, {118, 118}, d + 1);
        WalkAnim& winnerFlipBook = winner.gameObject().addComponent<WalkAnim>();
        winnerFlipBook.fps = 12;
        for (int i = 1; i <= 8; ++i) winnerFlipBook.frames.push_back("Anim/sparkle_" + std::to_string(i));
        winner.gameObject().setActive(false);
        gp.mResProfileAnim[static_cast<std::size_t>(k)] = &winner.gameObject();
    }
    static const char* SEAT_CAPTIONS[4] = {"You", "Left", "Top", "Right"};
    for (int k = 0; k < 4; ++k)
        label(w, &panel, "seatCaption" + std::to_string(k), SEAT_CAPTIONS[k], {colX[k + 1], 152, 0}, 20, d,
              GOLD);
    for (int r = 0; r < 5; ++r) {
        GameObject& row =
            node(w, &panel, "row" + std::to_string(r + 1), {0, 110 - 42.0f * static_cast<float>(r), 0});
        label(w, &row, "caption", "Deal " + std::to_string(r + 1), {colX[0], 0, 0}, 22, d, SOFT_WHITE);
        for (int k = 0; k < 4; ++k)
            label(w, &row, "cell" + std::to_string(k), ScoreBoard::EMPTY_CELL, {colX[k + 1], 0, 0}, 24, d);
        board.mScoreRows[static_cast<std::size_t>(r)] = &row;
    }
    GameObject& totals = node(w, &panel, "totals", {0, -106, 0});
    label(w, &totals, "caption", "Total", {colX[0], 0, 0}, 24, d, GOLD);
    for (int k = 0; k < 4; ++k)
        label(w, &totals, "total" + std::to_string(k), ScoreBoard::NO_TOTAL, {colX[k + 1], 0, 0}, 26, d,
              GOLD);
    board.mResRow = &totals;

    board.mResTitle = &label(w, &panel, "resultTitle", "", {0, -160, 0}, 34, d, GOLD);
    board.mMsg = &label(w, &panel, "resultMessage", "", {0, -190, 0}, 24, d);
    board.mWinResultAnim =
        &sprite(w, &panel, "winAnim", "UI/trophy", {-330, -180, 0}, {110, 110}, d).gameObject();
    // Sparkles over the trophy, a flip-book of eight pictures.
    Sprite& sparkles = sprite(w, board.mWinResultAnim, "sparkles", "Anim/sparkle_1", {}, {150, 150}, d + 1);
    WalkAnim& flipBook = sparkles.gameObject().addComponent<WalkAnim>();
    flipBook.fps = 12;
    for (int i = 1; i <= 8; ++i) flipBook.frames.push_back("Anim/sparkle_" + std::to_string(i));
    board.mLoseResultAnim =
        &sprite(w, &panel, "loseAnim", "UI/lose_cloud", {-330, -180, 0}, {120, 90}, d).gameObject();
    // Shown during a game (hidden with the result); the count's texts only between deals.
    board.youText =
        &label(w, &panel, "youText", "Scores so far", {0, -160, 0}, 24, d, SOFT_WHITE).gameObject();
    board.timerText =
        &label(w, &panel, "timerText", "Next deal in", {-62, -204, 0}, 22, d, SOFT_WHITE).gameObject();
    label(w, board.timerText, "unit", "seconds", {178, 0, 0}, 22, d, SOFT_WHITE);
    board.timerCount = &label(w, &panel, "timerCount", ScoreBoard::FIRST_COUNT, {40, -204, 0}, 30, d, GOLD);
    // After the fifth deal: rematch starts a new game, home goes back to the title screen.
    board.rematchButton = &button(w, &panel, "rematch", "UI/button_green", "Play again", {-120, -258, 0},
                                  {210, 56}, d, [&gp] { gp.onContinueGame(); });
    // A private table's count after the game: who is in for the next game there.
    board.mRematchText = &label(w, &panel, "rematchText", "", {0, -215, 0}, 19, d, SOFT_WHITE);
    board.mRematchText->gameObject().setActive(false);
    board.homeButton = &button(w, &panel, "home", "UI/button_blue", "Home", {120, -258, 0}, {210, 56}, d,
                               [&w] { w.scenes().loadScene(TITLE_SCENE); });
    board.closeButton = &button(w, &panel, "close", "UI/icon_close", "", {410, 260, 0}, {56, 56}, d,
                                [&board] { board.hide(); });
    // From the keyboard: Tab or the arrows between the board's buttons, Play again chosen first.
    panel.addComponent<FocusGroup>().setPreferred(board.rematchButton);
    panel.setActive(false);
}

// Builds the area where three cards are laid out for passing, and the button that goes with it. It
// also completes one field of the drop targets, which the cards read when they are dragged.
void buildPassing(World& w, GameObject& root, GamePlayScript& gp, CardDropTargets& drops) {
    GameObject& passArea = node(w, &root, objects::PASS_AREA, layout::PASS_AREA_CENTRE);
    passArea.addComponent<BoxCollider>(layout::PASS_AREA_SIZE)
        .setEnabled(false);  // an area, not a pointer target
    drops.passArea = &passArea;
    std::array<GameObject*, 3> slots{};
    for (int i = 0; i < 3; ++i) {
        // The slots stand at -110, 0 and 110 from the centre of the area.
        GameObject& slot = node(w, &passArea, "passTarget" + std::to_string(i + 1),
                                {-110.0f + 110.0f * static_cast<float>(i), 0, 0});
        // As with the hand slots, the sprite carries just a depth: 300, 305 and 310, all below the
        // seats at 400.
        slot.addComponent<Sprite>().setDepth(300 + 5 * i);
        slots[static_cast<std::size_t>(i)] = &slot;
    }
    gp.mPassTarget1 = slots[0];
    gp.mPassTarget2 = slots[1];
    gp.mPassTarget3 = slots[2];
    GameObject& passButton = button(w, &root, "PassButton", "UI/button_orange", "Pass", {0, -140, 0},
                                    {170, 56}, DEPTH_CONTROLS, [] {});
    static const char* ARROWS[3] = {"UI/arrow_left", "UI/arrow_right", "UI/arrow_across"};
    // The arrows lie on the same spot of the button, indexed 0 left, 1 right and 2 across, so the
    // two that do not apply have to be hidden.
    for (int i = 0; i < 3; ++i)
        gp.mArrows[static_cast<std::size_t>(i)] = &sprite(w, &passButton, "arrow" + std::to_string(i),
                                                          ARROWS[i], {62, 0, 0}, {36, 36}, DEPTH_CONTROLS + 2)
                                                       .gameObject();
    passButton.setActive(false);
    gp.mPassButton = &passButton;
}

}  // namespace

void buildGameScene(World& w) {
    GameObject& root = w.createObject(objects::GAME_SCREEN);
    root.addComponent<CanvasScaler>(layout::CANVAS);
    root.addComponent<UIRoot>();
    UIRootScaler& fitting = root.addComponent<UIRootScaler>();  // a taller canvas on narrower screens
    fitting.mBackdrops.push_back(
        &sprite(w, &root, "Table", "Backgrounds/pattern6", {}, {1280 * 1.4f, 720 * 1.4f}, DEPTH_TABLE));
    node(w, &root, objects::DRAG_ROOT).addComponent<DragDropRoot>();

    // The deck first: its start builds the 52 cards before the controller deals them.
    GameObject& deckAnchor = node(w, &root, "DeckAnchor", layout::DECK_ANCHOR);
    GameObject& deckObj = node(w, &root, objects::DECK_MANAGER);
    DeckManager& deck = deckObj.addComponent<DeckManager>();
    deck.mDeckInitialPos = &deckAnchor;
    // Every card's drag behaviour reaches the hand area, the pass area and the controller through
    // these targets; they are filled in below, before the deck's first frame creates the cards.
    auto drops = std::make_shared<CardDropTargets>();
    deck.mAddDragDropItem = [drops](GameObject& card) {
        if (auto* drag = card.getComponent<DragDropItemEx>())
            drag->restoreFirstState();  // the same card laid out again
        else
            card.addComponent<DragDropItemEx>(drops);
    };

    GameObject& controller = w.createObject(GAME_SCENE);
    GamePlayScript& gp = controller.addComponent<GamePlayScript>();
    BidSlider& bid = controller.addComponent<BidSlider>();
    ScoreBoard& board = controller.addComponent<ScoreBoard>();
    controller.addComponent<AudioSource>();
    controller.addComponent<KeyboardPlay>(gp);
    HintPlay& hint = controller.addComponent<HintPlay>(gp);
    // Online play when the program has installed a room service; the local game otherwise.
    // A private table when the title screen asked for one (taken either way: the next is random again).
    // A private table's next game takes up the room of the last one (or, left alone, plays locally).
    const TableRequest table = takeTableRequest();
    if (std::optional<OnlineMatch::TableCarry> held = takeHeldTable(w)) {
        if (std::unique_ptr<trickfour::net::RoomClient> client = std::move(held->client))
            controller.addComponent<OnlineMatch>(gp, std::move(client)).resumeTable(std::move(*held));
    } else if (const RoomClientFactory& makeClient = roomClientFactory()) {
        if (auto client = makeClient())
            controller.addComponent<OnlineMatch>(gp, std::move(client)).setTable(table);
    }
    gp.mBidSlider = &bid;
    gp.mDeckInitialPos = &deckAnchor;
    // The three bot seats play at the level chosen on the title screen.
    const BotLevel botLevel = storedBotLevel();
    for (int seat = 1; seat < GamePlayScript::SEATS; ++seat) gp.bots().setLevel(seat, botLevel);
    if (AdsManager* ads = AdsManager::existing()) {
        gp.mAdHelper = ads;
        gp.mInterstitialCloseTimeout = ads->timings().interstitialCloseTimeout;
        gp.mOnlineDealInterstitial = ads->timings().onlineDealInterstitial;
    }
    drops->play = [&gp](Card* card) { gp.onCardDropped(card); };
    drops->leavePassSelection = [&gp](Card* card) { gp.onPassCardChangeNeeded(card); };
    for (std::size_t i = 0; i < gp.mAudioClips.size(); ++i)
        gp.mAudioClips[i] = resources().clip("Sounds/" + std::to_string(i));

    buildSlots(w, root, gp);
    buildSeats(w, root, gp);
    // A pause holds the match's own object, the cards' parent and the seats (their turn rings).
    gp.mHeldWhilePaused = {&controller, &deckObj};
    for (GameObject* seatObj :
         {root.findChild("Seat0"), root.findChild("Seat1"), root.findChild("Seat2"), root.findChild("Seat3")})
        gp.mHeldWhilePaused.push_back(seatObj);

    GameObject& hand = node(w, &root, objects::HAND_AREA, layout::HAND_AREA_CENTRE);
    hand.addComponent<BoxCollider>(layout::HAND_AREA_SIZE)
        .setEnabled(false);  // an area for the drop test only
    drops->handArea = &hand;

    Sprite& suit = sprite(w, &root, "CurrentSuit", GamePlayScript::FIRST_LED_SUIT, layout::LED_SUIT, {56, 56},
                          DEPTH_SEATS);
    sprite(w, &suit.gameObject(), "plate", "UI/suit_indicator", {}, {84, 84}, DEPTH_SEATS - 1);
    suit.gameObject().setActive(false);
    gp.mCurrentSuitObj = &suit.gameObject();

    sprite(w, &root, "roundBadge", "UI/round_badge", layout::DEAL_LABEL, {150, 50}, DEPTH_SEATS);
    label(w, &root, "roundCaption", "Deal", layout::DEAL_LABEL + Vec3{-28, 0, 0}, 22, DEPTH_SEATS + 1,
          SOFT_WHITE);
    gp.mRoundLabel =
        &label(w, &root, "round", "1", layout::DEAL_LABEL + Vec3{34, 0, 0}, 26, DEPTH_SEATS + 1, GOLD);
    gp.mTurnIndicator = &label(w, &root, "turn", "", layout::TURN_LABEL, 28, DEPTH_SEATS + 1, GOLD);

    buildBidChooser(w, root, gp, bid);
    buildHint(w, root, hint, *bid.mDialog);
    buildScoreBoard(w, root, gp, board);
    buildPassing(w, root, gp, *drops);

    // The dialogs with their controls, and the table's look for the stored theme choices.
    buildGameDialogs(w, root, controller, gp, DEPTH_DIALOG, DEPTH_CONTROLS);
    // The last trick while L is held or a won pile pressed, between the bid chooser and the boards.
    buildLastTrickView(w, root, controller, gp, DEPTH_BID + 50, DEPTH_SEATS + 10);

    GameObject& loading =
        sprite(w, &root, "LoadingScreen", "UI/dim", {}, {1280 * 1.4f, 720 * 1.4f}, DEPTH_LOADING)
            .gameObject();
    gp.mProgressMsg = &label(w, &loading, "message", GamePlayScript::PLEASE_WAIT, {}, 32, DEPTH_LOADING + 1);
    loading.setActive(false);
    gp.mLoadingScreen = &loading;
    GameObject& progress =
        sprite(w, &root, "ProgressDialog", "UI/panel_small", {}, {480, 200}, DEPTH_LOADING).gameObject();
    label(w, &progress, "title", gp.PROGRESS_TITLE, {0, 30, 0}, 26, DEPTH_LOADING + 1);
    label(w, &progress, "message", gp.PROGRESS_MSG, {0, -30, 0}, 22, DEPTH_LOADING + 1);
    progress.setActive(false);
    gp.mProgressDlg = &progress;
    // A private table's waiting panel, below the progress dialog.
    if (auto* online = controller.getComponent<OnlineMatch>(); online && online->isPrivateTable())
        online->setTablePanel(&tablePanel(w, root, controller, DEPTH_LOADING - 20));
}

}  // namespace game
