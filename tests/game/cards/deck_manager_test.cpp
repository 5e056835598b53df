/*
 * Checks how the deck is built, searched, shuffled and emptied. BuiltDeck runs one frame, in which
 * the deck component creates its cards, and the tests then work on the list that CardDeck returns
 * by reference. That list is shared state: the static shuffles empty the list they are given, so
 * later lookups on the deck find nothing. Tests that need the cards afterwards take a copy first,
 * and since the lists hold pointers, a copy refers to the same card objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "../deck_test_support.h"
#include "engine/core/scene_manager.h"
#include "engine/random/random.h"
#include "engine/ui/button_message.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_template.h"
#include "game/cards/deck_manager.h"
#include "game/cards/shuffle_permutation.h"

using namespace game;
using testing_cards::BuiltDeck;

namespace {

// Creation order of a card: clubs 2..ace, then diamonds, hearts, spades.
int creationIndex(const Card* c) {
    // Thirteen cards per suit, with ranks counted from the lowest: the two of clubs is 0, the two
    // of diamonds 13 and the ace of spades 3 * 13 + 12 = 51.
    return static_cast<int>(c->suit()) * 13 + (static_cast<int>(c->rank()) - MIN_RANK);
}

int rootDepth(const Card* c) {
    return c->gameObject().getComponent<engine::Sprite>()->depth();
}

}  // namespace

TEST(DeckBuild, MakesFiftyTwoDistinctNamedFaceDownCardsAtTheAnchor) {
    int dragDropAdded = 0;
    // The callback stands in for adding drag and drop. Counting its calls shows that it runs once
    // for each card.
    BuiltDeck built([&](engine::GameObject&) { ++dragDropAdded; });
    const CardList& deck = built.deck->CardDeck();
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(dragDropAdded, 52);

    std::set<std::string> names;
    std::map<SUIT, int> perSuit;
    for (const Card* c : deck) {
        SCOPED_TRACE(c->gameObject().name());
        // A set drops duplicates, so its size reaches 52 only if all the names differ.
        names.insert(c->gameObject().name());
        ++perSuit[c->suit()];
        EXPECT_EQ(c->gameObject().name(), cardObjectName(c->suit(), c->rank()));
        EXPECT_TRUE(c->IsFaceDown);
        EXPECT_FALSE(c->IsPlayable);
        // The cards are children of the deck's object and yet stand at the anchor, which is why
        // the world position is compared below.
        EXPECT_EQ(c->gameObject().parent(), built.deckObject);
        EXPECT_TRUE(c->gameObject().activeSelf());
        const engine::Vec3 p = c->gameObject().worldPosition();
        EXPECT_FLOAT_EQ(p.x, BuiltDeck::ANCHOR.x);
        EXPECT_FLOAT_EQ(p.y, BuiltDeck::ANCHOR.y);
        EXPECT_EQ(c->gameObject().localScale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
        const auto* back = c->gameObject().findChild(CardElements::CARD_BACK)->getComponent<engine::Sprite>();
        EXPECT_EQ(back->pictureName(), "Cards/CardBg07");
        EXPECT_EQ(c->gameObject().getComponent<engine::ButtonMessage>()->target(), built.gameScreen);
    }
    EXPECT_EQ(names.size(), 52u);
    for (SUIT s : ALL_SUITS) EXPECT_EQ(perSuit[s], 13);
}

TEST(DeckBuild, DepthsFollowCreationOrderNotTheShuffledOrder) {
    BuiltDeck built;
    std::set<int> depths;
    // The list is already shuffled here, so the expected depth is worked out from suit and rank
    // and not from the position in the list.
    for (const Card* c : built.deck->CardDeck()) {
        // Depth argument 5k for the k-th card created; the root takes it + 10.
        EXPECT_EQ(rootDepth(c), 5 * creationIndex(c) + 10) << c->gameObject().name();
        depths.insert(rootDepth(c) - 10);
    }
    EXPECT_EQ(*depths.begin(), 0);
    // 5 * 51 for the last card created. Together with 52 distinct values this leaves no two cards
    // at the same depth.
    EXPECT_EQ(*depths.rbegin(), 255);
    EXPECT_EQ(depths.size(), 52u);
}

TEST(DeckBuild, PenaltyPointsAreOnePerHeartAndThirteenForTheQueenOfSpades) {
    BuiltDeck built;
    int total = 0;
    for (const Card* c : built.deck->CardDeck()) {
        const int expected = c->suit() == SUIT::Heart                                 ? 1
                             : (c->suit() == SUIT::Spade && c->rank() == RANK::Queen) ? 13
                                                                                      : 0;
        EXPECT_EQ(c->CardPoint(), expected) << c->gameObject().name();
        total += c->CardPoint();
    }
    // Thirteen hearts at 1 plus the queen of spades at 13.
    EXPECT_EQ(total, 26);
}

TEST(DeckBuild, ANewVisitOfTheSceneBuildsAFreshDeck) {
    engine::World world;
    world.scenes().registerScene(
        "GameScene", [](engine::World& w) { w.createObject("DeckManager").addComponent<DeckManager>(); });
    ASSERT_TRUE(world.scenes().loadSceneNow("GameScene"));
    // Loading the scene creates the component, but the cards are only built when a frame runs.
    world.runFrame(0);
    ASSERT_NE(DeckManager::Instance(), nullptr);
    // The static shuffle moves the cards out of the deck's own list, leaving it empty as it would
    // be during a match.
    CardList dealt = DeckManager::ShuffleDeck(DeckManager::Instance()->CardDeck(),
                                              world.random());  // a match took the cards
    EXPECT_TRUE(DeckManager::Instance()->CardDeck().empty());

    ASSERT_TRUE(world.scenes().loadSceneNow("GameScene"));
    // Without this frame the new deck would not have built its cards yet.
    world.runFrame(0.1);
    EXPECT_EQ(DeckManager::Instance()->CardDeck().size(), 52u);
}

TEST(DeckLookup, GetCardFindsEveryCardAfterTheBuildAndNoneAfterAReshuffle) {
    BuiltDeck built;
    DeckManager& deck = *built.deck;
    for (SUIT s : ALL_SUITS)
        for (int r = MIN_RANK; r <= MAX_RANK; ++r) {
            Card* c = deck.GetCard(s, static_cast<RANK>(r));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->suit(), s);
            EXPECT_EQ(c->rank(), static_cast<RANK>(r));
        }
    // Rank 1 lies below the lowest rank, so no card matches and the lookup gives null.
    EXPECT_EQ(deck.GetCard(SUIT::Club, static_cast<RANK>(1)), nullptr);

    CardList dealt = DeckManager::ShuffleDeck(deck.CardDeck(), built.world.random());
    EXPECT_EQ(dealt.size(), 52u);
    // GetCard searches only the cards still in the deck, and the shuffle has just handed all of
    // them to dealt.
    EXPECT_EQ(deck.GetCard(SUIT::Club, RANK::Two), nullptr);
    EXPECT_EQ(deck.GetCard(SUIT::Spade, RANK::Ace), nullptr);
}

TEST(DrawShuffle, ReturnsTheSameCardsAndEmptiesItsInput) {
    BuiltDeck built;
    CardList before = built.deck->CardDeck();
    // Shuffles a copy, so the deck's own list and before both stay complete.
    CardList input = before;
    CardList shuffled = DeckManager::ShuffleDeck(input, built.world.random());
    EXPECT_TRUE(input.empty());
    ASSERT_EQ(shuffled.size(), 52u);
    // Sorting by pointer removes the order, so equality means the very same objects, with none
    // lost, repeated or replaced.
    std::sort(before.begin(), before.end());
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, before);

    CardList none;
    EXPECT_TRUE(DeckManager::ShuffleDeck(none, built.world.random()).empty());
}

TEST(DrawShuffle, TheSameSeedGivesTheSameOrderAndAnotherSeedAnother) {
    BuiltDeck built;
    CardList a = built.deck->CardDeck();
    // Each shuffle empties its input, so every run needs its own copy in the same starting order.
    CardList b = a;
    CardList c = a;
    engine::Random random(7);
    CardList first = DeckManager::ShuffleDeck(a, random);
    // Seeding again restarts the sequence, so the second shuffle sees the same draws as the first.
    random.seed(7);
    CardList second = DeckManager::ShuffleDeck(b, random);
    EXPECT_EQ(first, second);
    random.seed(8);
    EXPECT_NE(DeckManager::ShuffleDeck(c, random), first);
}

TEST(DrawShuffle, IndexesRecordEachDrawAndFitDecksOfAnySize) {
    BuiltDeck built;
    CardList cards = built.deck->CardDeck();
    std::vector<std::int32_t> indexes = DeckManager::shffleIndexes(cards, built.world.random());
    EXPECT_TRUE(cards.empty());
    ASSERT_EQ(indexes.size(), 52u);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        EXPECT_GE(indexes[i], 0);
        // Draw i picks among the 52 - i cards that remain: the first index may be 0 to 51, the
        // last can only be 0.
        EXPECT_LT(indexes[i], static_cast<std::int32_t>(52 - i));  // drawn from the cards left
    }
    // More cards than a deck: every draw still has its entry.
    CardList doubled = built.deck->CardDeck();
    // Holds every card pointer twice. The second half is read from the deck's list and not from
    // doubled itself, whose iterators could become invalid while it grows.
    doubled.insert(doubled.end(), built.deck->CardDeck().begin(), built.deck->CardDeck().end());
    EXPECT_EQ(DeckManager::shffleIndexes(doubled, built.world.random()).size(), 104u);
}

TEST(BuildShuffle, RandomPermutationHoldsEachValueOnceAndFollowsItsSeed) {
    struct Row {
        std::int32_t min, max;
    };
    // The upper bound is exclusive: 5 and 9 give 5, 6, 7 and 8. Equal bounds, and a minimum above
    // the maximum, give an empty result.
    for (Row row : {Row{0, 52}, Row{5, 9}, Row{10, 12}, Row{0, 1}, Row{3, 3}, Row{4, 2}}) {
        SCOPED_TRACE(std::to_string(row.min) + ".." + std::to_string(row.max));
        const std::vector<std::int32_t> drawn = randomPermutation(row.min, row.max, 41);
        std::vector<std::int32_t> sorted = drawn;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> expected;
        for (std::int32_t v = row.min; v < row.max; ++v) expected.push_back(v);
        EXPECT_EQ(sorted, expected);
        // The same seed must repeat the order exactly, so this compares with the unsorted draw.
        EXPECT_EQ(randomPermutation(row.min, row.max, 41), drawn);
    }
    EXPECT_NE(randomPermutation(0, 52, 41), randomPermutation(0, 52, 42));
}

TEST(BuildShuffle, ShufflesTheDeckInPlaceKeepingEveryCard) {
    BuiltDeck built;
    CardList before = built.deck->CardDeck();
    // The member form without arguments reorders the deck's own list and keeps it filled, unlike
    // the static form, which empties its input.
    built.deck->ShuffleDeck();
    CardList after = built.deck->CardDeck();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(DeckOperations, PullRemoveByNameClearAndChangeTheBack) {
    BuiltDeck built;
    DeckManager& deck = *built.deck;
    // Remembered before the pull, which takes the card at the back of the list and removes it.
    Card* last = deck.CardDeck().back();
    EXPECT_EQ(deck.PullACardFromDeck(), last);
    EXPECT_EQ(deck.CardDeck().size(), 51u);

    // The deck is shuffled, so the queen may be the card just pulled. Both outcomes are accepted,
    // each with its own check.
    Card* queen = deck.GetCardWithName("spade_queen");
    if (queen == nullptr) {
        EXPECT_EQ(last->gameObject().name(), "spade_queen");  // it was the pulled one
    } else {
        EXPECT_EQ(queen->rank(), RANK::Queen);
        // Finding a card by name also takes it out of the deck, so a second search for it comes
        // back empty-handed.
        EXPECT_EQ(deck.GetCardWithName("spade_queen"), nullptr);
    }
    EXPECT_EQ(deck.GetCardWithName("no_such_card"), nullptr);

    // Takes the bare picture name, puts Cards/ in front of it, and redraws the cards still in the
    // deck at once.
    deck.changeCardBG("back_03");
    for (const Card* c : deck.CardDeck())
        EXPECT_EQ(
            c->gameObject().findChild(CardElements::CARD_BACK)->getComponent<engine::Sprite>()->pictureName(),
            "Cards/back_03");

    // Fetched before the clear, because afterwards the list no longer leads to any card.
    engine::GameObject* someCard = &deck.CardDeck().front()->gameObject();
    deck.ClearDeck();
    EXPECT_TRUE(deck.CardDeck().empty());
    // Read before another frame runs: the object is marked as destroyed but its memory is still
    // there.
    EXPECT_TRUE(someCard->isDestroyed());
    EXPECT_EQ(deck.PullACardFromDeck(), nullptr);
}

TEST(DeckInstance, ADuplicateDeckDestroysItsOwnObject) {
    BuiltDeck built;
    engine::GameObject& dup = built.world.createObject("SecondDeck");
    // The second deck gives way while it is being added, with no frame needed, and the instance
    // keeps pointing at the first.
    dup.addComponent<DeckManager>();
    EXPECT_TRUE(dup.isDestroyed());
    EXPECT_EQ(DeckManager::Instance(), built.deck);
    EXPECT_EQ(DeckManager::SharedInstance(), built.deck);
}
