/*
 * Checks singletons that are tied to a scene or a world instead of living on across scenes.
 * SceneService turns persistence off; the first test loads its scene twice and then creates the
 * service on demand, the second nests worlds and switches the current one. Instance() and
 * existing() take no world argument, so their answers depend on which world is current at the
 * call.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
// A service that belongs to one scene.
class SceneService : public Singleton<SceneService> {
public:
    static constexpr const char* OBJECT_NAME = "SceneService";
    static constexpr bool PERSISTENT = false;
};
}  // namespace

TEST(Singleton, ASceneBoundServiceGoesWithItsSceneAndTheNextVisitRegistersAFreshOne) {
    World w;
    w.scenes().registerScene("Game",
                             [](World& world) { world.createObject("deck").addComponent<SceneService>(); });
    ASSERT_TRUE(w.scenes().loadSceneNow("Game"));
    SceneService* first = SceneService::existing();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().isPersistent());

    // Loading the same scene again replaces the deck. If the old instance still counted, the new
    // one would be taken for a duplicate and its object destroyed.
    ASSERT_TRUE(w.scenes().loadSceneNow("Game"));
    SceneService* second = SceneService::existing();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w.find("deck"), &second->gameObject());
    EXPECT_FALSE(second->gameObject().isDestroyed());

    // Created on demand it is not persistent either.
    w.destroy(second->gameObject());
    // Nothing is registered now, so a new object is made and named after OBJECT_NAME, not "deck".
    SceneService* onDemand = SceneService::Instance();
    EXPECT_FALSE(onDemand->gameObject().isPersistent());
    EXPECT_EQ(onDemand->gameObject().name(), "SceneService");
}

TEST(Singleton, EachWorldFindsItsOwnInstanceAndAGoneOneIsNotFound) {
    World a;
    SceneService* inA = SceneService::Instance();
    {
        World b;  // current while it lives
        EXPECT_EQ(SceneService::existing(), nullptr);
        SceneService* inB = SceneService::Instance();
        EXPECT_NE(inB, inA);
        {
            // Makes a current only until this block closes; after that b must answer again.
            CurrentWorldScope scope(a);
            EXPECT_EQ(SceneService::existing(), inA);
        }
        EXPECT_EQ(SceneService::existing(), inB);
    }
    EXPECT_EQ(SceneService::existing(), inA);
    // A world made where the last one was has nothing until it registers its own.
    {
        World c;
        EXPECT_EQ(SceneService::existing(), nullptr);
    }
    a.destroy(inA->gameObject());
    EXPECT_EQ(SceneService::existing(), nullptr);
    SceneService* again = SceneService::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(SceneService::existing(), again);
}
