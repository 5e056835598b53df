/*
 * Checks which component getComponent<T>() returns after an object's components have changed. A
 * table of cases supplies changes that run on a fresh object in a fresh world and return the three
 * pointers a correct lookup must then give. One shared loop asks for Base, Derived and Other
 * before the change, applies it, and asks again twice. Fourth and Fifth are never added to an
 * object; asking for them only raises the number of types looked up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
class Fourth : public Component {};
class Fifth : public Component {};
}  // namespace

// Lookups by type keep their last answers; each change of an object's components must reach them.
// Every case asks before and after the change, so a kept answer from before would show.
TEST(ComponentLookup, AnswersFollowComponentsComingAndGoing) {
    // Null means the lookup must find nothing. The pointers are compared while the case's world is
    // still alive.
    struct Expect {
        Base* base;
        Derived* derived;
        Other* other;
    };
    struct Case {
        std::string what;
        std::function<Expect(World&, GameObject&)> change;
    };
    const Case cases[] = {
        {"added after a lookup found none",
         [](World&, GameObject& o) -> Expect {
             Other& x = o.addComponent<Other>();
             return {nullptr, nullptr, &x};
         }},
        {"a derived one answers for its base",
         [](World&, GameObject& o) -> Expect {
             Derived& d = o.addComponent<Derived>();
             return {&d, &d, nullptr};
         }},
        {"an exact base comes before a derived one added later",
         [](World&, GameObject& o) -> Expect {
             // The Derived comes first and answers for Base. Adding an exact Base must displace
             // that answer, so an exact type wins over an older derived one.
             Derived& d = o.addComponent<Derived>();
             (void)o.getComponent<Base>();
             Base& b = o.addComponent<Base>();
             return {&b, &d, nullptr};
         }},
        {"destroyed: the next one answers",
         [](World&, GameObject& o) -> Expect {
             Other& first = o.addComponent<Other>();
             Other& second = o.addComponent<Other>();
             (void)o.getComponent<Other>();
             // No frame runs after this, so the lookup must already pass over the destroyed
             // component, although it was the last answer given.
             o.destroyComponent(first);
             return {nullptr, nullptr, &second};
         }},
        {"destroyed and released at the frame's end",
         [](World& w, GameObject& o) -> Expect {
             Base& b = o.addComponent<Base>();
             (void)o.getComponent<Base>();
             o.destroyComponent(b);
             // runFrame takes an absolute time, hence now() plus a step. The frame's end is where
             // the destroyed component is released.
             w.runFrame(w.now() + 0.1);
             return {nullptr, nullptr, nullptr};
         }},
        {"more types asked than are kept",
         [](World&, GameObject& o) -> Expect {
             Base& b = o.addComponent<Base>();
             Other& x = o.addComponent<Other>();
             (void)o.getComponent<Fourth>();
             (void)o.getComponent<Fifth>();
             (void)o.getComponent<Derived>();
             (void)o.getComponent<Base>();
             (void)o.getComponent<Fourth>();
             // Five types have been asked for by now, counting the three from the loop, and the
             // answers for the earliest must still be right.
             return {&b, nullptr, &x};
         }},
    };
    for (const Case& c : cases) {
        World w;
        GameObject& o = w.createObject("o");
        // Asked first: nothing there.
        EXPECT_EQ(o.getComponent<Base>(), nullptr) << c.what;
        EXPECT_EQ(o.getComponent<Derived>(), nullptr) << c.what;
        EXPECT_EQ(o.getComponent<Other>(), nullptr) << c.what;
        const Expect e = c.change(w, o);
        // The first round may have to search anew; the second can be served from what the first
        // one kept, and both must agree.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(o.getComponent<Base>(), e.base) << c.what;
            EXPECT_EQ(o.getComponent<Derived>(), e.derived) << c.what;
            EXPECT_EQ(o.getComponent<Other>(), e.other) << c.what;
        }
    }
}
