#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// The placement the long way: every step taken at every level (scale, turn by a freshly computed
// cosine and sine, move), with nothing skipped or kept. The engine skips steps that change nothing
// and keeps cosines; its results must be these, bit for bit.
Vec3 turn(Vec3 v, float degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    if (degrees == 0) return v;
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

Vec3 referenceLocalToWorld(const GameObject* o, Vec3 p) {
    for (; o; o = o->parent()) {
        const Transform& t = o->transform();
        p = {p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
        p = turn(p, t.localEuler.z) + t.localPosition;
    }
    return p;
}

Vec3 referenceWorldToLocal(const GameObject* o, Vec3 p) {
    if (o->parent()) p = referenceWorldToLocal(o->parent(), p);
    const Transform& t = o->transform();
    p = turn(p - t.localPosition, -t.localEuler.z);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, t.localScale.x), div(p.y, t.localScale.y), div(p.z, t.localScale.z)};
}

// World angles the long way: summed from the object up to the root, then folded.
Vec3 referenceWorldEuler(const GameObject* o) {
    Vec3 e{};
    for (; o; o = o->parent()) e = e + o->transform().localEuler;
    return {normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)};
}

bool sameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string show(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
    return buf;
}

// Puts the child under a fresh chain of placements that change nothing, and places it through them
// once (so whatever is kept about them is known before the case changes one).
void makePlainAndUse(World& w, std::vector<GameObject*>& chain) {
    GameObject* child = chain.back();
    GameObject& root = w.createObject("plainRoot");
    GameObject& middle = w.createObject("plainMiddle", &root);
    GameObject& parent = w.createObject("plainParent", &middle);
    child->setParent(&parent, false);
    chain = {&root, &middle, &parent, child};
    child->setWorldPosition({-0.0f, 9, -0.0f});
    (void)child->worldPosition();
}

}  // namespace

