// Which stored tables the restore lays back out: only a whole table (52 cards, each once) whose
// hands, trick and next seat fit together; and who led and who plays next in a partly played trick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match/stored_table.h"

using game::RestoreStep;
using game::StoredTable;

namespace {

// Builds a stored table from per-seat hand sizes, the seats with a card in the trick, the count of
// cards already taken, the stored seat and the trick state. The stored seat is the leader when the
// trick is new (state 1), but the last seat to have played when the trick is under way (state 0).
// The repeated-card and passing fields keep their defaults.
StoredTable table(std::array<int, 4> hands, std::array<bool, 4> trick, int taken, int lead, int newTrick) {
    StoredTable t;
    t.handSizes = hands;
    t.hasTrickCard = trick;
    t.takenCards = taken;
    t.leadPlayer = lead;
    t.isNewTrick = newTrick;
    return t;
}

constexpr std::array<bool, 4> NONE{false, false, false, false};

}  // namespace

TEST(StoredTable, OnlyAWholeTableThatFitsTogetherIsLaidOut) {
    struct Case {
        std::string what;
        StoredTable t;
        RestoreStep step;
    };
    // The sizes still add up to 52, so only the repeated card can make this table damaged.
    StoredTable repeated = table({13, 13, 13, 13}, NONE, 0, 0, 0);
    repeated.repeatedCards = 1;
    // 10 + 13 + 13 + 13 = 49 cards in the hands, and the 3 chosen to pass complete the 52.
    StoredTable passing = table({10, 13, 13, 13}, NONE, 0, 0, 0);
    passing.passing = true;
    passing.passCards = 3;
    // Also 52 cards in all (48 + 4), so it is the size of the pass that rules it out.
    StoredTable fourPass = table({9, 13, 13, 13}, NONE, 0, 0, 0);
    fourPass.passing = true;
    fourPass.passCards = 4;
    // 45 in the hands, 4 taken and 3 to pass make 52; it fails because a trick has already been
    // taken.
    StoredTable passAfterPlay = table({9, 12, 12, 12}, NONE, 4, 0, 0);
    passAfterPlay.passing = true;
    passAfterPlay.passCards = 3;
    // Most damaged tables here still hold 52 cards, so each fails on a rule other than the count.
    // In "hand sizes do not fit the trick", 47 + 1 + 4 = 52, but seats that have not played must
    // hold equal hands and those that have played one card fewer. Empty hands mean a new game even
    // with 0 cards stored, and full hands are accepted whatever the trick state, here 5.
    const std::vector<Case> cases{
        {"all hands empty", table({0, 0, 0, 0}, NONE, 52, 0, 0), RestoreStep::NewGame},
        {"nothing stored", table({0, 0, 0, 0}, NONE, 0, 0, 0), RestoreStep::NewGame},
        {"thirteen each", table({13, 13, 13, 13}, NONE, 0, 2, 5), RestoreStep::FullHands},
        {"a card named twice", repeated, RestoreStep::Damaged},
        {"a card missing", table({13, 13, 13, 12}, NONE, 0, 0, 1), RestoreStep::Damaged},
        {"a card too many", table({14, 13, 13, 12}, NONE, 0, 0, 1), RestoreStep::Damaged},
        {"new trick, bot leads", table({12, 12, 12, 12}, NONE, 4, 2, 1), RestoreStep::Lead},
        {"new trick, human leads", table({9, 9, 9, 9}, NONE, 16, 0, 1), RestoreStep::Lead},
        {"new trick, no leader stored", table({9, 9, 9, 9}, NONE, 16, -1, 1), RestoreStep::Lead},
        {"new trick, leader out of range", table({12, 12, 12, 12}, NONE, 4, 9, 1), RestoreStep::Damaged},
        {"new trick, negative leader", table({12, 12, 12, 12}, NONE, 4, -2, 1), RestoreStep::Damaged},
        {"unknown trick state", table({12, 12, 12, 12}, NONE, 4, 1, 7), RestoreStep::Damaged},
        {"unequal hands, empty trick", table({12, 13, 12, 11}, NONE, 4, 1, 1), RestoreStep::Damaged},
        {"seat 1 led, human next", table({12, 11, 12, 12}, {false, true, false, false}, 4, 1, 0),
         RestoreStep::ContinueTrick},
        {"seats 3 and 2 played, seat 1 next", table({12, 12, 11, 11}, {false, false, true, true}, 4, 2, 0),
         RestoreStep::ContinueTrick},
        {"human led, bots 3 and 2 played", table({7, 8, 7, 7}, {true, false, true, true}, 20, 2, 0),
         RestoreStep::ContinueTrick},
        {"a new trick with cards on the table", table({12, 11, 12, 12}, {false, true, false, false}, 4, 1, 1),
         RestoreStep::Damaged},
        {"plays out of turn order", table({11, 12, 11, 12}, {true, false, true, false}, 4, 0, 0),
         RestoreStep::Damaged},
        {"the last player has no card on the table",
         table({12, 11, 12, 12}, {false, true, false, false}, 4, 2, 0), RestoreStep::Damaged},
        {"trick without a last player", table({12, 11, 12, 12}, {false, true, false, false}, 4, -1, 0),
         RestoreStep::Damaged},
        {"a complete trick", table({11, 11, 11, 11}, {true, true, true, true}, 4, 0, 0),
         RestoreStep::Damaged},
        {"hand sizes do not fit the trick", table({13, 10, 12, 12}, {false, true, false, false}, 4, 1, 0),
         RestoreStep::Damaged},
        {"three cards chosen to pass", passing, RestoreStep::PassSelection},
        {"four cards chosen to pass", fourPass, RestoreStep::Damaged},
        {"a pass after play began", passAfterPlay, RestoreStep::Damaged},
    };
    for (const Case& c : cases) EXPECT_EQ(restoreStepFor(c.t), c.step) << c.what;
}

TEST(StoredTable, APartlyPlayedTrickWasLedFromAboveTheLastPlayerAndGoesOnBelowIt) {
    // The leader is found by going up from the last player while the next seat has a card. With
    // seats 0, 2 and 3 played and 2 last, 3 and 0 have cards but 1 does not, so 0 led and 1 plays
    // next.
    struct Case {
        std::array<bool, 4> trick;
        int last, leader, next;
    };
    // Play goes 0, 3, 2, 1: the seat after s is s - 1 (0 after 1, 3 after 0).
    const std::vector<Case> cases{
        {{false, true, false, false}, 1, 1, 0},   {{true, true, false, false}, 0, 1, 3},
        {{false, false, true, true}, 2, 3, 1},    {{true, false, false, true}, 3, 0, 2},
        {{true, false, true, true}, 2, 0, 1},     {{false, false, false, true}, 3, 3, 2},
        {{false, false, false, false}, 2, 2, 2},   // a new trick: the stored seat leads
        {{false, false, false, false}, -1, 0, 0},  // none stored: the human leads
    };
    for (const Case& c : cases) {
        // Only the two fields set below differ from the defaults, so the leader and the next seat
        // must follow from the trick and the stored seat alone.
        StoredTable t;
        t.hasTrickCard = c.trick;
        t.leadPlayer = c.last;
        EXPECT_EQ(game::storedTrickLeader(t), c.leader) << "last " << c.last;
        EXPECT_EQ(game::storedNextPlayer(t), c.next) << "last " << c.last;
    }
}
