#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// What activeInHierarchy means: the object and every ancestor active, the object not destroyed.
bool activeByWalking(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return !o.isDestroyed();
}

// Moves another object when it is disabled: changes of the tree from inside a change of the tree.
class MoveOnDisable : public Component {
public:
    std::function<void()> onOff;
    void onDisable() override {
        if (onOff) onOff();
    }
};

}  // namespace

// The object keeps whether its chain is active; after every kind of change of own flags and parents
// (also from a handler in the middle of another change) it must answer as walking the chain does.
TEST(ActiveChain, KeptFlagAnswersAsWalkingTheChainAfterEveryChange) {
    World w;
    GameObject& root = w.createObject("root");
    GameObject& a = w.createObject("a", &root);
    GameObject& b = w.createObject("b", &a);
    GameObject& c = w.createObject("c", &b);
    GameObject& d = w.createObject("d", &root);
    GameObject& e = w.createObject("e", &d);
    GameObject& loose = w.createObject("loose");
    MoveOnDisable& mover = b.addComponent<MoveOnDisable>();
    mover.onOff = [&] { e.setParent(&c); };
    std::vector<GameObject*> all{&root, &a, &b, &c, &d, &e, &loose};

    struct Step {
        std::string what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a child made under an inactive parent",
         [&] {
             d.setActive(false);
             all.push_back(&w.createObject("f", &d));
         }},
        {"the parent shown again", [&] { d.setActive(true); }},
        {"an inner object hidden", [&] { b.setActive(false); }},  // its handler moves e under c
        {"the root hidden", [&] { root.setActive(false); }},
        {"an object moved out of the hidden tree", [&] { c.setParent(&loose); }},
        {"an object moved into the hidden tree", [&] { loose.setParent(&a, true); }},
        {"the root shown", [&] { root.setActive(true); }},
        {"the hidden object shown", [&] { b.setActive(true); }},
        {"a hidden object moved to the top",
         [&] {
             a.setActive(false);
             a.setParent(nullptr);
         }},
        {"a subtree destroyed", [&] { w.destroy(d); }},
        {"an object moved under a destroyed one", [&] { loose.setParent(&d); }},
        {"the moved object back under a live one", [&] { loose.setParent(&root); }},
    };
    for (const Step& s : steps) {
        s.run();
        for (const GameObject* o : all)
            EXPECT_EQ(o->activeInHierarchy(), activeByWalking(*o)) << s.what << ": " << o->name();
    }
}
