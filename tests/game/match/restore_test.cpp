// The restore of a stored match from the preference store: whole stored tables are laid back out
// and the turn they wait for starts (the human's, a bot's lead, the rest of a trick); damaged stored
// texts start a new game instead. In every case no card is lost or doubled and the game goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/ui/label.h"
#include "game/cards/card_list_text.h"
#include "game/cards/constants.h"
#include "game/match/controller_state.h"
#include "game/rules/trick_winner.h"
#include "match_fixture.h"

using namespace game;
using game::testing::ControllerState;
using C = game::Constants;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::SLACK;

namespace {

// What a saving side would have written.
struct Stored {
    std::array<std::string, 4> hands;
    std::string trick, taken, pass;
    // With newTrick 1, lead is the seat that leads next; with newTrick 0 and cards on the table it
    // is the seat that played last. -1 stands for the human, as 0 does.
    int lead = 0, newTrick = 0, suit = 0;
    int finished = 0, dealing = 0;
};

std::string text(const CardList& cards) {
    return cardListText(cards, HAND_FORM_SEPARATOR);
}

// Entry k of the trick text belongs to seat k: "<k>-<card>", or "<k>-" for no card.
std::string trickText(const std::array<const Card*, 4>& cards) {
    // A card for seat 1 alone gives "0-:1-HA:2-:3-". The colon goes in front of each entry but the
    // first, so the text does not end in one.
    std::string out;
    for (std::size_t k = 0; k < 4; ++k) {
        if (k) out += ":";
        out += std::to_string(k) + "-" + (cards[k] ? cardToken(cards[k]) : "");
    }
    return out;
}

// Writes each key a Stored covers, also for fields a test left at their defaults, so a value
// stored earlier cannot leak into the restore.
void store(const Stored& s) {
    engine::PrefsStore& p = engine::prefs();
    const char* keys[4] = {C::PREF_KEY_P1_CARDS, C::PREF_KEY_P2_CARDS, C::PREF_KEY_P3_CARDS,
                           C::PREF_KEY_P4_CARDS};
    for (std::size_t k = 0; k < 4; ++k) p.setString(keys[k], s.hands[k]);
    p.setString(C::PREF_KEY_TRICK_CARDS, s.trick);
    p.setString(C::PREF_KEY_TAKEN_TRICK_CARDS, s.taken);
    p.setString(C::PREF_KEY_PASS_CARDS, s.pass);
    p.setInt(C::PREF_KEY_LEAD_PLAYER_INDEX, s.lead);
    p.setInt(C::PREF_KEY_IS_NEW_TRICK, s.newTrick);
    p.setInt(C::PREF_KEY_CURRENT_SUIT, s.suit);
    p.setInt(C::PREF_KEY_IS_GAME_FINISHED, s.finished);
    p.setInt(C::PREF_KEY_IS_DEALING, s.dealing);
}

// A running game whose stored state a test replaces. The order is: construct, cut the texts out of
// deck with cards(), call restore(), then compare the recorder with the counts taken there.
struct RestoreFixture : MatchFixture {
    CardList deck;  // the 52 cards in the deck's order
    std::size_t playsBefore = 0, dealsBefore = 0, tricksBefore = 0;

