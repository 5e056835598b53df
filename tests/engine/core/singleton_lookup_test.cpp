/*
 * Checks that a singleton lookup never returns an outdated instance. Cases create, destroy or
 * replace the instance of A in a fresh world and return the pointer expected afterwards; a shared
 * loop asks once before the change and twice after it. The numbered types are distinct singletons
 * used to ask for more types than the registry keeps answers for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
// Each N makes a separate type with its own instance, yet all use the same object name, so an
// answer must be found by type and not by name.
template <int N>
class Numbered : public Singleton<Numbered<N>> {
public:
    static constexpr const char* OBJECT_NAME = "Numbered";
};
using A = Numbered<0>;
using B = Numbered<1>;
using C = Numbered<2>;
using D = Numbered<3>;
using E = Numbered<4>;
}  // namespace

// The registry keeps its last answers by type; every way an instance comes or goes must reach them.
// Each case asks before the change (so an answer is kept) and twice after it.
TEST(SingletonLookup, AnswersFollowInstancesComingAndGoing) {
    struct Case {
        std::string what;
        // Returns the instance of A expected after the change (null for none).
        std::function<A*(World&)> change;
    };
    const Case cases[] = {
        {"created after none was found", [](World&) { return A::Instance(); }},
        {"destroyed: none",
         [](World& w) -> A* {
             // No frame runs here, so the instance must stop being found at once, before it is
             // released.
             w.destroy(A::Instance()->gameObject());
             return nullptr;
         }},
        {"destroyed and released at the frame's end, then created again",
         [](World& w) {
             w.destroy(A::Instance()->gameObject());
             w.runFrame(w.now() + 0.1);
             EXPECT_EQ(A::existing(), nullptr);
             return A::Instance();
         }},
        {"its component alone destroyed",
         [](World&) -> A* {
             A* a = A::Instance();
             // The game object itself is left alone; losing the component is enough to end the
             // registration.
             a->gameObject().destroyComponent(*a);
             return nullptr;
         }},
        {"more types asked than are kept",
         [](World&) {
             A* a = A::Instance();
             B::Instance();
             C::Instance();
             D::Instance();
             E::Instance();
             (void)B::existing();
             (void)E::existing();
             // A was asked for first and four other types since, so its answer may have been
             // pushed out and must be found again.
             return a;
         }},
        {"the world's own scene goes and a new one comes",
         [](World& w) {
             w.scenes().registerScene("S", [](World& world) { world.createObject("a").addComponent<A>(); });
             EXPECT_TRUE(w.scenes().loadSceneNow("S"));
             A* first = A::existing();
             EXPECT_NE(first, nullptr);
             // The second load destroys the first scene's object and registers a new A within the
             // same call, with no frame between.
             EXPECT_TRUE(w.scenes().loadSceneNow("S"));
             EXPECT_NE(A::existing(), nullptr);
             return A::existing();
         }},
    };
    for (const Case& c : cases) {
        World w;
        EXPECT_EQ(A::existing(), nullptr) << c.what;
        // The change works on w even where it ignores its argument, because a newly made world is
        // the current one.
        A* expected = c.change(w);
        for (int twice = 0; twice < 2; ++twice) {
            A* got = A::existing();
            EXPECT_EQ(got, expected) << c.what;
            if (got) {
                // The scene case takes its expected pointer from existing() itself, so equality
                // alone would not reveal a destroyed instance; this check does.
                EXPECT_FALSE(got->gameObject().isDestroyed()) << c.what;
            }
        }
    }
}