// A child's world place through its ancestors, after each kind of change above it: the values the
// engine gives (world position, and a world position set and read back as local) are those of the
// full computation, bit for bit.
TEST(TransformChain, ChildWorldValuesFollowEveryChangeAbove) {
    struct Case {
        std::string what;
        std::function<void(World&, std::vector<GameObject*>&)> change;  // chain: root .. child
    };
    const Case cases[] = {
        {"nothing changed", [](World&, std::vector<GameObject*>&) {}},
        {"parent moved",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalPosition({-31.25f, 7.1f, 2});
         }},
        {"parent turned",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalEuler({0, 0, 37.5f});
         }},
        {"parent turned back to zero",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalEuler({0, 0, 37.5f});
             (void)c[3]->worldPosition();
             c[2]->setLocalEuler({0, 0, 0});
         }},
        {"parent turned by minus zero",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalEuler({0, 0, -0.0f});
         }},
        {"parent scaled",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalScale({0.3f, 1.7f, 1});
         }},
        {"parent scaled to one on two axes",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalScale({1, 1, 0.5f});
         }},
        {"parent scaled to zero",
         [](World&, std::vector<GameObject*>& c) {
             c[2]->setLocalScale({0, 2, 1});
         }},
        {"root moved, turned and scaled",
         [](World&, std::vector<GameObject*>& c) {
             c[0]->setLocalPosition({640, 360, 0});
             c[0]->setLocalEuler({0, 0, 270});
             c[0]->setLocalScale({0.75f, 0.75f, 1});
         }},
        {"middle turned while the parent moved",
         [](World&, std::vector<GameObject*>& c) {
             c[1]->setLocalEuler({0, 0, 123.4f});
             c[2]->setLocalPosition({3, -9, 0});
         }},
        {"reparented to another turned, scaled object",
         [](World& w, std::vector<GameObject*>& c) {
             GameObject& other = w.createObject("other");
             other.setLocalPosition({-50, 25, 1});
             other.setLocalEuler({0, 0, 200});
             other.setLocalScale({1.25f, 0.8f, 1});
             c[3]->setParent(&other, true);
             c.assign({&other, c[3]});
         }},
        // A placement that leaves points as they are is skipped while it stays so; each way of
        // changing it afterwards must end the skipping.
        {"every level plain", [](World& w, std::vector<GameObject*>& c) { makePlainAndUse(w, c); }},
        {"a plain middle moved after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             c[1]->setLocalPosition({0, 0.5f, 0});
         }},
        {"a plain middle turned after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             c[1]->setLocalEuler({0, 0, 90});
         }},
        {"a plain middle scaled after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             c[1]->setLocalScale({2, 1, 1});
         }},
        {"a plain middle placed in the world after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             c[1]->setWorldPosition({4, 4, 0});
         }},
        {"a plain middle turned in the world after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             c[1]->setWorldEuler({0, 0, 45});
         }},
        {"a plain middle reparented keeping its world place after use",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             GameObject& scaled = w.createObject("scaled");
             scaled.setLocalScale({2, 4, 1});
             c[1]->setParent(&scaled, true);
             c.insert(c.begin(), &scaled);
         }},
        {"every level plain but at minus zero",
         [](World& w, std::vector<GameObject*>& c) {
             makePlainAndUse(w, c);
             for (GameObject* o : c)
                 if (o != c.back()) o->setLocalPosition({-0.0f, -0.0f, -0.0f});
         }},
        {"root tilted and the child turned after their world angles were read",
         [](World&, std::vector<GameObject*>& c) {
             c[0]->setLocalEuler({30, -0.0f, 400});
             c[3]->setLocalEuler({-10, 5, 350});
         }},
        {"a middle turned in the world twice",
         [](World&, std::vector<GameObject*>& c) {
             c[1]->setWorldEuler({10, 20, 30});
             (void)c[3]->worldEuler();
             c[1]->setWorldEuler({0, 0, 359.5f});
         }},
        {"reparented under a chain deeper than sixteen",
         [](World& w, std::vector<GameObject*>& c) {
             GameObject* top = c[2];
             std::vector<GameObject*> chain(c.begin(), c.begin() + 3);
             for (int i = 0; i < 20; ++i) {
                 GameObject& o = w.createObject("deep" + std::to_string(i), top);
                 o.setLocalPosition({static_cast<float>(i) * 1.5f, -2.25f, 0});
                 o.setLocalEuler({0, 0, static_cast<float>(i % 4) * 31.0f});
                 if (i % 3 == 0) o.setLocalScale({1.1f, 0.9f, 1});
                 chain.push_back(&o);
                 top = &o;
             }
             c[3]->setParent(top, false);
             chain.push_back(c[3]);
             c = chain;
         }},
    };
    for (const Case& k : cases) {
        World w;
        std::vector<GameObject*> chain;
        GameObject& root = w.createObject("root");
        root.setLocalScale({1.5f, 1.5f, 1});
        GameObject& middle = w.createObject("middle", &root);
        middle.setLocalPosition({12.5f, -4, 0});
        GameObject& parent = w.createObject("parent", &middle);
        parent.setLocalEuler({0, 0, 15});
        GameObject& child = w.createObject("child", &parent);
        child.setLocalPosition({10.3f, 20.7f, -1});
        chain = {&root, &middle, &parent, &child};
        // Read once before the change, so anything kept from the old placement would show.
        (void)child.worldPosition();
        for (const GameObject* o : chain) (void)o->worldEuler();
        child.setWorldPosition({1, 2, 0.75f});
        k.change(w, chain);

        GameObject& c = *chain.back();
        for (const GameObject* o : chain)
            EXPECT_TRUE(sameBits(o->worldEuler(), referenceWorldEuler(o)))
                << k.what << ": angles of " << o->name() << " " << show(o->worldEuler()) << " vs "
                << show(referenceWorldEuler(o));
        const Vec3 local = c.localPosition();
        const GameObject* up = c.parent();
        const Vec3 world = up ? referenceLocalToWorld(up, local) : local;
        EXPECT_TRUE(sameBits(c.worldPosition(), world))
            << k.what << ": " << show(c.worldPosition()) << " vs " << show(world);
        // A minus zero shows a step skipped that would have turned it into plus zero.
        for (const Vec3 target : {Vec3{123.456f, -78.9f, 3}, Vec3{-0.0f, 5, -0.0f}}) {
            c.setWorldPosition(target);
            const Vec3 expectedLocal = up ? referenceWorldToLocal(up, target) : target;
            EXPECT_TRUE(sameBits(c.localPosition(), expectedLocal))
                << k.what << ": " << show(c.localPosition()) << " vs " << show(expectedLocal);
            const Vec3 scale = c.worldScale();
            if (scale.x != 0 && scale.y != 0) {  // a zero scale flattens an axis: no way back
                EXPECT_NEAR(c.worldPosition().x, target.x, 0.05) << k.what;
                EXPECT_NEAR(c.worldPosition().y, target.y, 0.05) << k.what;
            }
        }
    }
}
