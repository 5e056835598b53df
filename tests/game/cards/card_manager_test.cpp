/*
 * Checks how a card's child sprites and its label are drawn from its suit, rank and face-down
 * flag: pictures, text, colours and depths. The fixture builds a card from the template, a call on
 * the shared manager renders it, and the tests then read the children back by name. Where a test
 * changes suit, rank or flag, it makes a render call before it reads the result. The remaining
 * tests cover reading suit and rank out of text, how the manager comes into being, and how colour
 * channels are rounded.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card.h"
#include "game/cards/card_manager.h"
#include "game/cards/card_template.h"

using namespace game;

namespace {

// One card object built from the card template, with its suit and rank.
class CardFace : public ::testing::Test {
protected:
    // Only sets the values and renders nothing, so a test must call the manager before it reads
    // pictures or depths. The flag is set last but before that first render, which picks the side
    // to draw from it.
    Card* make(SUIT suit, RANK rank, bool faceDown) {
        engine::GameObject& o = createCardObject(world, nullptr);
        Card* c = o.getComponent<Card>();
        c->setSuit(suit);
        c->setRank(rank);
        c->IsFaceDown = faceDown;
        return c;
    }
    // Uses the result of findChild without a check, so the named child must exist. A test that has
    // destroyed a child has to ask findChild itself.
    static engine::Sprite* sprite(Card* c, const char* name) {
        return c->gameObject().findChild(name)->getComponent<engine::Sprite>();
    }
    static engine::Label* label(Card* c) {
        return c->gameObject().findChild(CardElements::NUMBER)->getComponent<engine::Label>();
    }
    static int root(Card* c) { return c->gameObject().getComponent<engine::Sprite>()->depth(); }

    engine::World world;
    // Declared after world because members are initialised in declaration order: a world then
    // exists by the time Instance() creates the manager on demand.
    CardManager& faces = *CardManager::Instance();
};

// Both colours use only 0 and 1 in their channels, values that survive the 8-bit rounding of
// greying, so exact comparison still works after a card is greyed and restored.
const engine::Color RED{1, 0, 0, 1};
const engine::Color BLACK{0, 0, 0, 1};

}  // namespace

// The depth passed in is a base to which each part adds its own offset: root 10, face elements 9,
// plate 8. With base 0 the label at 9 therefore lies above the plate at 8.
TEST_F(CardFace, FaceUpRendersPlateLabelCornersAndCentreAroundTheRootDepth) {
    struct Row {
        SUIT suit;
        RANK rank;
        const char* label;
        engine::Color color;
        const char* corner;
        const char* centre;
    };
    const Row rows[] = {
        {SUIT::Heart, RANK::Ten, "10", RED, "Cards/heart", "Cards/heart_center"},
        {SUIT::Spade, RANK::Queen, "Q", BLACK, "Cards/spade", "Cards/spade_queen"},
        {SUIT::Club, RANK::Ace, "A", BLACK, "Cards/club", "Cards/club_center"},
        {SUIT::Diamond, RANK::Jack, "J", RED, "Cards/diamond", "Cards/diamond_jack"},
        {SUIT::Club, RANK::King, "K", BLACK, "Cards/club", "Cards/club_king"},
        {SUIT::Diamond, RANK::Two, "2", RED, "Cards/diamond", "Cards/diamond_center"},
    };
    for (const Row& row : rows) {
        // Names the failing row by its centre picture, which differs in every row.
        SCOPED_TRACE(row.centre);
        Card* c = make(row.suit, row.rank, false);
        faces.SetCardDepth(c, 0);
        EXPECT_EQ(root(c), 10);
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), "Cards/CardFront");
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->depth(), 8);
        EXPECT_EQ(label(c)->text(), row.label);
        EXPECT_EQ(label(c)->color(), row.color);
        EXPECT_EQ(label(c)->depth(), 9);
        for (const char* corner : {CardElements::SYMBOL_TOP_LEFT1, CardElements::SYMBOL_TOP_LEFT2}) {
            EXPECT_EQ(sprite(c, corner)->pictureName(), row.corner);
            EXPECT_EQ(sprite(c, corner)->depth(), 9);
        }
        // The number cards and the ace show their suit's centre picture, while jack, queen and
        // king have one of their own per suit. The size must come out the same for both kinds.
        engine::Sprite* centre = sprite(c, CardElements::SYMBOL_CENTER);
        EXPECT_EQ(centre->pictureName(), row.centre);
        EXPECT_EQ(centre->depth(), 9);
        EXPECT_EQ(centre->size(), (engine::Vec2{87, 160}));
    }
}

// Face down, only the plate's offset changes, from 8 to 12, which lifts it over the root and the
// face. Base 5 gives root 15, back 17 and face 14.
TEST_F(CardFace, FaceDownPutsTheBackAboveEveryFaceElement) {
    struct Row {
        // A negative value means the card starts face down and has no earlier render.
        int previousDepth;
        int depth;
        int root, back, face;
    };
    // Depth 5 straight away; and a card face up at 60 that is turned down at 0.
    for (Row row : {Row{-1, 5, 15, 17, 14}, Row{60, 0, 10, 12, 9}}) {
        SCOPED_TRACE(row.depth);
        Card* c = make(SUIT::Heart, RANK::Ten, row.previousDepth >= 0 ? false : true);
        if (row.previousDepth >= 0) {
            faces.SetCardDepth(c, row.previousDepth);
            // The flag has to change along with the render: the SetCardDepth call below draws the
            // side the flag names and would turn the card up again if it were still false.
            c->IsFaceDown = true;
            faces.TurnDownCard(c);
        }
        // The second row goes from 60 to 0, which shows that offsets are added to the new base and
        // not to the depths left by the earlier render: the back ends at 12, not 72.
        faces.SetCardDepth(c, row.depth);
        EXPECT_EQ(root(c), row.root);
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), "Cards/CardBg07");
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->depth(), row.back);
        EXPECT_EQ(label(c)->depth(), row.face);
        EXPECT_EQ(label(c)->text(), "10");  // the face stays complete under the back
        for (const char* e :
             {CardElements::SYMBOL_TOP_LEFT1, CardElements::SYMBOL_TOP_LEFT2, CardElements::SYMBOL_CENTER})
            EXPECT_EQ(sprite(c, e)->depth(), row.face);
    }
}

TEST_F(CardFace, TurnUpIgnoresTheFlagButTheNextDepthChangeFollowsIt) {
    Card* c = make(SUIT::Club, RANK::Five, true);
    faces.SetCardDepth(c, 20);
    // Draws the front although the flag still says face down, so picture and flag disagree until
    // the next render that reads the flag.
    faces.TurnUpCard(c);
    EXPECT_TRUE(c->IsFaceDown);  // renders never change the flag
    EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), "Cards/CardFront");
    // The front plate's offset on the base kept from SetCardDepth: 20 + 8.
    EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->depth(), 28);
    faces.SetCardDepth(c, 20);
    EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), "Cards/CardBg07");
    // Same base, but the flag is followed again, so the back's offset applies: 20 + 12.
    EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->depth(), 32);
    c->IsFaceDown = false;
    // Redraws by the flag without being given a depth, so it is enough after a change of side
    // alone.
    faces.UpdateCardTheme(c);
    EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), "Cards/CardFront");
}

TEST_F(CardFace, AChosenBackShowsOnFaceDownCardsOnly) {
    // The picture belongs to the manager and not to a card, so it is set once here and used by
    // whichever card is next drawn face down.
    faces.setBackPicture("Themes/back3");
    Card* down = make(SUIT::Spade, RANK::Ace, true);
    faces.SetCardDepth(down, 0);
    EXPECT_EQ(sprite(down, CardElements::CARD_BACK)->pictureName(), "Themes/back3");
    EXPECT_EQ(sprite(down, CardElements::CARD_BACK)->depth(), 12);
    Card* up = make(SUIT::Spade, RANK::King, false);
    faces.SetCardDepth(up, 0);
    EXPECT_EQ(sprite(up, CardElements::CARD_BACK)->pictureName(), "Cards/CardFront");
    faces.setBackPicture("");
    // The card was last drawn with the earlier picture, so it is rendered again before the sprite
    // is read.
    faces.TurnDownCard(down);
    EXPECT_EQ(sprite(down, CardElements::CARD_BACK)->pictureName(), "Cards/CardBg07");
}

TEST_F(CardFace, GreyingTintsThePlateAndFadesTheFaceAndEnablingRestoresIt) {
    struct Row {
        bool faceDown;
    };
    // Both sides are tried because greying has to treat the hidden face of a face-down card just
    // like a visible one.
    for (Row row : {Row{false}, Row{true}}) {
        SCOPED_TRACE(row.faceDown);
        Card* c = make(SUIT::Diamond, RANK::Queen, row.faceDown);
        faces.SetCardDepth(c, 0);
        // Taken before greying because the expected picture depends on the side: the front plate
        // for the first row, the back for the second.
        const std::string backPicture = sprite(c, CardElements::CARD_BACK)->pictureName();

        faces.setCardEnabled(c, false);
        // The plate is darkened and stays opaque, while the face elements keep their colour and
        // lose alpha instead. A red number stays at red 1 with alpha 200/255.
        const float grey = 220.0f / 255.0f;
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->color(), (engine::Color{grey, grey, grey, 1}));
        EXPECT_EQ(label(c)->color(), (engine::Color{1, 0, 0, 200.0f / 255.0f}));
        for (const char* e :
             {CardElements::SYMBOL_TOP_LEFT1, CardElements::SYMBOL_TOP_LEFT2, CardElements::SYMBOL_CENTER})
            EXPECT_EQ(sprite(c, e)->color(), (engine::Color{1, 1, 1, 200.0f / 255.0f}));
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->pictureName(), backPicture);  // pictures untouched
        // Face elements sit at base + 9 on either side, so one expected value serves both rows.
        EXPECT_EQ(label(c)->depth(), 9);

        faces.setCardEnabled(c, true);
        EXPECT_EQ(sprite(c, CardElements::CARD_BACK)->color(), engine::Color::white());
        EXPECT_EQ(label(c)->color(), RED);
        for (const char* e :
             {CardElements::SYMBOL_TOP_LEFT1, CardElements::SYMBOL_TOP_LEFT2, CardElements::SYMBOL_CENTER})
            EXPECT_EQ(sprite(c, e)->color(), engine::Color::white());
    }
}

TEST_F(CardFace, ARenderAfterTheFaceWasBuiltFollowsANewValueAndALostElement) {
    Card* c = make(SUIT::Heart, RANK::Ten, false);
    faces.SetCardDepth(c, 0);
    // The deck gives the object another value: the next render shows it, not the face built first.
    c->setSuit(SUIT::Spade);
    // Suit and rank are both replaced before the next render, so text, colour, corner and centre
    // picture all have to change: red 10 to black K.
    c->setRank(RANK::King);
    faces.SetCardDepth(c, 4);
    EXPECT_EQ(label(c)->text(), "K");
    EXPECT_EQ(label(c)->color(), BLACK);
    EXPECT_EQ(sprite(c, CardElements::SYMBOL_TOP_LEFT1)->pictureName(), "Cards/spade");
    EXPECT_EQ(sprite(c, CardElements::SYMBOL_CENTER)->pictureName(), "Cards/spade_king");
    // Someone else's text is put right by the next render.
    label(c)->setText("?");
    faces.TurnUpCard(c);
    EXPECT_EQ(label(c)->text(), "K");
    // An element destroyed after the first render is left alone; the others are still drawn.
    world.destroy(*c->gameObject().findChild(CardElements::SYMBOL_CENTER));
    // Destroying only marks the object at first. Running a frame makes sure the following render
    // meets an element that is really gone, so a pointer kept from the first render would dangle
    // here.
    world.runFrame(world.now() + 0.1);  // its memory goes at the end of the frame
    faces.SetCardDepth(c, 7);
    // 7 + 9: the surviving corner still follows the new base.
    EXPECT_EQ(sprite(c, CardElements::SYMBOL_TOP_LEFT2)->depth(), 16);
    // Rendering does not create the lost element again.
    EXPECT_EQ(c->gameObject().findChild(CardElements::SYMBOL_CENTER), nullptr);
}

TEST_F(CardFace, GreyingKeepsColoursOnTheEightBitGrid) {
    Card* c = make(SUIT::Club, RANK::Two, false);
    // These channels fall between 8-bit steps: 0.5 * 255 = 127.5 becomes 128, 0.25 * 255 = 63.75
    // becomes 64, and 0.1 * 255 = 25.5 becomes 26. Halves go up, so cutting off the fraction would
    // fail.
    label(c)->setColor({0.5f, 0.25f, 0.1f, 1});
    faces.setCardEnabled(c, false);
    const engine::Color got = label(c)->color();
    EXPECT_FLOAT_EQ(got.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(got.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(got.b, 26.0f / 255.0f);
}

TEST_F(CardFace, OutOfRangeValuesGiveEmptyTextsAndAMissingCardDoesNothing) {
    // 15 is one past the ace, the highest rank. The centre picture still follows the suit, as it
    // does for a number card.
    Card* badRank = make(SUIT::Heart, static_cast<RANK>(15), false);
    faces.BuildCard(badRank);
    EXPECT_EQ(label(badRank)->text(), "");
    EXPECT_EQ(sprite(badRank, CardElements::SYMBOL_CENTER)->pictureName(), "Cards/heart_center");

    // 4 is one past the last suit. The rank text does not depend on the suit, and the number is
    // drawn black.
    Card* badSuit = make(static_cast<SUIT>(4), RANK::Ace, false);
    faces.BuildCard(badSuit);
    EXPECT_EQ(label(badSuit)->text(), "A");
    EXPECT_EQ(label(badSuit)->color(), BLACK);

    // There is nothing to compare for a null card: the calls pass if they return without touching
    // it.
    faces.BuildCard(nullptr);
    faces.TurnUpCard(nullptr);
    faces.TurnDownCard(nullptr);
    faces.SetCardDepth(nullptr, 3);
    faces.UpdateCardTheme(nullptr);
    faces.setCardEnabled(nullptr, false);
}

// Texts holding two candidates fix the order of the tests. HS gives heart, SC gives spade and CD
// gives club, so the letters are tried as H, S, C, D. Matching is case-sensitive: h2 finds no suit
// letter and falls back to spade.
TEST(CardTextReading, SuitAndRankFollowTheContainmentTestsInOrder) {
    struct SuitRow {
        const char* text;
        SUIT suit;
    };
    const SuitRow suits[] = {{"XYZ", SUIT::Spade}, {"HS", SUIT::Heart},   {"SC", SUIT::Spade},
                             {"CD", SUIT::Club},   {"D7", SUIT::Diamond}, {"", SUIT::Spade},
                             {"h2", SUIT::Spade}};
    for (const SuitRow& row : suits) EXPECT_EQ(CardManager::getSuit(row.text), row.suit) << row.text;

    struct RankRow {
        const char* text;
        int rank;
    };
    // K2 reads as 2, so that digit is tried before the king's letter. A lone 1 is not a ten and
    // falls back to the ace, 14, as does X. Surrounding spaces do no harm, since the text is
    // searched and not compared whole.
    const RankRow ranks[] = {{"", 14},  {"D10", 10}, {"CK", 13}, {"HQ", 12}, {"SJ", 11}, {"C2", 2},
                             {"H9", 9}, {"SA", 14},  {"X", 14},  {"K2", 2},  {"1", 14},  {" D10 ", 10}};
    for (const RankRow& row : ranks)
        EXPECT_EQ(static_cast<int>(CardManager::getRank(row.text)), row.rank) << row.text;
}

TEST(CardManagerInstance, IsCreatedOnDemandAndOutlivesScenes) {
    engine::World world;
    // SharedInstance only reports an existing manager. It has to be asked before Instance, which
    // would create one.
    EXPECT_EQ(CardManager::SharedInstance(), nullptr);
    CardManager* faces = CardManager::Instance();
    EXPECT_EQ(faces->gameObject().name(), "CardManager");
    EXPECT_TRUE(faces->gameObject().isPersistent());
    // A second call must hand back the same manager instead of building another.
    EXPECT_EQ(CardManager::Instance(), faces);
}

TEST(CardFaceGrid, ChannelsAlreadyOnTheGridComeBackBitForBit) {
    // Greying rounds each colour channel to 8 bits; 0, 1 and -0 are on the grid and keep their bits.
    struct Row {
        // Channel value set on the label, and the value it must have after setCardEnabled.
        float in, out;
    };
    // 0.999 * 255 = 254.745 rounds to 255 and so comes back as exactly 1, while 0.5 becomes
    // 128/255.
    const Row rows[] = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {1.0f, 1.0f}, {0.5f, 128.0f / 255.0f}, {0.999f, 1.0f}};
    engine::World world;
    CardManager& faces = *CardManager::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        Card* c = createCardObject(world, nullptr).getComponent<Card>();
        engine::Label* number =
            c->gameObject().findChild(CardElements::NUMBER)->getComponent<engine::Label>();
        number->setColor({row.in, row.in, row.in, 1});
        faces.setCardEnabled(c, false);
        // One channel is enough here, as all three were given the same value.
        const float got = number->color().g;
        // Compares bits because == treats 0 and -0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(row.out));
        // One channel off the grid among kept ones: that one is rounded, the others keep their bits.
        number->setColor({1, row.in, -0.0f, 1});
        // Enabling rounds as well, so this half covers the other value of the flag.
        faces.setCardEnabled(c, true);
        const engine::Color mixed = number->color();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mixed.r), std::bit_cast<std::uint32_t>(1.0f));
        // With 0.5 in green the label ends as 1, 128/255, -0: each channel is rounded on its own,
        // without disturbing its neighbours.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mixed.g), std::bit_cast<std::uint32_t>(row.out));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mixed.b), std::bit_cast<std::uint32_t>(-0.0f));
        EXPECT_EQ(mixed.a, 1.0f);
    }
}
