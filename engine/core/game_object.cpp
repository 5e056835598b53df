#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : mWorld(&world), mName(std::move(name)) {}

GameObject::~GameObject() {
    // Tweens keep a plain pointer to their object: those still listed let go of it now.
    if (mTweened) mWorld->tweens().forgetTarget(*this);
}

void GameObject::refreshActiveChain() {
    const bool chain = mActiveSelf && (!mParent || mParent->mActiveChain);
    if (chain == mActiveChain) {
        // The children's flags follow this one's, which they were last refreshed from.
        return;
    }
    mActiveChain = chain;
    for (GameObject* ch : mChildren) ch->refreshActiveChain();
}

void GameObject::setActive(bool active) {
    if (mActiveSelf == active || mDestroyed) return;
    bool was = activeInHierarchy();
    mActiveSelf = active;
    refreshActiveChain();
    propagateActive(was);
}

// Sends awake/onEnable or onDisable down the tree after this object's active state changed.
void GameObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    mWorld->startStateChanged();
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        if (c.mDestroyed) continue;
        if (now) {
            if (!c.mAwoken) {
                mWorld->awakeComponent(c);
            } else {
                if (!c.mStarted) mWorld->queueStart(c);
                if (c.mEnabled && !c.mEnabledCalled) {
                    c.mEnabledCalled = true;
                    c.onEnable();
                }
            }
        } else {
            if (c.mEnabledCalled) {
                c.mEnabledCalled = false;
                c.onDisable();
            }
            c.killRoutines();  // routines do not survive their object's deactivation
        }
    }
    // Copy: handlers may reparent children.
    auto children = mChildren;
    for (GameObject* ch : children)
        if (ch->mActiveSelf && !ch->mDestroyed) ch->propagateActive(wasActive);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == mParent || parent == this) return;
    for (GameObject* p = parent; p; p = p->mParent)
        if (p == this) {
            logError("setParent: " + mName + " cannot become a child of its own descendant");
            return;
        }
    Vec3 wp = worldPosition(), we = worldEuler(), ws = worldScale();
    bool was = activeInHierarchy();
    detachFromParent();
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    refreshActiveChain();
    forgetChain();
    if (keepWorld) {
        setWorldPosition(wp);
        setWorldEuler(we);
        Vec3 ps = parent ? parent->worldScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        changeTransform().localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    propagateActive(was);
}

void GameObject::detachFromParent() {
    if (!mParent) return;
    auto& sib = mParent->mChildren;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    mParent = nullptr;
    refreshActiveChain();
    forgetChain();
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* ch : mChildren)
        if (ch->mName == name) return ch;
    return nullptr;
}

GameObject* GameObject::findDescendant(const std::string& name) const {
    for (GameObject* ch : mChildren) {
        if (ch->mName == name) return ch;
        if (GameObject* d = ch->findDescendant(name)) return d;
    }
    return nullptr;
}

Vec3 GameObject::localToWorld(Vec3 local) const {
    if (!mChainKnown) learnChain();
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->mParent) {
        // From here up every placement gives the point back as it is (a -0 would turn into +0).
        if (o->mChainKnown && o->mChainPassesDown && !Transform::hasMinusZero(p)) return p;
        p = o->mTransform.toParentSpace(p);
    }
    return p;
}

Vec3 GameObject::placeDown(Vec3 world) const {
    // Into the root's space first, then down the chain to this object: the ancestors are gathered
    // root last (a deeper chain than the buffer holds goes through the parent's own call).
    constexpr int MAX_DEPTH = 16;
    const GameObject* chain[MAX_DEPTH];
    int n = 0;
    const GameObject* o = this;
    for (; o && n < MAX_DEPTH; o = o->mParent) chain[n++] = o;
    // In a chain of 20 objects the nearest 16 fill the buffer; the 17th converts the point through
    // the upper 4 first, then the loop runs from entry 15 down to 0.
    Vec3 p = o ? o->worldToLocal(world) : world;
    while (n > 0) p = chain[--n]->mTransform.fromParentSpace(p);
    return p;
}

Vec3 GameObject::worldPosition() const {
    return mParent ? mParent->localToWorld(mTransform.localPosition) : mTransform.localPosition;
}

void GameObject::learnChain() const {
    if (mParent && !mParent->mChainKnown) mParent->learnChain();
    // The angles are summed from this object up, as always: the parent's folded sum would round
    // differently.
    Vec3 e{};
    for (const GameObject* o = this; o; o = o->mParent) e = e + o->mTransform.localEuler;
    mWorldEuler = {normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)};
    mChainPassesDown = mTransform.passesDown() && (!mParent || mParent->mChainPassesDown);
    mChainKnown = true;
}

void GameObject::forgetChainBelow() {
    mChainKnown = false;
    for (GameObject* ch : mChildren) ch->forgetChain();
}

void GameObject::setWorldEuler(Vec3 e) {
    Vec3 pe = mParent ? mParent->worldEuler() : Vec3{};
    Vec3 l = e - pe;
    changeTransform().localEuler = {normalizeDegrees(l.x), normalizeDegrees(l.y), normalizeDegrees(l.z)};
}

Vec3 GameObject::worldScale() const {
    Vec3 s = Vec3::one();
    for (const GameObject* o = this; o; o = o->mParent) {
        const Vec3& l = o->mTransform.localScale;
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->mGameObject = this;
    c->mWorld = mWorld;
    Component& ref = *c;
    forgetKnownComponents();
    mComponents.push_back(std::move(c));
    if (!mDestroyed && activeInHierarchy()) mWorld->awakeComponent(ref);
}

void GameObject::destroyComponent(Component& c) {
    if (c.mDestroyed) return;
    if (c.mEnabledCalled) {
        c.mEnabledCalled = false;
        c.onDisable();
    }
    // From here on invoke, after and startRoutine do nothing, so onDestroy cannot start new timed
    // work on this component.
    c.mDestroyed = true;
    c.mGameObject->forgetKnownComponents();
    c.mAlive.kill();
    c.killRoutines();
    if (c.mAwoken) c.onDestroy();
    mWorld->mHasDestroyed = true;
}

int GameObject::sendMessage(const std::string& name, Receiver receiver) {
    int handled = 0;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        if (c.mDestroyed) continue;
        if (c.callNamed(name)) ++handled;
    }
    if (handled == 0 && receiver == Receiver::Required)
        logError("sendMessage \"" + name + "\" has no receiver on " + mName);
    return handled;
}

void GameObject::markDestroyed() {
    if (mDestroyed) return;
    // Children first, as a unit; then this object's components.
    auto children = mChildren;
    for (GameObject* ch : children) ch->markDestroyed();
    for (std::size_t i = 0; i < mComponents.size(); ++i) destroyComponent(*mComponents[i]);
    mDestroyed = true;
    mAlive.kill();
    if (mHeld) mWorld->letGo(*this);
}

}  // namespace engine
