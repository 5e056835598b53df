// The card's drag behaviour as dragOf finds it: the answer it keeps on the card must stay the one a
// search of the object would give, whatever comes and goes on the object.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/cards/card.h"
#include "game/table/drag_drop_item_ex.h"

using namespace game;

namespace {

DragDropItemEx* searched(const Card* card) {
    return card->gameObject().getComponent<DragDropItemEx>();
}

}  // namespace

TEST(DragLookup, TheKeptAnswerFollowsBehavioursComingAndGoing) {
    // Each step changes the card object, then dragOf must equal a fresh search, asked twice (the
    // second answer comes from what the first kept).
    enum class Step { None, Add, AddSecond, DestroyFirst, DestroyAll, DestroyAndRelease };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool expectFound;
    };
    const Case cases[] = {
        {"no behaviour", {Step::None}, false},
        {"one added", {Step::Add}, true},
        {"added after a miss", {Step::None, Step::Add}, true},
        {"a second one added later", {Step::Add, Step::AddSecond}, true},
        {"the first destroyed, the second stays", {Step::Add, Step::AddSecond, Step::DestroyFirst}, true},
        {"the only one destroyed", {Step::Add, Step::DestroyAll}, false},
        {"destroyed and released at the frame's end", {Step::Add, Step::DestroyAndRelease}, false},
        {"destroyed, then a new one", {Step::Add, Step::DestroyAndRelease, Step::Add}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        engine::GameObject& object = world.createObject("card");
        const Card* card = &object.addComponent<Card>();
        DragDropItemEx* first = nullptr;
        for (Step step : c.steps) {
            switch (step) {
                case Step::None:
                    break;
                case Step::Add:
                    first = &object.addComponent<DragDropItemEx>();
                    break;
                case Step::AddSecond:
                    object.addComponent<DragDropItemEx>();
                    break;
                case Step::DestroyFirst:
                    object.destroyComponent(*first);
                    break;
                case Step::DestroyAll:
                    for (const auto& comp : object.components())
                        if (dynamic_cast<DragDropItemEx*>(comp.get())) object.destroyComponent(*comp);
                    break;
                case Step::DestroyAndRelease:
                    object.destroyComponent(*first);
                    world.runFrame(world.now() + 0.1);
                    break;
            }
            EXPECT_EQ(dragOf(card), searched(card));
            EXPECT_EQ(dragOf(card), searched(card));
        }
        EXPECT_EQ(dragOf(card) != nullptr, c.expectFound);
    }
    EXPECT_EQ(dragOf(nullptr), nullptr);
}