    explicit RestoreFixture(std::uint64_t seed) : MatchFixture(seed, Human::TimeOut) {
        // The stored match is read while the deck's list still holds the cards: the first deal.
        EXPECT_TRUE(runUntil([&] { return !recorder.chooserTimes.empty(); }));
        deck = gp().cards();
        EXPECT_EQ(deck.size(), 52u);
    }
    // Entries from to from + n - 1; cards(39, 13) is 39 to 51. There is no range check, so from +
    // n must stay within 52.
    CardList cards(std::size_t from, std::size_t n) {
        return CardList(deck.begin() + static_cast<std::ptrdiff_t>(from),
                        deck.begin() + static_cast<std::ptrdiff_t>(from + n));
    }
    // The texts must be stored before onLoadSavedGame() runs, and the counts are taken before it
    // too, so a play or deal made during the load counts as new.
    void restore(const Stored& s) {
        store(s);
        playsBefore = recorder.plays.size();
        dealsBefore = recorder.deals.size();
        tricksBefore = recorder.trickWinners.size();
        gp().onLoadSavedGame();
    }
    CardList playedSinceRestore() {
        CardList out;
        for (std::size_t i = playsBefore; i < recorder.plays.size(); ++i)
            out.push_back(const_cast<Card*>(recorder.plays[i].card));
        return out;
    }
    // A set, so that comparing hands ignores the order of the cards. A doubled card would vanish
    // here; expectEachCardOnce() is the check for that.
    std::set<const Card*> handSet(int s) { return {hand(s).begin(), hand(s).end()}; }
    // Runs until `tricks` more tricks are awarded, checking after each that every card is in one place:
    // the hands, the restored taken pile and trick, and what was played since.
    void playOn(std::size_t tricks, const CardList& restoredElsewhere) {
        std::size_t checked = recorder.trickWinners.size();
        const std::size_t target = checked + tricks;
        ASSERT_TRUE(runUntil(
            [&] {
                if (recorder.trickWinners.size() > checked) {
                    checked = recorder.trickWinners.size();
                    // Starts over from the restored cards each time and adds the plays since the
                    // restore. A card already listed is skipped, because a second entry would look
                    // like a doubled card.
                    CardList elsewhere = restoredElsewhere;
                    for (Card* c : playedSinceRestore())
                        if (std::find(elsewhere.begin(), elsewhere.end(), c) == elsewhere.end())
                            elsewhere.push_back(c);
                    expectEachCardOnce(elsewhere, "after trick " + std::to_string(checked));
                }
                return recorder.trickWinners.size() >= target;
            },
            600))
            << "the game did not go on";
    }
};

}  // namespace

TEST(Restore, ThirteenCardsEachLaysTheHandsOutAndTheHumanLeads) {
    RestoreFixture f(81);
    Stored s;
    // Slices 0-12, 13-25, 26-38 and 39-51 hand out the full deck. The other fields keep their
    // defaults, which here means an untouched deal with the human to lead.
    for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(13 * k, 13));
    f.restore(s);
    for (int k = 0; k < 4; ++k) {
        CardList want = f.cards(13 * static_cast<std::size_t>(k), 13);
        EXPECT_EQ(f.handSet(k), std::set<const Card*>(want.begin(), want.end())) << "seat " << k;
    }
    EXPECT_TRUE(f.gp().isHumanTurn());
    EXPECT_TRUE(f.gp().isInvoking("startTurnTimer"));
    for (const Card* c : f.hand(0)) {
        EXPECT_TRUE(f.drag(*c).mIsActive);
        EXPECT_FALSE(c->IsFaceDown);
    }
    for (const Card* c : f.hand(2)) EXPECT_TRUE(c->IsFaceDown) << "a bot's cards stay hidden";
    f.expectEachCardOnce({});
    // Thirteen tricks empty the hands, so the deal must end and be scored.
    f.playOn(13, {});
    EXPECT_EQ(f.recorder.scores.size(), 4u) << "the restored deal is played to its end and scored";
}

TEST(Restore, ANewTrickLedByABotStartsItsLeadSevenTenthsOfASecondLater) {
    RestoreFixture f(82);
    Stored s;
    for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(12 * k, 12));
    s.taken = text(f.cards(48, 4));
    s.lead = 2;
    s.newTrick = 1;
    // Read before the restore, so the 0.7 below is the delay from the load to the bot's card.
    const double at = f.now();
    f.restore(s);
    EXPECT_FALSE(f.gp().isHumanTurn());
    for (const Card* c : f.hand(0)) EXPECT_FALSE(f.drag(*c).mIsActive) << "not the human's turn";
    // store() writes no trick counts, so the labels read 0 even though a trick has been taken.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.gp().seatView(f.seat(k)).scoreLabel->text(), "0");
    EXPECT_EQ(f.gp().takenTrickCards().size(), 4u);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.plays.size() > f.playsBefore; }, 5));
    EXPECT_EQ(f.recorder.plays.back().seat, 2);
    EXPECT_NEAR(f.recorder.plays.back().time - at, 0.7, SLACK);
    f.playOn(12, f.gp().takenTrickCards());
}

TEST(Restore, ANewTrickLedByTheHumanStartsTheTurnCountAndTheTimeOutPlays) {
    // 0 and -1 are both accepted as the human's seat and must behave alike; a lead of 9, further
    // down, is refused.
    for (int lead : {0, -1}) {
        RestoreFixture f(83);
        Stored s;
        for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(12 * k, 12));
        s.taken = text(f.cards(48, 4));
        s.lead = lead;
        s.newTrick = 1;
        const double at = f.now();
        f.restore(s);
        EXPECT_TRUE(f.gp().isHumanTurn()) << lead;
        EXPECT_TRUE(f.gp().isInvoking("startTurnTimer"));
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.plays.size() > f.playsBefore; }, 12));
        EXPECT_EQ(f.recorder.plays.back().seat, 0);
        EXPECT_NEAR(f.recorder.plays.back().time - at, 9.0, SLACK);
        f.playOn(1, f.gp().takenTrickCards());
    }
}

TEST(Restore, APartlyPlayedTrickGoesOnWithTheSeatAfterTheLastOneToPlay) {
    struct Case {
        std::vector<int> played;  // seats with a card on the table, in play order
        int nextSeat;
    };
    // Play passes to the next lower seat, with 3 after 0: next = (last + 3) % 4. Seat 2 last gives
    // 1, seat 1 last gives 0.
    const std::vector<Case> cases{
        {{1}, 0},        // seat 1 led: the human follows
        {{3, 2}, 1},     // seat 3 led, seat 2 followed: seat 1 plays, then the human
        {{0, 3, 2}, 1},  // the human led: seat 1 plays last and the trick is awarded
        {{2, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("next " + std::to_string(c.nextSeat));
        RestoreFixture f(84);
        std::array<const Card*, 4> trick{};
        CardList table;
        std::size_t next = 0;
        Stored s;
        // A seat that has played holds one card fewer. For {3, 2} that is 12 + 12 + 11 + 11 = 46
        // in the hands, 2 on the table and 4 taken.
        for (int k = 0; k < 4; ++k) {
            bool played = std::find(c.played.begin(), c.played.end(), k) != c.played.end();
            CardList hand = f.cards(next, played ? 11 : 12);
            next += hand.size();
            s.hands[static_cast<std::size_t>(k)] = text(hand);
        }
        // The trick's cards come from one suit so the follow rules have something to check.
        for (int seat : c.played) {
            trick[static_cast<std::size_t>(seat)] = f.deck[next];
            table.push_back(f.deck[next++]);
        }
        s.trick = trickText(trick);
        // next is 48 here in each case, since hands and table together make 12 per seat, so four
        // cards remain for the taken pile.
        s.taken = text(f.cards(next, 52 - next));
        // With a trick under way the last seat to play is stored, not the leader. For {3, 2} lead
        // is 2: walking back, seat 3 has a card and seat 0 has none, so seat 3 led.
        s.lead = c.played.back();
        s.newTrick = 0;
        f.restore(s);
        const Card* led = trick[static_cast<std::size_t>(c.played.front())];
        EXPECT_EQ(f.gp().leadPlayer(), &f.seat(c.played.front()));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f.seat(k).mSuit, led->suit()) << "the led suit is the leader's card's";
        EXPECT_EQ(f.gp().trickCards().size(), c.played.size());
        CardList elsewhere = table;
        elsewhere.insert(elsewhere.end(), f.gp().takenTrickCards().begin(), f.gp().takenTrickCards().end());
        f.expectEachCardOnce(elsewhere, "after the restore");
        if (c.nextSeat == 0) {
            EXPECT_TRUE(f.gp().isHumanTurn());
            // Exactly the cards the rules allow may be picked up.
            CardThrowHelper split = f.seat(0).getThrowableAndNonThrowableCards(false);
            for (const Card* card : split.mThrowableCards) EXPECT_TRUE(f.drag(*card).mIsActive);
            for (const Card* card : split.mNonThrowableCards) EXPECT_FALSE(f.drag(*card).mIsActive);
        } else {
            EXPECT_FALSE(f.gp().isHumanTurn());
            ASSERT_TRUE(f.runUntil([&] { return f.recorder.plays.size() > f.playsBefore; }, 5));
            EXPECT_EQ(f.recorder.plays[f.playsBefore].seat, c.nextSeat);
        }
        // The trick is completed by the seats still to play and awarded by the rules.
        f.playOn(1, elsewhere);
        // Read once the trick is awarded, before the next one adds plays. For {0, 3, 2} one play
        // plus three restored cards make 4.
        const std::size_t plays = f.recorder.plays.size() - f.playsBefore;
        EXPECT_EQ(plays + c.played.size(), 4u) << "each seat played once to the trick";
        f.playOn(1, elsewhere);
    }
}

TEST(Restore, AFinishedGameOrAStoredDealStartsTheDealAgain) {
    for (int which : {0, 1}) {
        RestoreFixture f(85);
        Stored s;
        (which == 0 ? s.finished : s.dealing) = 1;
        s.hands[0] = text(f.cards(0, 13));  // not read on this path
        f.restore(s);
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == f.dealsBefore + 1; }, 5));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f.hand(k).size(), 13u);
        f.expectEachCardOnce({});
        f.playOn(1, {});
    }
}

TEST(Restore, DamagedStoredTextsStartANewGameWithNoCardLostOrDoubled) {
    struct Case {
        std::string what;
        std::function<void(RestoreFixture&, Stored&)> make;
    };
    // full and twelve write tables that fit together as they stand; the cases built on them then
    // spoil one aspect.
    auto full = [](RestoreFixture& f, Stored& s) {
        for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(13 * k, 13));
    };
    auto twelve = [](RestoreFixture& f, Stored& s) {
        for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(12 * k, 12));
        s.taken = text(f.cards(48, 4));
        s.newTrick = 1;
    };
    const std::vector<Case> cases{
        {"garbage in a hand",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             s.hands[1] = "zz:qq:x:y:";
         }},
        {"a card twice in a hand",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             // Still 13 entries, so the length does not give it away: deck[0] is there twice and
             // deck[12] is missing.
             s.hands[0] = text(f.cards(0, 12)) + cardToken(f.deck[0]) + ":";
         }},
        {"a card in two hands",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             // Each hand has 13 entries, but deck[5] is already with seat 0 and deck[51] is
             // nowhere.
             s.hands[3] = text(f.cards(39, 12)) + cardToken(f.deck[5]) + ":";
         }},
        {"a card in a hand and on the table",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             s.newTrick = 0;
             s.lead = 1;
             // deck[23] moves from seat 1 to the taken pile, so no card is missing; what is wrong
             // is deck[0], both in seat 0's hand and on the table.
             s.hands[1] = text(f.cards(12, 11));
             s.trick = trickText({nullptr, f.deck[0], nullptr, nullptr});
             s.taken = text(f.cards(48, 4)) + cardToken(f.deck[23]) + ":";
         }},
        {"a card missing",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             s.hands[2] = text(f.cards(26, 12));
         }},
        {"empty pieces",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             s.hands[2] = "::::";
         }},
        {"a hand of fourteen",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             // Entries 0-13 and 14-25: the 52 cards are each there once, and just the hand sizes
             // 14 and 12 are wrong.
             s.hands[0] = text(f.cards(0, 14));
             s.hands[1] = text(f.cards(14, 12));
         }},
        {"a leader out of range",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             s.lead = 9;
         }},
        {"an unknown trick state",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             s.newTrick = 7;
         }},
        {"unequal hands",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             // 13 + 11 + 12 + 12 plus 4 taken is 52, so a check of the total alone would accept
             // this table.
             s.hands[0] = text(f.cards(0, 13));
             s.hands[1] = text(f.cards(13, 11));
         }},
        {"a new trick with a card on the table",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             // The cards add up and seat 1's hand is one short, as after a play; what clashes is
             // newTrick 1 with a card already down.
             s.hands[1] = text(f.cards(12, 11));
             s.trick = trickText({nullptr, f.deck[23], nullptr, nullptr});
         }},
        {"plays out of turn",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             s.newTrick = 0;
             // Seats 0 and 2 have played, with 0 last. Play reaches seat 0 from seat 1, which has
             // no card down, so this order cannot have happened.
             s.lead = 0;
             s.hands[0] = text(f.cards(0, 11));
             s.hands[2] = text(f.cards(24, 11));
             s.trick = trickText({f.deck[11], nullptr, f.deck[35], nullptr});
         }},
        {"malformed trick entries",
         [&](RestoreFixture& f, Stored& s) {
             twelve(f, s);
             s.newTrick = 0;
             s.lead = 3;
             // None of the four pieces is a seat number, a dash and a card. The hands and the
             // taken pile still hold the 52 cards, so the trick text alone is wrong.
             s.trick = "nonsense:1:-:3--";
         }},
        {"a complete trick on the table",
         [&](RestoreFixture& f, Stored& s) {
             // Four hands of 11, four cards down and four taken make 52, but no seat is left to
             // play to this trick.
             for (std::size_t k = 0; k < 4; ++k) s.hands[k] = text(f.cards(12 * k, 11));
             s.trick = trickText({f.deck[11], f.deck[23], f.deck[35], f.deck[47]});
             s.taken = text(f.cards(48, 4));
             s.lead = 1;
         }},
        {"a huge text",
         [&](RestoreFixture& f, Stored& s) {
             full(f, s);
             for (int i = 0; i < 200; ++i) s.hands[0] += "HA:";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture f(86);
        Stored s;
        c.make(f, s);
        f.restore(s);
        EXPECT_TRUE(f.gp().takenTrickCards().empty());
        EXPECT_TRUE(f.gp().trickCards().empty());
        EXPECT_EQ(f.gp().round(), 1);
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == f.dealsBefore + 1; }, 5))
            << "no new deal";
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f.hand(k).size(), 13u);
        f.expectEachCardOnce({}, "after the new deal");
        f.playOn(2, {});
        EXPECT_EQ(f.recorder.deals.size(), f.dealsBefore + 1);
    }
}

TEST(Restore, NothingStoredStartsANewGame) {
    RestoreFixture f(87);
    f.restore(Stored{});
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == f.dealsBefore + 1; }, 5));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.hand(k).size(), 13u);
    EXPECT_EQ(f.gp().handsPlayed(), 1);
    f.playOn(1, {});
}

TEST(Restore, AStoredPassSelectionLiesInThePassSlotsAndCanBeTakenBack) {
    RestoreFixture f(88);
    // None of the stored keys carries the passing state, so the test switches it on in the
    // controller before the load.
    ControllerState::passing(f.gp()) = true;
    Stored s;
    s.hands[0] = text(f.cards(0, 10));
    for (std::size_t k = 1; k < 4; ++k) s.hands[k] = text(f.cards(13 * k, 13));
    s.pass = text(f.cards(10, 3));
    f.restore(s);
    ASSERT_EQ(f.gp().passSelection().size(), 3u);
    EXPECT_TRUE(f.gp().mPassButton->activeSelf()) << "three cards chosen";
    EXPECT_TRUE(f.gp().freePassSlots().empty());
    // With three cards chosen the rest of the hand is locked; the chosen ones stay movable so they
    // can be taken back.
    for (const Card* c : f.hand(0)) EXPECT_FALSE(f.drag(*c).mIsActive);
    for (const Card* c : f.gp().passSelection()) {
        EXPECT_TRUE(f.drag(*c).mIsPassCard);
        EXPECT_TRUE(f.drag(*c).mIsActive);
        EXPECT_FALSE(c->IsFaceDown);
    }
    f.expectEachCardOnce(f.gp().passSelection());
    // Gives the first chosen card back: the hand goes from 10 to 11, two cards stay selected, and
    // the pass button hides because it needs three.
    f.gp().onPassCardChangeNeeded(f.gp().passSelection()[0]);
    EXPECT_EQ(f.hand(0).size(), 11u);
    EXPECT_FALSE(f.gp().mPassButton->activeSelf());
    f.expectEachCardOnce(f.gp().passSelection());
}
